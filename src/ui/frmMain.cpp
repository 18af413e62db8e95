#include "ui/frmMain.h"

#include "model/ModelContext.h"
#include "model/NominalRules.h"
#include "model/clsRefDes.h"
#include "pcad/DbxLink.h"
#include "pcad/StatusPanel.h"
#include "platform/desktop/windows/Clipboard.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "platform/desktop/Prompter.h"
#include "platform/text/TextRules.h"
#include "ui/GroupDocumentSections.h"
#include "ui/PcadDesignDoor.h"
#include "ui/ProgramContext.h"
#include "ui/frmAbout.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTextDocument>
#include <cmath>

#include <algorithm>

namespace zk {
namespace {

// The toolbar's height: the controls below it are placed relative to the client area
// under it.
constexpr int kToolbarTwips = 450;

QRect TwipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top - kToolbarTwips), TwipsToPixels(width), TwipsToPixels(height)};
}

// A status-bar panel or the state label, written by the long operations.
class LabelPanel final : public StatusPanel {
public:
    explicit LabelPanel(QLabel* label) : m_label(label) {}
    void set_Text(const QString& text) override
    {
        m_label->setText(text);
        m_label->repaint();
    }

private:
    QLabel* m_label;
};

// A component row: the texts compare ignoring letter case.
class CompRow final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return TextCompareNoCase(text(column), other.text(column)) < 0;
    }
};

// A picture drawn by the program: a short text on a coloured ground.
QIcon GlyphIcon(const QString& text, const QColor& ground, int size = 16)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ground);
    p.setPen(ground.darker(140));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(text.size() > 2 ? size / 3 : (text.size() > 1 ? size * 9 / 20 : size * 5 / 8));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
    return QIcon(pm);
}

QIcon ArrowIcon(bool down, bool designator)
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

QColor LetterColour(const QString& key)
{
    // One hue per first letter, so that kinds stand apart in the list.
    const int hue = key.isEmpty() ? 0 : (key.at(0).unicode() - u'A') * 360 / 26;
    return QColor::fromHsv(hue, 150, 170);
}

QString BoxText(const QPlainTextEdit* box) { return box->toPlainText().replace(u'\n', QStringLiteral("\r\n")); }

} // namespace

frmMain::frmMain(ProgramContext& ctx, std::function<void(frmMain*)> runMainAgain,
                 std::unique_ptr<MainWindowPanels> panels, std::shared_ptr<DocumentCommands> docs,
                 std::unique_ptr<DesignDoor> door, QWidget* parent)
    : QMainWindow(parent),
      m_ctx(ctx),
      m_runMainAgain(std::move(runMainAgain)),
      m_panels(panels ? std::move(panels) : std::make_unique<MainWindowPanels>()),
      m_docs(std::move(docs)),
      m_door(door ? std::move(door) : std::make_unique<PcadDesignDoor>(ctx)),
      m_session(ctx.model ? ctx.model : std::make_shared<ModelContext>(), ctx.prompter)
{
    setWindowTitle(kProgramTitle);
    // The smallest window that still holds the attribute panel, the notes and the status bar.
    setMinimumSize(TwipsToPixels(2 * 60 + 5175 + 100), TwipsToPixels(2 * 480 + 4215 + 675 + 315 + 400));
    BuildMenus();
    BuildToolbar();
    BuildClient();
    BuildStatusBar();
    m_stateLabel = std::make_unique<LabelPanel>(lblState);

    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);

    m_slots.window = this;
    m_panels->Build(m_slots);
}

frmMain::~frmMain() = default;

void frmMain::set_DocumentCommands(std::shared_ptr<DocumentCommands> docs)
{
    m_docs = std::move(docs);
    mnuFileExec->setEnabled(m_docs != nullptr);
    m_buttons.value(QStringLiteral("execute"))->setEnabled(m_docs != nullptr);
}

StatusPanel& frmMain::stateLabel() const { return *m_stateLabel; }

// ---------------------------------------------------------------- building

void frmMain::BuildMenus()
{
    QMenuBar* bar = menuBar();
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
    mnuFileExec->setEnabled(m_docs != nullptr);
    mnuFile->addSeparator();
    mnuFileUnload = item(mnuFile, QStringLiteral("&Выгрузить"), "Ctrl+U", [this] { mnuFileUnload_Click(); });
    mnuFile->addSeparator();
    mnuFileExit = item(mnuFile, QStringLiteral("В&ыход"), nullptr, [this] { close(); });

    mnuView = bar->addMenu(QStringLiteral("&Вид"));
    mnuViewWtop = item(
        mnuView, QStringLiteral("Поверх &всех окон"), "Ctrl+T", [this] { mnuViewWtop_Click(); }, true);
    mnuViewNotes = item(
        mnuView, QStringLiteral("&Примечания к документу"), "Ctrl+N", [this] { mnuViewNotes_Click(); }, true);
    mnuViewVars = item(mnuView, QStringLiteral("&Групповой документ"), "Ctrl+G",
                       panelCommand(&MainWindowPanels::ViewVarsSwitch), true);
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
    m_slots.mnuProd = mnuProd;

    mnuSel = bar->addMenu(QStringLiteral("Показат&ь"));
    // Ctrl+A is also "select all" of the text boxes. A window-wide shortcut is tried only
    // after the focused box has declined the key, so a box keeps selecting its text and the
    // command runs from everywhere else.
    mnuSelRow =
        item(mnuSel, QStringLiteral("&Данные выделенного в P-CAD компонента"), "Ctrl+A", [this] { mnuSelRow_Click(); });
    mnuSelRow->setShortcutContext(Qt::WindowShortcut);

    mnuSettsAction = bar->addAction(QStringLiteral("&Настройки"));
    connect(mnuSettsAction, &QAction::triggered, this, [this] {
        if (!BeginCommand())
            return;
        const bool top = mnuViewWtop->isChecked();
        SetTopmost(false);
        m_panels->ShowSettings(this);
        m_panels->CalculateMTBF();
        SetTopmost(top);
        EndCommand();
    });
    mnuSettsAction->setEnabled(m_panels->HasSettings());

    mnuHelp = bar->addMenu(QStringLiteral("&?"));
    mnuHelp->addAction(QStringLiteral("О&писание")); // no manual ships with the program
    mnuHelp->addSeparator();
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&О программе..."), this, &frmMain::mnuHelpAbout_Click);

    mnuComps = new QMenu(QStringLiteral("Компоненты"), this);
    mnuComps->addAction(QStringLiteral("Выделить все &такие же"), this, [this] { SelectComponents(true); });
    mnuComps->addAction(QStringLiteral("Выделить все &не такие"), this, [this] { SelectComponents(false); });
}

