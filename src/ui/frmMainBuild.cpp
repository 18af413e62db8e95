// The main window's parts: menus, toolbar, the client area with the list, the search boxes
// and the notes, the status bar, the list's pictures, and where the parts sit when the window
// changes size.
#include "ui/frmMain.h"

#include "platform/desktop/windows/WindowHelpers.h"
#include "session/ProgramContext.h"
#include "ui/DialogPictures.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// The toolbar's height: the controls below it are placed relative to the client area
// under it.
constexpr int kToolbarTwips = 450;

// Converts a rectangle laid out in twips to pixels, lifting its top by the toolbar's height; for
// example, a top of 480 twips becomes 30 twips within the client area before conversion.
QRect twipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top - kToolbarTwips), TwipsToPixels(width), TwipsToPixels(height)};
}

// Draws a 16×16 sort picture: two letters stacked in the left 8-pixel column and a vertical arrow
// on the right. `down` puts the last letter on top and points the arrow down. `designator` picks
// the Latin pair over the Cyrillic one.
QIcon arrowIcon(bool down, bool designator)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 120));
    QFont f = p.font();
    f.setPixelSize(7);
    p.setFont(f);
    const QString top = designator ? QStringLiteral("A") : QStringLiteral("А");
    const QString bottom = designator ? QStringLiteral("Z") : QStringLiteral("Я");
    p.drawText(QRect(0, 0, 8, 8), Qt::AlignCenter, down ? bottom : top);
    p.drawText(QRect(0, 8, 8, 8), Qt::AlignCenter, down ? top : bottom);
    p.setBrush(QColor(40, 40, 120));
    QPolygonF arrow;
    if (down)
        arrow << QPointF(10, 11) << QPointF(15, 11) << QPointF(12.5, 15);
    else
        arrow << QPointF(10, 5) << QPointF(15, 5) << QPointF(12.5, 1);
    p.drawLine(QPointF(12.5, 2), QPointF(12.5, 13));
    p.drawPolygon(arrow);
    return QIcon(pm);
}

// Spreads first letters evenly around the hue circle starting at 'A'; for example, 'R' gives (82 −
// 65) × 360 / 26 = 235, while an empty key gets hue 0.
QColor letterColour(const QString& key)
{
    // One hue per first letter, so that kinds stand apart in the list.
    const int hue = key.isEmpty() ? 0 : (key.at(0).unicode() - u'A') * 360 / 26;
    return QColor::fromHsv(hue, 150, 170);
}

} // namespace

// ---------------------------------------------------------------- building

void frmMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // Adds one menu item and returns its action; a null `keys` leaves the item with no shortcut.
    auto item = [this](QMenu* menu, const QString& caption, const char* keys, std::function<void()> run,
                       bool checkable = false) {
        QAction* a = menu->addAction(caption, this, std::move(run));
        if (keys)
            a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        a->setCheckable(checkable);
        return a;
    };
    // A panel's command runs as any other: only while the window is ready and idle.
    auto panelCommand = [this](void (MainWindowPanels::*command)()) {
        return [this, command] {
            if (BeginCommand()) {
                (m_panels.get()->*command)();
                EndCommand();
            }
        };
    };

    mnuFile = bar->addMenu(QStringLiteral("Фа&йл"));
    mnuFileLoad = item(mnuFile, QStringLiteral("&Загрузить..."), "Ctrl+L", [this] { mnuFileLoad_Click(); });
    mnuFileExec = item(mnuFile, QStringLiteral("Вы&полнить..."), "Ctrl+E", [this] { mnuFileExec_Click(); });
    // Executing needs the document commands object, so the item starts disabled when `m_docs` is
    // null; the toolbar's execute button follows the same rule.
    mnuFileExec->setEnabled(m_docs != nullptr);
    mnuFile->addSeparator();
    mnuFileOpenDoc = item(mnuFile, QStringLiteral("Открыть &документ..."), nullptr, [this] { mnuFileOpenDoc_Click(); });
    mnuFileDocSheet = item(mnuFile, QStringLiteral("&Лист документа..."), nullptr, [this] { mnuFileDocSheet_Click(); });
    mnuFileCloseDoc = item(mnuFile, QStringLiteral("За&крыть документ"), nullptr, [this] { mnuFileCloseDoc_Click(); });
    // The sheet and close commands have a document workbook to work on only while one is open.
    connect(mnuFile, &QMenu::aboutToShow, this, [this] {
        mnuFileOpenDoc->setEnabled(m_docs != nullptr);
        for (QAction* a : {mnuFileDocSheet, mnuFileCloseDoc})
            a->setEnabled(m_docs && m_docs->HasDocumentWorkbook());
    });
    mnuFile->addSeparator();
    mnuFileUnload = item(mnuFile, QStringLiteral("&Выгрузить"), "Ctrl+U", [this] { mnuFileUnload_Click(); });
    mnuFile->addSeparator();
    mnuFileExit = item(mnuFile, QStringLiteral("В&ыход"), nullptr, [this] { mnuFileExit_Click(); });

    mnuView = bar->addMenu(QStringLiteral("&Вид"));
    mnuViewWtop = item(
        mnuView, QStringLiteral("Поверх &всех окон"), "Ctrl+T", [this] { mnuViewWtop_Click(); }, true);
    mnuViewNotes = item(
        mnuView, QStringLiteral("&Примечания к документу"), "Ctrl+N", [this] { mnuViewNotes_Click(); }, true);
    mnuViewVars = item(mnuView, QStringLiteral("&Групповой документ"), "Ctrl+G",
                       panelCommand(&MainWindowPanels::ViewVarsSwitch), true);
    // The group and card toggles are enabled only when the panels object built the matching panel.
    mnuViewVars->setEnabled(m_panels->HasVariantsPanel());
    mnuViewCard =
        item(mnuView, QStringLiteral("&КРР"), "Ctrl+M", panelCommand(&MainWindowPanels::CardModeSwitch), true);
    mnuViewCard->setEnabled(m_panels->HasCardPanel());
    mnuView->addSeparator();
    mnuViewRefresh = item(mnuView, QStringLiteral("&Обновить"), "Ctrl+R", [this] { mnuViewRefresh_Click(); });

    mnuSch = bar->addMenu(QStringLiteral("&Схема"));
    mnuSchRefDesIn = mnuSch->addAction(QStringLiteral("БПО из исполнения в буфер обмена"), this,
                                       [this] { RefDesToClipboard(true); });
    mnuSchRefDesOut = mnuSch->addAction(QStringLiteral("БПО не из исполнения в буфер обмена"), this,
                                        [this] { RefDesToClipboard(false); });

    mnuProd = bar->addMenu(QStringLiteral("&Изделие"));
    // The product menu is created empty and handed to the panel slots; nothing in this method adds
    // items to it.
    m_slots.mnuProd = mnuProd;

    mnuSel = bar->addMenu(QStringLiteral("Показат&ь"));
    mnuSelRow =
        item(mnuSel, QStringLiteral("&Данные выделенного в P-CAD компонента"), "Ctrl+A", [this] { mnuSelRow_Click(); });

    // Settings is a command directly on the menu bar rather than a drop-down menu; the toolbar's
    // settings button triggers this same action.
    mnuSettsAction = bar->addAction(QStringLiteral("&Настройки"));
    connect(mnuSettsAction, &QAction::triggered, this, [this] {
        if (!BeginCommand(QString(), QStringLiteral("Изменить настройки")))
            return;
        // Topmost is switched off while the modal settings dialog is up and restored afterwards to
        // whatever the user had; the reliability figure is recomputed because settings may change
        // its inputs.
        const bool top = mnuViewWtop->isChecked();
        SetTopmost(false);
        m_panels->ShowSettings(this);
        m_panels->CalculateMTBF();
        SetTopmost(top);
        EndCommand();
    });
    mnuSettsAction->setEnabled(m_panels->HasSettings());

    mnuHelp = bar->addMenu(QStringLiteral("&?"));
    // This item has no handler connected, so choosing it does nothing.
    mnuHelp->addAction(QStringLiteral("О&писание")); // no manual ships with the program
    mnuHelp->addSeparator();
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&О программе..."), this, &frmMain::mnuHelpAbout_Click);

    // Context menu for the component list, opened from `ShowComponentsMenu`; the first two
    // commands select rows by likeness to the clicked one.
    mnuComps = new QMenu(QStringLiteral("Компоненты"), this);
    mnuComps->addAction(QStringLiteral("Выделить все &такие же"), this, [this] { SelectComponents(true); });
    mnuComps->addAction(QStringLiteral("Выделить все &не такие"), this, [this] { SelectComponents(false); });
    // The membership commands, shown only in selection mode.
    m_membershipItems << mnuComps->addSeparator();
    // Each entry holds a caption, `bChk` (true to include in the variant, false to exclude) and
    // `bOnlySel` (true for selected rows only, false for all rows), both passed on to
    // `ListViewItemsCheckUncheck`.
    const std::tuple<const char*, bool, bool> membership[] = {{"В&ыделенные в исполнение", true, true},
                                                              {"Вы&деленные из исполнения", false, true},
                                                              {"В&се в исполнение", true, false},
                                                              {"Вс&е из исполнения", false, false}};
    for (const auto& [caption, bChk, bOnlySel] : membership)
        m_membershipItems << mnuComps->addAction(QString::fromUtf8(caption), this, [this, bChk, bOnlySel] {
            if (BeginCommand()) {
                m_panels->ListViewItemsCheckUncheck(bChk, bOnlySel);
                EndCommand();
            }
        });
}

void frmMain::BuildToolbar()
{
    // The fixed height equals `kToolbarTwips`, which `twipsRect` subtracts from every top edge;
    // changing one without the other shifts the whole client layout.
    tbMain = addToolBar(QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    tbMain->setFloatable(false);
    tbMain->setFixedHeight(TwipsToPixels(kToolbarTwips));
    tbMain->setIconSize(QSize(20, 20));
    // Creates an auto-raise button with a drawn glyph and registers it in `m_buttons` under `key`
    // for later lookup.
    auto add = [this](const QString& key, const QString& tip, const QString& glyph, const QColor& colour) {
        auto* b = new QToolButton(tbMain);
        b->setToolTip(tip);
        b->setIcon(GlyphIcon(glyph, colour, 20));
        b->setAutoRaise(true);
        tbMain->addWidget(b);
        m_buttons.insert(key, b);
        return b;
    };
    // In `MenuButtonPopup` mode, the button's main part runs the execute dialog, and its arrow
    // opens the document drop-down.
    QToolButton* execute =
        add(QStringLiteral("execute"), QStringLiteral("Выполнить"), QStringLiteral("▶"), QColor(40, 140, 60));
    mnuExecute = new QMenu(execute);
    // Each key travels to `ExecuteDropDown_Click`; that method handles "pe", "sp", "vp" and "cm".
    const std::pair<const char*, const char*> items[] = {{"&Перечень элементов", "pe"},
                                                         {"&Спецификация", "sp"},
                                                         {"&Ведомость покупных ихделий", "vp"},
                                                         {"&Расчет надежности", "mtbf"},
                                                         {"&Комплект КРР", "cm"}};
    for (const auto& [caption, key] : items) {
        QAction* a = mnuExecute->addAction(QString::fromUtf8(caption));
        a->setData(QString::fromUtf8(key));
        // Only the reliability entry starts disabled; the other four are enabled from the outset.
        a->setEnabled(QLatin1String(key) != QLatin1String("mtbf"));
        connect(a, &QAction::triggered, this, [this, k = QString::fromUtf8(key)] { ExecuteDropDown_Click(k); });
    }
    execute->setMenu(mnuExecute);
    execute->setPopupMode(QToolButton::MenuButtonPopup);
    execute->setEnabled(m_docs != nullptr);
    connect(execute, &QToolButton::clicked, this, &frmMain::mnuFileExec_Click);

    connect(add(QStringLiteral("load"), QStringLiteral("Загрузить данные с выбором файла P-CAD"), QStringLiteral("З"),
                QColor(60, 100, 170)),
            &QToolButton::clicked, this, &frmMain::mnuFileLoad_Click);
    connect(add(QStringLiteral("unload"), QStringLiteral("Выгрузить данные в файл P-CAD"), QStringLiteral("В"),
                QColor(170, 90, 40)),
            &QToolButton::clicked, this, &frmMain::mnuFileUnload_Click);
    connect(add(QStringLiteral("refresh"), QStringLiteral("Обновить данные из текущего файла P-CAD"),
                QStringLiteral("↻"), QColor(60, 130, 130)),
            &QToolButton::clicked, this, &frmMain::mnuViewRefresh_Click);
    tbMain->addSeparator();
    // The two-state buttons are their menu items' twins: pressed while the item is ticked.
    auto toggle = [&](const QString& key, const QString& tip, const QString& glyph, const QColor& colour,
                      QAction* twin) {
        QToolButton* b = add(key, tip, glyph, colour);
        // The button takes its picture and tip from the item again whenever the item
        // changes (its check mark), so the item carries them; the menu shows no picture.
        twin->setIcon(GlyphIcon(glyph, colour, 20));
        twin->setIconVisibleInMenu(false);
        twin->setToolTip(tip);
        b->setDefaultAction(twin);
    };
    toggle(QStringLiteral("vars"), QStringLiteral("Групповой документ"), QStringLiteral("Гр"), QColor(110, 80, 150),
           mnuViewVars);
    toggle(QStringLiteral("card"), QStringLiteral("Карты рабочих режимов"), QStringLiteral("К"), QColor(150, 60, 90),
           mnuViewCard);
    toggle(QStringLiteral("notes"), QStringLiteral("Примечание ко всему документу"), QStringLiteral("П"),
           QColor(120, 120, 60), mnuViewNotes);
    toggle(QStringLiteral("wtop"), QStringLiteral("Поверх всех окон"), QStringLiteral("⇑"), QColor(90, 90, 90),
           mnuViewWtop);
    tbMain->addSeparator();
    connect(add(QStringLiteral("selrow"), QStringLiteral("Данные выделенного в P-CAD компонента"), QStringLiteral("◎"),
                QColor(30, 110, 160)),
            &QToolButton::clicked, this, &frmMain::mnuSelRow_Click);
    QToolButton* sett =
        add(QStringLiteral("sett"), QStringLiteral("Настройки"), QStringLiteral("Н"), QColor(100, 100, 130));
    sett->setEnabled(m_panels->HasSettings());
    // The button triggers the menu action rather than calling a handler directly, so both share
    // one command path and its `BeginCommand` check.
    connect(sett, &QToolButton::clicked, mnuSettsAction, &QAction::trigger);
    connect(add(QStringLiteral("about"), QStringLiteral("О программе"), QStringLiteral("?"), QColor(70, 120, 70)),
            &QToolButton::clicked, this, &frmMain::mnuHelpAbout_Click);

    // The expanding spacer pushes the progress bar to the toolbar's right end.
    auto* spacer = new QWidget(tbMain);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbMain->addWidget(spacer);
    ProgressBar1 = new QProgressBar(tbMain);
    ProgressBar1->setFixedSize(TwipsToPixels(1455), TwipsToPixels(255));
    ProgressBar1->setRange(1, 50);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar { background: rgb(206, 255, 206); }"));
    // The action returned by `addWidget` is kept because a widget inside a toolbar is shown or
    // hidden through its action.
    m_progressAction = tbMain->addWidget(ProgressBar1);
}

void frmMain::BuildClient()
{
    // The client area is the parent of every control below and is filtered for resize events that
    // drive `Layout`.
    m_client = new QWidget(this);
    setCentralWidget(m_client);
    m_client->installEventFilter(this); // the panels follow the client area's size

    // Creates an empty placeholder at a twip position; panels built elsewhere are placed into
    // these slots.
    auto slot = [this](int l, int t, int w, int h) {
        auto* s = new QWidget(m_client);
        s->setGeometry(twipsRect(l, t, w, h));
        return s;
    };
    // The panels' places; a panel that is not built leaves its place empty.
    m_slots.fraAttr = slot(60, 480, 5175, 4215);
    m_slots.fraVars = slot(5280, 480, 2535, 4215);
    m_slots.fraRec = slot(7860, 480, 4395, 4215);
    m_slots.fraStamp = slot(10140, 5100, 4755, 3795);
    m_slots.fgCard = slot(12360, 1440, 2535, 3195);
    // The card grid's slot starts hidden.
    m_slots.fgCard->hide();

    // Strip above the list holding the exclusion check box, two view buttons and the two search
    // boxes, placed in pixels relative to the strip.
    picViewList = new QWidget(m_client);
    picViewList->setGeometry(twipsRect(60, 4710, 5145, 440));
    chkExclude = new QCheckBox(picViewList);
    chkExclude->setChecked(true); // mode 1 always lists the components in no document too
    chkExclude->setEnabled(false);
    chkExclude->setGeometry(2, 6, 18, 18);
    for (int i = 0; i < 2; ++i) {
        auto* view = new QToolButton(picViewList);
        view->setCheckable(true);
        view->setChecked(i == 0);
        view->setEnabled(false); // the list has only the detailed view
        view->setToolTip(i == 0 ? QStringLiteral("Детально") : QStringLiteral("Сжато"));
        view->setText(i == 0 ? QStringLiteral("≡") : QStringLiteral("–"));
        view->setGeometry(22 + i * 24, 3, 22, 22);
    }
    // Each hint is put in as real gray text rather than a placeholder; both boxes are
    // event-filtered and report changes to `txtFind_Change` with their index.
    const QString hints[2] = {QStringLiteral("Поиск по БПО"), QStringLiteral("Поиск по наименованию")};
    for (int i = 0; i < 2; ++i) {
        txtFind[i] = new QLineEdit(picViewList);
        txtFind[i]->setText(hints[i]);
        txtFind[i]->setToolTip(hints[i]);
        txtFind[i]->setStyleSheet(QStringLiteral("color: gray"));
        txtFind[i]->installEventFilter(this);
        connect(txtFind[i], &QLineEdit::textChanged, this, [this, i] { txtFind_Change(i); });
    }
    txtFind[0]->setGeometry(72, 4, 90, 22);
    // The name box's width is the strip's width minus 170 pixels, so it runs to about the strip's
    // right edge.
    txtFind[1]->setGeometry(166, 4, TwipsToPixels(5145) - 170, 22);
    // Enter in the name box searches only when the list has rows.
    connect(txtFind[1], &QLineEdit::returnPressed, this, [this] {
        if (lvComp->topLevelItemCount() > 0)
            FindComponent();
    });

    lblRefDesSel = new QLabel(m_client);
    lblRefDesSel->setGeometry(twipsRect(5280, 4740, 3615, 435));
    lblRefDesSel->setAlignment(Qt::AlignCenter);
    lblRefDesSel->setFrameShape(QFrame::Box);
    lblRefDesSel->setAutoFillBackground(true);
    lblRefDesSel->setStyleSheet(QStringLiteral("QLabel { background: white; font-weight: bold; }"));

    lvComp = new QTreeWidget(m_client);
    lvComp->setGeometry(twipsRect(0, 5220, 6915, 2550));
    lvComp->setRootIsDecorated(false);
    lvComp->setUniformRowHeights(true);
    lvComp->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvComp->setAllColumnsShowFocus(true);
    lvComp->setIconSize(QSize(16, 16));
    const QStringList captions{QStringLiteral("БПО"),        QStringLiteral("Наименование"),   QStringLiteral("Кол."),
                               QStringLiteral("Примечание"), QStringLiteral("Для исполнений"), QStringLiteral("=  --"),
                               QStringLiteral("КРР"),        QStringLiteral("For sort")};
    lvComp->setHeaderLabels(captions);
    // Widths in twips; `std::max(1, …)` keeps a one-twip column from rounding down to zero pixels.
    const int widths[] = {1100, 5800, 580, 2000, 1600, 500, 9000, 1};
    for (int c = 0; c < 8; ++c)
        lvComp->setColumnWidth(c, std::max(1, TwipsToPixels(widths[c])));
    lvComp->setColumnHidden(7, true); // the sort key: a column of one twip in the design
    lvComp->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lvComp->header()->setSectionsClickable(true);
    lvComp->header()->setSortIndicatorShown(false);
    // The sort picture starts as Latin A-to-Z on the designator column; `RowIcon` caches it.
    lvComp->headerItem()->setIcon(0, RowIcon(QStringLiteral("SortAZ")));
    // Both the list and its viewport are filtered, since keyboard and mouse events reach different
    // widgets.
    lvComp->installEventFilter(this);
    lvComp->viewport()->installEventFilter(this);
    // The request gives viewport coordinates, so the position is mapped to global coordinates
    // before the menu opens.
    lvComp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvComp, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowComponentsMenu(lvComp->viewport()->mapToGlobal(p)); });
    connect(lvComp->header(), &QHeaderView::sectionClicked, this, &frmMain::lvComp_ColumnClick);
    // A row is shown once it is current and selected. The keyboard selects a row before it
    // makes it current, the mouse makes it current first and selects it after: each order
    // ends in the one click, so the panels never show a row the list has not selected.
    connect(lvComp, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // `m_filling` keeps a refill of the list from showing rows one by one as they are added.
        if (!m_filling && item && item->isSelected())
            lvComp_ItemClick(item);
    });
    connect(lvComp, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Changes made while `bShiftPressed` is set are ignored, so a Shift range selection does
        // not show each row it passes over.
        if (m_filling || bShiftPressed)
            return;
        QTreeWidgetItem* current = lvComp->currentItem();
        // A current row already shown is not shown again; when nothing new needs showing, only the
        // status-bar count is refreshed.
        if (current && current->isSelected() && current != m_shownRow)
            lvComp_ItemClick(current);
        else
            SelectionCountInStatusBar();
    });

    // The state label starts with the loading text and is centred by `PlaceStateLabel` until the
    // window is ready.
    lblState = new QLabel(QStringLiteral("Загрузка данных..."), m_client);
    lblState->setGeometry(twipsRect(8460, 4740, 6255, 315));
    lblState->setAlignment(Qt::AlignCenter);
    QFont stateFont = lblState->font();
    stateFont.setBold(true);
    stateFont.setPointSize(12);
    lblState->setFont(stateFont);
    lblState->setStyleSheet(QStringLiteral("color: green"));

    // The ampersand gives the label an Alt mnemonic; `setBuddy` makes that mnemonic move focus
    // into the notes box.
    lblNotes = new QLabel(QStringLiteral("&Примечание —"), m_client);
    lblNotes->setGeometry(twipsRect(0, 7800, 1335, 255));
    txtNotes = new QPlainTextEdit(m_client);
    txtNotes->setGeometry(twipsRect(1380, 7800, 5535, 675));
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    lblNotes->setBuddy(txtNotes);
    connect(txtNotes, &QPlainTextEdit::textChanged, this, &frmMain::txtNotes_Change);
}