void frmMain::BuildToolbar()
{
    tbMain = addToolBar(QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    tbMain->setFloatable(false);
    tbMain->setFixedHeight(TwipsToPixels(kToolbarTwips));
    tbMain->setIconSize(QSize(20, 20));
    auto add = [this](const QString& key, const QString& tip, const QString& glyph, const QColor& colour) {
        auto* b = new QToolButton(tbMain);
        b->setToolTip(tip);
        b->setIcon(GlyphIcon(glyph, colour, 20));
        b->setAutoRaise(true);
        tbMain->addWidget(b);
        m_buttons.insert(key, b);
        return b;
    };
    QToolButton* execute =
        add(QStringLiteral("execute"), QStringLiteral("Выполнить"), QStringLiteral("▶"), QColor(40, 140, 60));
    mnuExecute = new QMenu(execute);
    const std::pair<const char*, const char*> items[] = {{"&Перечень элементов", "pe"},
                                                         {"&Спецификация", "sp"},
                                                         {"&Ведомость покупных ихделий", "vp"},
                                                         {"&Расчет надежности", "mtbf"},
                                                         {"&Комплект КРР", "cm"}};
    for (const auto& [caption, key] : items) {
        QAction* a = mnuExecute->addAction(QString::fromUtf8(caption));
        a->setData(QString::fromUtf8(key));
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
    connect(sett, &QToolButton::clicked, mnuSettsAction, &QAction::trigger);
    connect(add(QStringLiteral("about"), QStringLiteral("О программе"), QStringLiteral("?"), QColor(70, 120, 70)),
            &QToolButton::clicked, this, &frmMain::mnuHelpAbout_Click);

    auto* spacer = new QWidget(tbMain);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbMain->addWidget(spacer);
    ProgressBar1 = new QProgressBar(tbMain);
    ProgressBar1->setFixedSize(TwipsToPixels(1455), TwipsToPixels(255));
    ProgressBar1->setRange(1, 50);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar { background: rgb(206, 255, 206); }"));
    m_progressAction = tbMain->addWidget(ProgressBar1);
}

void frmMain::BuildClient()
{
    m_client = new QWidget(this);
    setCentralWidget(m_client);
    m_client->installEventFilter(this); // the panels follow the client area's size

    auto slot = [this](int l, int t, int w, int h) {
        auto* s = new QWidget(m_client);
        s->setGeometry(TwipsRect(l, t, w, h));
        return s;
    };
    // The panels' places; a panel that is not built leaves its place empty.
    m_slots.fraAttr = slot(60, 480, 5175, 4215);
    m_slots.fraVars = slot(5280, 480, 2535, 4215);
    m_slots.fraRec = slot(7860, 480, 4395, 4215);
    m_slots.fraStamp = slot(10140, 5100, 4755, 3795);
    m_slots.fgCard = slot(12360, 1440, 2535, 3195);
    m_slots.fgCard->hide();

    picViewList = new QWidget(m_client);
    picViewList->setGeometry(TwipsRect(60, 4710, 5145, 440));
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
    txtFind[1]->setGeometry(166, 4, TwipsToPixels(5145) - 170, 22);
    connect(txtFind[1], &QLineEdit::returnPressed, this, [this] {
        if (lvComp->topLevelItemCount() > 0)
            FindComponent();
    });

    lblRefDesSel = new QLabel(m_client);
    lblRefDesSel->setGeometry(TwipsRect(5280, 4740, 3615, 435));
    lblRefDesSel->setAlignment(Qt::AlignCenter);
    lblRefDesSel->setFrameShape(QFrame::Box);
    lblRefDesSel->setAutoFillBackground(true);
    lblRefDesSel->setStyleSheet(QStringLiteral("QLabel { background: white; font-weight: bold; }"));

    lvComp = new QTreeWidget(m_client);
    lvComp->setGeometry(TwipsRect(0, 5220, 6915, 2550));
    lvComp->setRootIsDecorated(false);
    lvComp->setUniformRowHeights(true);
    lvComp->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvComp->setAllColumnsShowFocus(true);
    lvComp->setIconSize(QSize(16, 16));
    const QStringList captions{QStringLiteral("БПО"),        QStringLiteral("Наименование"),   QStringLiteral("Кол."),
                               QStringLiteral("Примечание"), QStringLiteral("Для исполнений"), QStringLiteral("=  --"),
                               QStringLiteral("КРР"),        QStringLiteral("For sort")};
    lvComp->setHeaderLabels(captions);
    const int widths[] = {1100, 5800, 580, 2000, 1600, 500, 9000, 1};
    for (int c = 0; c < 8; ++c)
        lvComp->setColumnWidth(c, std::max(1, TwipsToPixels(widths[c])));
    lvComp->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    lvComp->header()->setSectionsClickable(true);
    lvComp->header()->setSortIndicatorShown(false);
    lvComp->headerItem()->setIcon(0, RowIcon(QStringLiteral("SortAZ")));
    lvComp->installEventFilter(this);
    lvComp->viewport()->installEventFilter(this);
    lvComp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvComp, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowComponentsMenu(lvComp->viewport()->mapToGlobal(p)); });
    connect(lvComp->header(), &QHeaderView::sectionClicked, this, &frmMain::lvComp_ColumnClick);
    connect(lvComp, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling && item)
            lvComp_ItemClick(item);
    });
    connect(lvComp, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && !bShiftPressed)
            SelectionCountInStatusBar();
    });

    lblState = new QLabel(QStringLiteral("Загрузка данных..."), m_client);
    lblState->setGeometry(TwipsRect(8460, 4740, 6255, 315));
    lblState->setAlignment(Qt::AlignCenter);
    QFont stateFont = lblState->font();
    stateFont.setBold(true);
    stateFont.setPointSize(12);
    lblState->setFont(stateFont);
    lblState->setStyleSheet(QStringLiteral("color: green"));

    lblNotes = new QLabel(QStringLiteral("&Примечание —"), m_client);
    lblNotes->setGeometry(TwipsRect(0, 7800, 1335, 255));
    txtNotes = new QPlainTextEdit(m_client);
    txtNotes->setGeometry(TwipsRect(1380, 7800, 5535, 675));
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    lblNotes->setBuddy(txtNotes);
    connect(txtNotes, &QPlainTextEdit::textChanged, this, &frmMain::txtNotes_Change);
}