void frmMain::BuildStatusBar()
{
    // Pairs of panel key and fixed leading text; the reliability panel gets stretch 1 and takes up
    // the bar's spare width.
    const std::pair<const char*, const char*> panels[] = {{"chk", ""},
                                                          {"sel", "Выделено "},
                                                          {"all", "Всего "},
                                                          {"exc", "Исключено "},
                                                          {"mtbf", "Средняя наработка на отказ "},
                                                          {"db", ""}};
    for (const auto& [key, text] : panels) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(label, QLatin1String(key) == QLatin1String("mtbf") ? 1 : 0);
        m_panelLabels.insert(QString::fromUtf8(key), label);
    }
    // The "chk" panel is built but hidden; the "db" panel shows the database name from the
    // context.
    m_panelLabels.value(QStringLiteral("chk"))->hide();
    m_panelLabels.value(QStringLiteral("db"))->setText(m_ctx.gsNaimDB);
}

// Builds each picture once per key and serves later calls from `m_icons`.
QIcon frmMain::RowIcon(const QString& key)
{
    auto it = m_icons.constFind(key);
    if (it != m_icons.constEnd())
        return *it;
    QIcon icon;
    // The four sort keys choose the letter pair and arrow direction; "nodoc" and "empty" have
    // fixed glyphs, and any other key is drawn as its own text, coloured by its first letter.
    if (key == u"SortAZ" || key == u"SortZA")
        icon = arrowIcon(key == u"SortZA", true);
    else if (key == u"SortAYA" || key == u"SortYAA")
        icon = arrowIcon(key == u"SortYAA", false);
    else if (key == u"nodoc")
        icon = GlyphIcon(QStringLiteral("×"), QColor(160, 160, 160));
    else if (key == u"empty")
        icon = GlyphIcon(QString(), QColor(200, 200, 200));
    else
        icon = GlyphIcon(key, letterColour(key));
    m_icons.insert(key, icon);
    return icon;
}

// ---------------------------------------------------------------- layout

void frmMain::Layout()
{
    // Resize events can arrive before `BuildClient` has made the client area.
    if (!m_client)
        return;
    auto px = TwipsToPixels;
    const int w = m_client->width();
    const int b = m_client->height(); // the status bar's top edge
    // The list leaves room on the right for the title block when it is shown (with the
    // reference database "BAZA.mdb" only) and for the card grid in card mode.
    // The title block is as wide as its captions and values ask, within a third of the window.
    const int stampWidth = std::max(px(4755), std::min(m_slots.fraStamp->sizeHint().width(), w / 3));
    int listWidth = w - px(60);
    if ((m_ctx.gbDBIsBaza && m_panels->HasTitleBlockPanel()) || m_panels->CardMode())
        listWidth -= stampWidth + px(50);
    // The list never gets narrower than 2000 twips, even if it then overlaps the title block.
    listWidth = std::max(listWidth, px(2000));
    const int listTop = px(5220 - kToolbarTwips);
    // The label is as high as one whole line of the notes box, so that with the notes view
    // off the strip left above the status bar shows the first note line uncut.
    const int oneLine = txtNotes->fontMetrics().lineSpacing() + 2 * txtNotes->frameWidth()
                        + static_cast<int>(std::ceil(txtNotes->document()->documentMargin()));
    lblNotes->resize(lblNotes->width(), std::max(px(255), oneLine));
    const int notesHeight = std::max(px(675), lblNotes->height());
    // With notes on, the box stands fully above the status bar; with notes off, it starts one
    // label height above it and runs past the bottom, so only its first line shows.
    const int notesTop = m_ctx.settings.gbViewNotes ? b - notesHeight : b - lblNotes->height();
    lblNotes->move(0, notesTop);
    txtNotes->setGeometry(lblNotes->width(), notesTop, std::max(10, listWidth - lblNotes->width()), notesHeight);
    // The list fills from its fixed top down to the notes, keeping at least 10 pixels.
    lvComp->setGeometry(0, listTop, listWidth, std::max(10, notesTop - listTop));
    m_slots.fraStamp->setGeometry(listWidth + px(50), listTop, stampWidth, std::max(10, b - listTop));
    const int v = m_slots.fraVars->x();
    // The card grid sits 535 twips below the group panel's top and ends 100 twips above the
    // designator strip, spanning to 150 twips from the right edge.
    m_slots.fgCard->setGeometry(v, m_slots.fraVars->y() + px(100 + 435), std::max(10, w - v - px(150)),
                                std::max(10, listTop - px(100 + 435) - lblRefDesSel->height() - px(100)));
    const QRect rec = m_slots.fraRec->geometry();
    // The strip spans the card grid in card mode, from the group panel's left edge to the record
    // panel's right edge when the group view is on, and otherwise the record panel alone.
    if (m_panels->CardMode())
        lblRefDesSel->resize(m_slots.fgCard->width(), lblRefDesSel->height());
    else if (mnuViewVars->isChecked())
        lblRefDesSel->resize(rec.x() - v + rec.width(), lblRefDesSel->height());
    else
        lblRefDesSel->resize(rec.width(), lblRefDesSel->height());
    // Placing the state label may shrink the strip, so the designators are elided only after that.
    PlaceStateLabel();
    FitDesignators();
}