void frmMain::BuildStatusBar()
{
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
    m_panelLabels.value(QStringLiteral("chk"))->hide();
    m_panelLabels.value(QStringLiteral("db"))->setText(m_ctx.gsNaimDB);
}

QIcon frmMain::RowIcon(const QString& key)
{
    auto it = m_icons.constFind(key);
    if (it != m_icons.constEnd())
        return *it;
    QIcon icon;
    if (key == u"SortAZ" || key == u"SortZA")
        icon = ArrowIcon(key == u"SortZA", true);
    else if (key == u"SortAYA" || key == u"SortYAA")
        icon = ArrowIcon(key == u"SortYAA", false);
    else if (key == u"nodoc")
        icon = GlyphIcon(QStringLiteral("×"), QColor(160, 160, 160));
    else if (key == u"empty")
        icon = GlyphIcon(QString(), QColor(200, 200, 200));
    else
        icon = GlyphIcon(key, LetterColour(key));
    m_icons.insert(key, icon);
    return icon;
}

// ---------------------------------------------------------------- opening and layout

void frmMain::Open()
{
    gbLoading = true;
    setWindowTitle(kProgramTitle + u' ' + m_ctx.gsAppVersion + QStringLiteral(".2"));
    PlaceWindow();
    bViewSpaces = ViewSpacesIsSet(m_ctx.store);
    FillDocPropsCaptions(m_session.model().docProps);
    if (m_ctx.goPCADMSEDB)
        m_cards = m_ctx.goPCADMSEDB->ArrayCards();
    if (mnuViewNotes->isChecked() != m_ctx.settings.gbViewNotes) {
        mnuViewNotes->setChecked(m_ctx.settings.gbViewNotes);
        mnuViewNotes_Click();
    }
    SetMainFormReady(false);
    setWindowTitle(windowTitle() + QStringLiteral("   ") + m_ctx.pcad.gsPcadTitle);
    panel(QStringLiteral("sel"))->setText(QStringLiteral("Выделено "));
    panel(QStringLiteral("all"))->setText(QStringLiteral("Всего "));
    panel(QStringLiteral("exc"))->setText(QStringLiteral("Исключено "));
    panel(QStringLiteral("mtbf"))->setText(QStringLiteral("Средняя наработка на отказ "));
    panel(QStringLiteral("db"))->setText(m_ctx.gsNaimDB);
    show();
    QApplication::processEvents();
    if (m_ctx.goPCADMSEDB)
        m_properties = m_ctx.goPCADMSEDB->ArrayProperties();
    LoadData();
    gbLoading = false;
    SetMainFormReady(true);
}

void frmMain::PlaceWindow()
{
    QSize screen(PixelsToTwips(1024), PixelsToTwips(768));
    if (const QScreen* s = QGuiApplication::primaryScreen())
        screen = QSize(PixelsToTwips(s->availableGeometry().width()), PixelsToTwips(s->availableGeometry().height()));
    const ProgramSettings& st = m_ctx.settings;
    const FormPlace p =
        FormPlaceAtOpening(st.gsFormPositionStartUp, st.gsFormPositionTarget, st.gsFormPositionLast, screen);
    const int frameW = frameGeometry().width() - geometry().width();
    const int frameH = frameGeometry().height() - geometry().height();
    move(TwipsToPixels(static_cast<int>(p.left)), TwipsToPixels(static_cast<int>(p.top)));
    resize(std::max(minimumWidth(), TwipsToPixels(static_cast<int>(p.width)) - frameW),
           std::max(minimumHeight(), TwipsToPixels(static_cast<int>(p.height)) - frameH));
}

void frmMain::StoreWindowPlace()
{
    QSize screen(PixelsToTwips(1024), PixelsToTwips(768));
    if (const QScreen* s = QGuiApplication::primaryScreen())
        screen = QSize(PixelsToTwips(s->availableGeometry().width()), PixelsToTwips(s->availableGeometry().height()));
    const QRect g = frameGeometry();
    const FormPlace window{double(PixelsToTwips(g.height())), double(PixelsToTwips(g.left())),
                           double(PixelsToTwips(g.top())), double(PixelsToTwips(g.width()))};
    const bool state = isMinimized() || isMaximized();
    m_ctx.store.Save(kSettingsSection, QStringLiteral("FormPositionLast"),
                     FormPositionText(FormPlaceAtClosing(window, state, screen)));
}

void frmMain::Layout()
{
    if (!m_client)
        return;
    auto px = TwipsToPixels;
    const int w = m_client->width();
    const int b = m_client->height(); // the status bar's top edge
    // The list leaves room on the right for the title block when it is shown (with the
    // reference database "BAZA.mdb" only) and for the card grid in card mode.
    int listWidth = w - px(60);
    if ((m_ctx.gbDBIsBaza && m_panels->HasTitleBlockPanel()) || m_panels->CardMode())
        listWidth -= px(4755 + 50);
    listWidth = std::max(listWidth, px(2000));
    const int listTop = px(5220 - kToolbarTwips);
    // The label is as high as one whole line of the notes box, so that with the notes view
    // off the strip left above the status bar shows the first note line uncut.
    const int oneLine = txtNotes->fontMetrics().lineSpacing() + 2 * txtNotes->frameWidth()
                        + static_cast<int>(std::ceil(txtNotes->document()->documentMargin()));
    lblNotes->resize(lblNotes->width(), std::max(px(255), oneLine));
    const int notesHeight = std::max(px(675), lblNotes->height());
    const int notesTop = m_ctx.settings.gbViewNotes ? b - notesHeight : b - lblNotes->height();
    lblNotes->move(0, notesTop);
    txtNotes->setGeometry(lblNotes->width(), notesTop, std::max(10, listWidth - lblNotes->width()), notesHeight);
    lvComp->setGeometry(0, listTop, listWidth, std::max(10, notesTop - listTop));
    m_slots.fraStamp->setGeometry(listWidth + px(50), listTop, px(4755), std::max(10, b - listTop));
    lblState->move((w - lblState->width()) / 2, static_cast<int>((m_client->height() - lblState->height()) * 0.4));
    const int v = m_slots.fraVars->x();
    m_slots.fgCard->setGeometry(v, m_slots.fraVars->y() + px(100 + 435), std::max(10, w - v - px(150)),
                                std::max(10, listTop - px(100 + 435) - lblRefDesSel->height() - px(100)));
    const QRect rec = m_slots.fraRec->geometry();
    if (m_panels->CardMode())
        lblRefDesSel->resize(m_slots.fgCard->width(), lblRefDesSel->height());
    else if (mnuViewVars->isChecked())
        lblRefDesSel->resize(rec.x() - v + rec.width(), lblRefDesSel->height());
    else
        lblRefDesSel->resize(rec.width(), lblRefDesSel->height());
}

// ---------------------------------------------------------------- busy switch