void frmMain::FitDesignators()
{
    // The tooltip holds the designators whole; the label shows as many as its width takes.
    lblRefDesSel->ensurePolished();
    const QString full = lblRefDesSel->toolTip();
    const int room = lblRefDesSel->contentsRect().width() - TwipsToPixels(60);
    // No room leaves the label empty; otherwise the text is cut at the right with an ellipsis, and
    // the tooltip still holds the full list.
    lblRefDesSel->setText(room <= 0 ? QString() : lblRefDesSel->fontMetrics().elidedText(full, Qt::ElideRight, room));
}

void frmMain::PlaceStateLabel()
{
    // Until the window is ready, and while data loads or there is no notice, the label is centred
    // at 40% of the height; for example, client 1000 and label 20 give y = 980 × 0.4 = 392.
    if (!m_ready || gbLoading || m_stateNotice.isEmpty()) {
        lblState->setAlignment(Qt::AlignCenter);
        lblState->resize(TwipsToPixels(6255), TwipsToPixels(315));
        lblState->move((m_client->width() - lblState->width()) / 2,
                       static_cast<int>((m_client->height() - lblState->height()) * 0.4));
        return;
    }
    // The notice is read whole; the designators give way. It stands at the strip's right
    // end while the strip holds it beside half of the designators; a longer notice reaches
    // on into the free room right of the strip, and where the window is too narrow even for
    // that, leftwards over the strip and, as a last resort, over the search boxes.
    const QRect strip = lblRefDesSel->geometry();
    // The room needed is the notice's text width plus margins, frame and 120 twips of padding.
    const int need = lblState->fontMetrics().horizontalAdvance(m_stateNotice) + 2 * lblState->margin()
                     + 2 * lblState->frameWidth() + TwipsToPixels(120);
    const int clientRight = m_client->width() - TwipsToPixels(60);
    // Example: a strip at x = 400 with width 300 gives right() = 699; with need = 200, right =
    // min(clientRight, max(700, 400 + 150 + 200)) = 750 and left = 550, so the strip shrinks to
    // 150.
    const int right = std::min(clientRight, std::max(strip.right() + 1, strip.x() + strip.width() / 2 + need));
    const int left = std::max(0, right - need);
    lblRefDesSel->resize(std::max(0, left - strip.x()), strip.height());
    lblState->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblState->setGeometry(left, strip.y(), right - left, strip.height());
    // The state label may overlap the strip or the search boxes, so it is raised above them.
    lblState->raise();
}

} // namespace zk