void frmMain::SetMainFormReady(bool bReady)
{
    // The hourglass is pushed once per busy period, whoever switches twice.
    if (bReady != m_ready) {
        if (bReady)
            QApplication::restoreOverrideCursor();
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_ready = bReady;
    lblState->setVisible(!bReady || gbLoading);
    QApplication::processEvents();
    const bool cardMode = m_panels->CardMode();
    for (QWidget* w : {m_slots.fraAttr, static_cast<QWidget*>(picViewList), static_cast<QWidget*>(lblRefDesSel),
                       static_cast<QWidget*>(lvComp)})
        w->setVisible(bReady);
    txtNotes->setVisible(bReady);
    lblNotes->setVisible(bReady);
    m_progressAction->setVisible(!bReady);
    tbMain->setEnabled(bReady);
    for (QMenu* m : {mnuFile, mnuView, mnuSch, mnuProd, mnuSel})
        m->setEnabled(bReady);
    mnuSettsAction->setEnabled(bReady && m_panels->HasSettings());
    m_slots.fraVars->setVisible(bReady && !cardMode && mnuViewVars->isChecked());
    m_slots.fraRec->setVisible(bReady && !cardMode);
    m_slots.fgCard->setVisible(bReady && cardMode);
    m_slots.fraStamp->setVisible(bReady && m_ctx.gbDBIsBaza && m_panels->HasTitleBlockPanel());
    if (bReady)
        Timer1->stop();
    else
        Timer1->start();
}

QString frmMain::CardNameByCardNumb(const QString& sCardNumb) const
{
    for (const QStringList& row : m_cards)
        if (row.size() > 33 && row.at(32) == sCardNumb)
            return row.at(33);
    return {};
}

bool frmMain::ProgressShown() const { return m_progressAction->isVisible(); }

void frmMain::Timer1_Timer()
{
    if (++nProgressStep == 51) {
        nProgressStep = 0;
        return;
    }
    ProgressBar1->setValue(nProgressStep);
    QApplication::processEvents();
}

bool frmMain::BeginCommand()
{
    // Events handled while an operation runs must not start a second one.
    if (!m_ready || m_commandDepth > 0)
        return false;
    ++m_commandDepth;
    return true;
}

void frmMain::Hourglass(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- loading

void frmMain::LoadData()
{
    panel(QStringLiteral("sel"))->setText(QStringLiteral("Выделено 0"));
    panel(QStringLiteral("mtbf"))->setText(QStringLiteral("Средняя наработка на отказ "));
    lblState->setText(QStringLiteral("Загрузка данных..."));
    QApplication::processEvents();
    // The reader replaces the components: no row may keep pointing into the old ones, also
    // when a later step fails.
    ListViewItemsClear();
    try {
        LabelPanel all(panel(QStringLiteral("all")));
        LabelPanel exc(panel(QStringLiteral("exc")));
        QString prodsText;
        m_session.Read(*m_door, &all, &exc, prodsText);
        const PcadContext& pcad = m_ctx.pcad;
        m_bindingSnapshot = {true,           pcad.gsPcadTitle, pcad.gnDbxVersion,
                             pcad.gsPcadApp, pcad.gnPcadHwnd,  pcad.gnDbxLibHandle,
                             pcad.gsSchFile, pcad.gsPcbFile};
        lblState->setText(QStringLiteral("Обработка данных..."));
        QApplication::processEvents();
        QString notes = m_session.sNotesAsLoaded();
        txtNotes->setPlainText(notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        txtNotes_Change();
        m_panels->LoadVariants(prodsText);
        FillingListView(1, QString(), 0);
        m_panels->SetDocProps();
        lblState->clear();
    } catch (const std::exception& e) {
        ListViewItemsClear();
        m_ctx.prompter.Message(QStringLiteral("LoadData: ") + QString::fromUtf8(e.what()));
    }
}

void frmMain::RestoreDesignBinding()
{
    if (!m_bindingSnapshot.taken)
        return;
    PcadContext& pcad = m_ctx.pcad;
    pcad.gsPcadTitle = m_bindingSnapshot.gsPcadTitle;
    pcad.gnDbxVersion = static_cast<DbxLong>(m_bindingSnapshot.gnDbxVersion);
    pcad.gsPcadApp = m_bindingSnapshot.gsPcadApp;
    pcad.gnPcadHwnd = m_bindingSnapshot.gnPcadHwnd;
    pcad.gnDbxLibHandle = std::static_pointer_cast<DbxApi>(m_bindingSnapshot.library);
    pcad.gsSchFile = m_bindingSnapshot.gsSchFile;
    pcad.gsPcbFile = m_bindingSnapshot.gsPcbFile;
}

// ---------------------------------------------------------------- component list

int frmMain::RowTag(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : -1; }

void frmMain::ListViewItemsClear()
{
    m_rowsByKey.clear();
    lvComp->clear();
    m_panels->ClearAttributes();
}

void frmMain::CompItemAdd(int index, const QString& sVN, QList<QTreeWidgetItem*>& rows,
                          const QHash<QString, QString>& cardNumbers)
{
    const clsAttrComp& comp = *m_session.model().garrComps.at(static_cast<size_t>(index));
    QString shown = sVN;
    QString note = comp.NoteForListView(shown);
    // Parts that are not fitted show one text for every variant; the row shows that text
    // without changing the component (looking at a list must not change the design).
    QString name;
    if (TextEqualsNoCase(note, QStringLiteral("Не устанавливается"))
        || TextEqualsNoCase(note, QStringLiteral("Элемент печатного монтажа"))) {
        note = TextEqualsNoCase(note, QStringLiteral("Не устанавливается"))
                   ? QStringLiteral("Не устанавливается")
                   : QStringLiteral("Элемент печатного монтажа");
        shown.clear();
        name = comp.NaimForVariant(shown, BlankSettingsOf(m_ctx.settings));
    } else {
        name = comp.NaimForListView(shown, BlankSettingsOf(m_ctx.settings));
    }
    const QString refDes = comp.aRefDes();
    const QString key = QStringLiteral("k") + refDes;
    if (m_rowsByKey.contains(key))
        return; // a designator already listed: left out, the fill goes on
    auto* row = new CompRow();
    row->setText(0, refDes);
    row->setData(0, Qt::UserRole, index);
    row->setIcon(0, RowIcon(IconByRefDes(comp.Include(), refDes,
                                         [](const QString& k) { return RefDesIconKeys().contains(k); })));
    row->setText(1, name);
    row->setText(2, QStringLiteral("1"));
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(3, note);
    const QString card = cardNumbers.value(comp.NaimForSortByVarNumb(shown));
    row->setText(6, card);
    row->setToolTip(0, card);
    row->setText(7, comp.RefDesForSort());
    m_rowsByKey.insert(key, row);
    rows << row;
}

void frmMain::FillingListView(int lDataType, const QString& sVN, int /*iVN*/)
{
    panel(QStringLiteral("sel"))->setText(QStringLiteral("Выделено 0"));
    Hourglass(true);
    m_filling = true;
    lvComp->setUpdatesEnabled(false);
    ListViewItemsClear();

    // The card form number of each component name (garrProperties: 0 name, 32 number).
    QHash<QString, QString> cardNumbers;
    for (const QStringList& row : m_properties)
        if (row.size() > 32 && !row.at(0).isEmpty() && !cardNumbers.contains(row.at(0)))
            cardNumbers.insert(row.at(0), row.at(32));

    const auto& comps = m_session.model().garrComps;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(comps.size()));
    for (size_t i = 0; i < comps.size(); ++i) {
        const clsAttrComp* comp = comps[i].get();
        if (!comp)
            continue;
        bool accepted = true;
        if (lDataType == 0)
            accepted = comp->Include();
        else if (lDataType == 2)
            accepted = comp->Include() && comp->arrVarNums().contains(sVN);
        if (accepted)
            CompItemAdd(static_cast<int>(i), sVN, rows, cardNumbers);
    }
    lvComp->addTopLevelItems(rows);
    // The group-document flags the document builders read; the panel shows them.
    QStringList active;
    for (const ProductVariant& v : ProductVarNums())
        active.append(v.number);
    CompItemsToConstOrVariSections(m_session.model(), active, BlankSettingsOf(m_ctx.settings));
    m_panels->CompItemsToConstOrVariSections();
    SortList();
    m_filling = false;
    if (lvComp->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = lvComp->topLevelItem(0);
        SelectOnly(first);
        lvComp_ItemClick(first);
    }
    lvComp->setUpdatesEnabled(true);
    Hourglass(false);
}

void frmMain::ListViewCompRefresh()
{
    if (lvComp->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* current = lvComp->currentItem();
    const int selected = current && current->isSelected() ? lvComp->indexOfTopLevelItem(current) : -1;
    const int top = lvComp->indexOfTopLevelItem(lvComp->itemAt(0, 0));
    const int mode = m_panels->ListMode();
    FillingListView(mode, mode == 2 ? m_panels->ListVariant() : QString(), m_panels->CurrentVarNumber().second);
    const int n = lvComp->topLevelItemCount();
    if (n > 0) {
        lvComp->scrollToItem(lvComp->topLevelItem(n - 1));
        if (top >= 0 && top < n)
            lvComp->scrollToItem(lvComp->topLevelItem(top), QAbstractItemView::PositionAtTop);
    }
    if (selected >= 0 && selected < n) {
        SelectOnly(lvComp->topLevelItem(selected));
        lvComp_ItemClick(lvComp->topLevelItem(selected));
    }
}

void frmMain::SortList()
{
    lvComp->sortItems(m_sort.keyColumn(), m_sort.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void frmMain::lvComp_ColumnClick(int column)
{
    if (!m_sort.Click(column, lvComp->headerItem()->text(column)))
        return;
    for (int c = 0; c < lvComp->columnCount(); ++c) {
        const QString icon = m_sort.HeaderIcon(c);
        lvComp->headerItem()->setIcon(c, icon.isEmpty() ? QIcon() : RowIcon(icon));
    }
    SortList();
}

void frmMain::SelectOnly(QTreeWidgetItem* item)
{
    const bool filling = m_filling;
    m_filling = true; // one selection change, one count
    lvComp->clearSelection();
    lvComp->setCurrentItem(item);
    item->setSelected(true);
    m_filling = filling;
}

void frmMain::lvComp_ItemClick(QTreeWidgetItem* item)
{
    if (!item || bShiftPressed)
        return;
    m_panels->ShowComponent(RowTag(item));
    SelectionCountInStatusBar();
}

void frmMain::CompItemRefresh(QTreeWidgetItem* row, const QString& sVN, bool ticked)
{
    const int index = RowTag(row);
    const auto& comps = m_session.model().garrComps;
    if (!row || index < 0 || static_cast<size_t>(index) >= comps.size() || !comps[static_cast<size_t>(index)])
        return;
    const clsAttrComp& comp = *comps[static_cast<size_t>(index)];
    row->setIcon(0, RowIcon(IconByRefDes(comp.Include(), comp.aRefDes(),
                                         [](const QString& k) { return RefDesIconKeys().contains(k); })));
    row->setText(1, comp.NaimForListView(sVN, BlankSettingsOf(m_ctx.settings)));
    row->setText(3, comp.NoteForListView(sVN));
    row->setText(4, comp.StrVarNums());
    if (row->data(0, Qt::CheckStateRole).isValid())
        row->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void frmMain::CompItemRemove(QTreeWidgetItem* row)
{
    if (!row)
        return;
    m_rowsByKey.remove(QStringLiteral("k") + row->text(0));
    delete row;
}

QList<QTreeWidgetItem*> frmMain::SelectedRowsInListOrder() const
{
    QList<QTreeWidgetItem*> rows;
    const QModelIndexList indexes = lvComp->selectionModel()->selectedRows();
    QList<int> positions;
    positions.reserve(indexes.size());
    for (const QModelIndex& i : indexes)
        positions << i.row();
    std::sort(positions.begin(), positions.end());
    rows.reserve(positions.size());
    for (int p : positions)
        rows << lvComp->topLevelItem(p);
    return rows;
}

void frmMain::SelectionCountInStatusBar()
{
    const QList<QTreeWidgetItem*> rows = SelectedRowsInListOrder();
    panel(QStringLiteral("sel"))
        ->setText(SelectionCountText(static_cast<int>(rows.size()), lvComp->topLevelItemCount()));
    QStringList refDes;
    refDes.reserve(rows.size());
    for (const QTreeWidgetItem* r : rows)
        refDes << r->text(0);
    const QString text = SelectionLabelText(refDes);
    lblRefDesSel->setText(text);
    lblRefDesSel->setToolTip(text);
}

bool frmMain::SelectedItemsIsEqual() const
{
    QString reference;
    bool have = false;
    for (const QTreeWidgetItem* r : SelectedRowsInListOrder()) {
        const QString letters = clsRefDes::Char(r->text(0));
        if (letters.isEmpty())
            continue;
        if (!have) {
            reference = letters;
            have = true;
        } else if (letters != reference) {
            return false;
        }
    }
    return true;
}

void frmMain::lvComp_LostFocus()
{
    if (m_askingSelection || !m_ready || QApplication::overrideCursor() || SelectedItemsIsEqual())
        return;
    m_askingSelection = true;
    const MsgAnswer a =
        m_ctx.prompter.Message(QStringLiteral("Внимание! Выделены компоненты разного вида.\r\n\r\nОставить выделение?"),
                               MsgIcon::Warning, MsgButtons::YesNo, kProgramTitle);
    if (a == MsgAnswer::No)
        lvComp->setFocus();
    m_askingSelection = false;
}

void frmMain::ShowComponentsMenu(const QPoint& globalPos)
{
    if (lvComp->topLevelItemCount() > 0 && m_ready)
        mnuComps->popup(globalPos);
}

void frmMain::SelectComponents(bool bEqual)
{
    QTreeWidgetItem* current = lvComp->currentItem();
    if (lvComp->topLevelItemCount() == 0 || !current || lvComp->selectedItems().isEmpty())
        return;
    auto key = [](const QString& name) { return QString(name).remove(u' '); };
    const QString reference = key(current->text(1));
    QItemSelection selection;
    QAbstractItemModel* model = lvComp->model();
    for (int i = 0; i < lvComp->topLevelItemCount(); ++i) {
        const bool equal = TextEqualsNoCase(key(lvComp->topLevelItem(i)->text(1)), reference);
        if (equal == bEqual)
            selection.select(model->index(i, 0), model->index(i, model->columnCount() - 1));
    }
    m_filling = true;
    lvComp->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_filling = false;
    SelectionCountInStatusBar();
}

// ---------------------------------------------------------------- search

void frmMain::txtFind_GotFocus(int index)
{
    lvComp->setSelectionMode(QAbstractItemView::SingleSelection);
    const QSignalBlocker block(txtFind[index]);
    txtFind[index]->clear();
    txtFind[index]->setStyleSheet(QString());
    SetEnglishKeyboardLayout();
    if (index == 1)
        nLastFoundRow = 0;
}

void frmMain::txtFind_Change(int index)
{
    const QString text = txtFind[index]->text();
    if (index == 0) {
        if (text == u"Поиск по БПО")
            return;
        QStringList refDes;
        for (int i = 0; i < lvComp->topLevelItemCount(); ++i)
            refDes << lvComp->topLevelItem(i)->text(0);
        const int found = FindByRefDesPrefix(refDes, text);
        if (found >= 0) {
            txtFind[0]->setStyleSheet(QString());
            QTreeWidgetItem* row = lvComp->topLevelItem(found);
            SelectOnly(row);
            lvComp->scrollToItem(row);
            lvComp_ItemClick(row);
        } else {
            txtFind[0]->setStyleSheet(QStringLiteral("color: red"));
        }
        return;
    }
    nLastFoundRow = 0;
    if (text == u"Поиск по наименованию")
        txtFind[1]->setToolTip(text);
    else
        FindComponent();
}

void frmMain::txtFind_LostFocus(int index)
{
    const QString hint = index == 0 ? QStringLiteral("Поиск по БПО") : QStringLiteral("Поиск по наименованию");
    {
        const QSignalBlocker block(txtFind[index]);
        txtFind[index]->setText(hint);
    }
    txtFind[index]->setStyleSheet(QStringLiteral("color: gray"));
    if (index == 1) {
        txtFind[1]->setToolTip(hint);
        nLastFoundRow = 0;
    }
    lvComp->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void frmMain::FindComponent()
{
    const int n = lvComp->topLevelItemCount();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names << lvComp->topLevelItem(i)->text(1);
    const int start = lvComp->selectedItems().isEmpty() ? 0 : nLastFoundRow;
    int count = 0;
    const int found = FindNextByName(names, start, txtFind[1]->text(), &count);
    m_filling = true;
    lvComp->clearSelection();
    m_filling = false;
    if (found > 0) {
        QTreeWidgetItem* row = lvComp->topLevelItem(found - 1);
        SelectOnly(row);
        lvComp->scrollToItem(row);
        lvComp_ItemClick(row);
        nLastFoundRow = found;
    } else {
        SelectionCountInStatusBar();
    }
    txtFind[1]->setToolTip(count > 0 ? QStringLiteral("Найдено компонентов — %1").arg(count)
                                     : QStringLiteral("Компонентов не найдено"));
}

// ---------------------------------------------------------------- events

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (!lvComp) // still being built
        return QMainWindow::eventFilter(watched, event);
    if (watched == m_client && event->type() == QEvent::Resize)
        Layout();
    for (int i = 0; i < 2; ++i) {
        if (watched != txtFind[i])
            continue;
        if (event->type() == QEvent::FocusIn)
            txtFind_GotFocus(i);
        else if (event->type() == QEvent::FocusOut)
            txtFind_LostFocus(i);
        return false;
    }
    if (watched == lvComp) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) {
            bShiftPressed = true;
        } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) {
            bShiftPressed = false;
            if (QTreeWidgetItem* row = lvComp->currentItem(); row && row->isSelected())
                lvComp_ItemClick(row);
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, [this] { lvComp_LostFocus(); });
        }
    } else if (watched == lvComp->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->modifiers() != Qt::ShiftModifier)
            bShiftPressed = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // A window whose operation is still running (its close box stays live while the
    // message loop turns) does not close under it.
    if (!m_ready || m_commandDepth > 0) {
        event->ignore();
        return;
    }
    ++m_commandDepth;
    const bool may = !m_session.loaded() || m_session.MayClose(*m_door, *m_panels, [this](bool on) { Hourglass(on); });
    --m_commandDepth;
    if (!may) {
        event->ignore();
        return;
    }
    StoreWindowPlace();
    event->accept();
}

// ---------------------------------------------------------------- commands

void frmMain::mnuFileLoad_Click()
{
    if (!BeginCommand())
        return;
    EndCommand();
    hide();
    if (m_runMainAgain)
        m_runMainAgain(this);
}

void frmMain::mnuFileExec_Click()
{
    if (!m_docs || !BeginCommand())
        return;
    m_docs->ShowExecuteDialog(this);
    EndCommand();
}

void frmMain::mnuFileUnload_Click()
{
    if (!BeginCommand())
        return;
    m_session.WriteBack(*m_door, *m_panels, [this](bool on) { Hourglass(on); });
    EndCommand();
}

void frmMain::mnuViewRefresh_Click()
{
    if (!BeginCommand())
        return;
    if (m_session.MayRefresh(*m_panels)) {
        gbLoading = true;
        SetMainFormReady(false);
        LoadData();
        gbLoading = false;
        SetMainFormReady(true);
    }
    EndCommand();
}

void frmMain::mnuViewWtop_Click()
{
    // The item has already turned its mark over; its toolbar twin follows the mark.
    SetFormTopmost(this, mnuViewWtop->isChecked());
}

void frmMain::SetTopmost(bool on)
{
    if (mnuViewWtop->isChecked() == on)
        return;
    mnuViewWtop->setChecked(on);
    SetFormTopmost(this, on);
}

void frmMain::mnuViewNotes_Click()
{
    // The action has already turned its mark over: the view follows the mark.
    m_ctx.settings.gbViewNotes = mnuViewNotes->isChecked();
    m_ctx.store.Save(kSettingsSection, QStringLiteral("ViewNotes"),
                     m_ctx.settings.gbViewNotes ? QStringLiteral("1") : QStringLiteral("0"));
    Layout();
}

void frmMain::txtNotes_Change()
{
    m_session.NotesBoxChanged(BoxText(txtNotes));
    lblNotes->setText(NotesCaption(m_session.garrNotes()));
}

void frmMain::mnuSelRow_Click()
{
    if (!BeginCommand())
        return;
    const QString refDes = m_door->SelectedRefDes();
    if (!refDes.isEmpty()) {
        lvComp->clearSelection();
        if (QTreeWidgetItem* row = RowByKey(QStringLiteral("k") + refDes)) {
            // Selected first, so that the selection texts the click brings up name it.
            SelectOnly(row);
            lvComp_ItemClick(row);
            lvComp->scrollToItem(row);
            lvComp->setFocus();
        }
    }
    EndCommand();
}

void frmMain::mnuHelpAbout_Click()
{
    const bool top = mnuViewWtop->isChecked();
    SetTopmost(false);
    frmAbout about(m_ctx.gsAppVersion, this);
    about.exec();
    SetTopmost(top);
}

void frmMain::ExecuteDropDown_Click(const QString& key)
{
    if (!m_docs || !BeginCommand())
        return;
    try {
        if (key == u"pe" || key == u"sp" || key == u"vp") {
            const QString kind = key == u"pe"   ? QStringLiteral("Перечень элементов")
                                 : key == u"sp" ? QStringLiteral("Спецификация")
                                                : QStringLiteral("Ведомость покупных изделий");
            m_ctx.settings.gsLastDocOut = key == u"pe"   ? QStringLiteral("0")
                                          : key == u"sp" ? QStringLiteral("1")
                                                         : QStringLiteral("2");
            QApplication::processEvents();
            m_docs->CreateDocument(m_panels->ProductVarNums(), kind, 1, m_ctx.settings.gbSpaceAfterComma,
                                   *m_stateLabel);
            m_ctx.store.Save(kSettingsSection, QStringLiteral("LastDocOut"), m_ctx.settings.gsLastDocOut);
        } else if (key == u"cm") {
            m_ctx.settings.gsLastDocOut = QStringLiteral("3");
            const auto [number, position] = m_panels->CurrentVarNumber();
            m_docs->CardsToExcel(number, position, *m_stateLabel);
            m_ctx.store.Save(kSettingsSection, QStringLiteral("LastDocOut"), QStringLiteral("3"));
        }
    } catch (const std::exception&) {
        // The builders report their own failures; the command just ends.
    }
    EndCommand();
}

void frmMain::RefDesToClipboard(bool bOfProd)
{
    if (!BeginCommand())
        return;
    zk::RefDesToClipboard(
        m_session.model(), m_panels->CurrentVarNumber().first, bOfProd, m_ctx.prompter,
        [](const QString& t) { SetClipboardText(t); }, [] { return ClipboardText(); });
    EndCommand();
}

} // namespace zk
