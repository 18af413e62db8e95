/*
 * A modal settings dialog: the constructor builds five tabs, then Open loads every control from
 * the program settings while m_loading is set, so control signals record nothing during the load.
 * Afterwards each edit goes as a pending change to m_logic, or to m_lists for the drop-down list
 * text, and RefreshApplyState enables "Прин&ять" and "&OK" while anything is pending. Apply checks
 * the attribute names, saves the list, applies m_logic and pushes its results back into the
 * controls and the main window. Failure rates are different: each edit in lvFr is stored to the
 * database at once, after a login when one is needed.
 */
#include "ui/frmSettings.h"

#include "model/clsRefDes.h"
#include "platform/desktop/Prompter.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "settings/LoginPhrase.h"
#include "session/MainWindowLogic.h"
#include "session/ProgramContext.h"
#include "ui/DialogPictures.h"
#include "ui/ListEditing.h"
#include "ui/frmLogin.h"
#include "ui/frmMain.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zk {

namespace {

// The flag of each chkPe box.
constexpr SettingsFlag kPeFlags[17] = {SettingsFlag::PEGroupElements,
                                       SettingsFlag::PEWithFieldZona,
                                       SettingsFlag::CustomFields,
                                       SettingsFlag::ThinLinesInSide,
                                       SettingsFlag::AddListOfReg,
                                       SettingsFlag::AccountFields,
                                       SettingsFlag::VarDataWithNewPage,
                                       SettingsFlag::PeSortSubHeads,
                                       SettingsFlag::ReduceFontSize,
                                       SettingsFlag::AutoType,
                                       SettingsFlag::AutoTitle,
                                       SettingsFlag::FontItalic,
                                       SettingsFlag::SpaceAfterComma,
                                       SettingsFlag::SpaceBeforeProc,
                                       SettingsFlag::SpaceBeforePlusMinus,
                                       SettingsFlag::SpaceAfterPlusMinus,
                                       SettingsFlag::LogoAdd};

// Caption and tooltip as UTF-8 literals; tr8 turns them into QString.
struct BoxText {
    const char* caption;
    const char* tip;
};
// Captions and tooltips of chkPe(0..16); 3, 11, 14 and 15 have no caption.
const BoxText kPeTexts[17] = {
    {"&Группировать элементы", "Приводить записи БПО к виду \"с троеточием\""},
    {"Гр&афа \"Зона\"", "Выводить перечень элементов с графой \"Зона\""},
    {"Графы &заказчика", "Показывать графы Заказчика при оформлении"},
    {"", "Тонкие горизонтальные линии внутри документа"},
    {"&Лист регистрации изменений (ЛР)", "Добавлять ЛР, когда количество листов в документе больше двух"},
    {"Графы &учета", "Показывать графы учета при оформлении"},
    {"Ра&здел \"Переменные данные для исполнений\" начинать с нового листа", ""},
    {"Со&ртировать подзаголовки", "Сортировать подзаголовки в порядке возрастания"},
    {"У&меньшать высоту шрифта длинных фамилий", "Фамилия свыше 14 символов заходит в графу \"Подп.\""},
    {"Автозамена &типа на \"тип для записи\" из БД",
     "При загрузке данных заменять тип на \"тип для записи\" из числа найденых в БД"},
    {"Автоподстановка &названия по типу из БД",
     "При загрузке данных пустые названия заменять на названия, соответствующие типу, из числа имеющихся в БД"},
    {"", "При офрмлении документов выполнять шрифт наклонным"},
    {"&C1,  C2",
     "Добавлять пробел после запятой в графе \"Поз. обозначение\" перечня элементов и в графе \"Примечание\" "
     "спецификации"},
    {"#  %", "Добавлять пробел перед знаком процента %"},
    {"", "Добавлять пробел перед знаком плюс-минус ±"},
    {"", "Добавлять пробел после знакка плюс-минус ±"},
    {"Вставлять логотип", ""},
};

// Shared by the "Лит." group, its three cells and its radio buttons.
const QString kLiteTip = QStringLiteral("Положение литеры в графе \"Лит.\"");

// The two picture toggles draw what they switch: thin lines inside a table, slanted type.
QIcon toggleIcon(bool italic)
{
    // A 24×24 transparent picture. The italic variant draws a letter in a slanted font; the other
    // draws a box with two inner lines at y 9 and 15.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (italic) {
        QFont f(QStringLiteral("ISOCPEUR"));
        f.setItalic(true);
        f.setPixelSize(18);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Ж"));
    } else {
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(3, 3, 18, 18);
        p.setPen(QPen(Qt::black, 1));
        for (int y : {9, 15})
            p.drawLine(4, y, 20, y);
    }
    return QIcon(pm);
}

// Decodes the UTF-8 literals used throughout this file.
QString tr8(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Builds "Все рисунки", then every pattern joined with ';', then each description followed by its
// patterns, with a NUL character after every part. Example with two kinds: "Все
// рисунки␀*.emf;*.wmf␀<desc1>␀*.emf␀<desc2>␀*.wmf␀".
QString LogoPictureFilter()
{
    const std::pair<const char*, const char*> kinds[] = {
        {"Расширенный метафайл Windows (*.emf)", "*.emf"},
        {"Метафайл Windows (*.wmf)", "*.wmf"},
        {"Формат JPEG (*.jpg;*.jpeg;*.jfif;*.jpe)", "*.jpg;*.jpeg;*.jfif;*.jpe"},
        {"Формат PNG (*.png)", "*.png"},
        {"Точечный рисунок Windows (BMP)", "*.bmp;*.dib;*.rle;*.bmz"},
        {"Формат GIF (*.gif;*.gfa)", "*.gif;*.gfa"},
        {"Сжатый расширенный метафайл Windows (*.emz)", "*.emz"},
        {"Сжатый метафайл Windows (*.wmz)", "*.wmz"},
        {"Сжатый Macintosh PICT (*.pcz)", "*.pcz"},
        {"Формат TIFF (*.tif;*.tiff)", "*.tif;*.tiff"},
        {"Формат CGM (*.cgm)", "*.cgm"},
        {"Формат EPC (*.epc)", "*.epc"},
        {"Формат Macintosh PICT  (*.pct;*.pict)", "*.pct;*.pict"},
        {"Формат WordPerfect Graphics (*.wpg)", "*.wpg"},
    };
    QStringList all;
    QString rest;
    for (const auto& [description, patterns] : kinds) {
        all << tr8(patterns);
        rest += tr8(description) + QChar(0) + tr8(patterns) + QChar(0);
    }
    return QStringLiteral("Все рисунки") + QChar(0) + all.join(u';') + QChar(0) + rest;
}

frmSettings::frmSettings(ProgramContext& ctx, const LoginPhrase& loginPhrase, frmMain* window, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ctx(ctx),
      m_loginPhrase(loginPhrase),
      m_window(window),
      m_logic(ctx.settings, ctx.store),
      m_lists(ctx.goPCADMSEDB.get())
{
    setWindowTitle(QStringLiteral("Настройки"));
    setModal(true);
    // The dialog object outlives a close, so the caller can reuse it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The logo button calls this function member, so the file dialog can be replaced by assigning
    // another function.
    chooseLogoFile = [this] {
        return OpenFileDialog(this, LogoPictureFilter(), m_ctx.AppDir(), QStringLiteral("Выбор логотипа"));
    };

    auto* outer = new QVBoxLayout(this);
    tsSetts = new QTabWidget(this);
    // The tabs are built before Open, because Open fills the controls they create.
    tsSetts->addTab(BuildGeneralPage(), QStringLiteral("&Общие"));
    tsSetts->addTab(BuildListsPage(), GlyphIcon(QStringLiteral("≡"), QColor(70, 110, 160)),
                    QStringLiteral("&Выпадающие списки"));
    tsSetts->addTab(BuildPePage(), GlyphIcon(QStringLiteral("ПЭ"), QColor(60, 130, 90)), QStringLiteral("&ПЭ"));
    tsSetts->addTab(BuildSpPage(), GlyphIcon(QStringLiteral("СП"), QColor(150, 100, 50)),
                    QStringLiteral("&Спецификация"));
    tsSetts->addTab(BuildReliabilityPage(), QStringLiteral("&Надежность"));
    outer->addWidget(tsSetts);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdExit = new QPushButton(QStringLiteral("Выход"), this);
    cmdApplay = new QPushButton(QStringLiteral("Прин&ять"), this);
    buttons->addStretch();
    for (QPushButton* b : {cmdOK, cmdExit, cmdApplay}) {
        // With auto-default off, Enter does not press any of the three buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // A click on "Выход" must not take the focus: an open failure-rate editor that loses it
    // stores its text, and "Выход" drops what is pending.
    cmdExit->setFocusPolicy(Qt::TabFocus);
    outer->addLayout(buttons);

    connect(cmdApplay, &QPushButton::clicked, this, [this] { Apply(); });
    // The dialog closes only when Apply succeeds; a refused attribute name keeps it open.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // The stored tab number is 1-based, while QTabWidget indexes are 0-based.
    connect(tsSetts, &QTabWidget::currentChanged, this,
            [this](int index) { SettingsDialogLogic::SaveTab(m_ctx.store, index + 1); });

    // Open runs last, after every control and connection exists.
    Open();
}

frmSettings::~frmSettings() = default;

// All 17 chkPe buttons are created here, including the five that BuildPePage later places on its
// own tab. Boxes 3 and 11 are checkable tool buttons with drawn icons.
QWidget* frmSettings::BuildGeneralPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 17; ++i) {
        QAbstractButton* b = nullptr;
        if (i == 3 || i == 11) {
            auto* t = new QToolButton;
            t->setCheckable(true);
            t->setIcon(toggleIcon(i == 11));
            t->setIconSize(QSize(20, 20));
            b = t;
        } else {
            b = new QCheckBox(tr8(kPeTexts[i].caption));
        }
        b->setToolTip(tr8(kPeTexts[i].tip));
        // toggled also fires when Open calls setChecked; FlagClicked returns early for that while
        // m_loading is set.
        connect(b, &QAbstractButton::toggled, this, [this, i](bool on) { FlagClicked(i, on); });
        chkPe[i] = b;
    }

    auto* fraForm = new QGroupBox(QStringLiteral("О&формление "));
    auto* form = new QVBoxLayout(fraForm);
    auto* spacing = new QHBoxLayout;
    lblPlusMinus = new QLabel;
    // Comma spacing first, then the two plus-minus boxes around lblPlusMinus, whose text shows the
    // resulting spacing, then the percent box.
    spacing->addWidget(chkPe[12]);
    spacing->addWidget(chkPe[14]);
    spacing->addWidget(lblPlusMinus);
    spacing->addWidget(chkPe[15]);
    spacing->addWidget(chkPe[13]);
    spacing->addStretch();
    spacing->addWidget(chkPe[3]);
    spacing->addWidget(chkPe[11]);
    form->addLayout(spacing);
    for (int i : {6, 2, 5, 4})
        form->addWidget(chkPe[i]);

    auto* fraAttrNames = new QGroupBox(QStringLiteral("Имена атрибутов "));
    auto* names = new QGridLayout(fraAttrNames);
    chkAttrNameDef = new QCheckBox(QStringLiteral("По у&молчанию"));
    names->addWidget(chkAttrNameDef, 0, 0, 1, 2);
    const char* labels[kAttrNameCount] = {"Н&азвание:", "П&одтип:", "Доб. ин&ф.:", "&Документ:", "П&римечание:"};
    for (int i = 0; i < kAttrNameCount; ++i) {
        lblFieldName[i] = new QLabel(tr8(labels[i]));
        txtAttrName[i] = new QLineEdit;
        txtAttrName[i]->setMinimumWidth(110);
        lblFieldName[i]->setBuddy(txtAttrName[i]);
        names->addWidget(lblFieldName[i], i + 1, 0);
        names->addWidget(txtAttrName[i], i + 1, 1);
        // textEdited fires only on typing, so ShowAttrNames filling the boxes records nothing.
        connect(txtAttrName[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            m_logic.SetAttrName(i, text);
            RefreshApplyState();
        });
        // setText here does not emit textEdited, so the trimmed text is only shown, not passed to
        // m_logic.
        connect(txtAttrName[i], &QLineEdit::editingFinished, this,
                [this, i] { txtAttrName[i]->setText(txtAttrName[i]->text().trimmed()); });
    }
    // clicked comes only from the user. Checking the box reloads the default names into the boxes;
    // either way the boxes are enabled or disabled to match.
    connect(chkAttrNameDef, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            m_logic.SetAttrNamesDefault();
            ShowAttrNames();
        }
        AttrNamesEnabled();
        RefreshApplyState();
    });

    auto* fraTitle = new QGroupBox(QStringLiteral("Основна&я надпись"));
    auto* title = new QGridLayout(fraTitle);
    title->addWidget(chkPe[8], 0, 0, 1, 3);
    title->addWidget(chkPe[16], 1, 0, 1, 2);
    imgLogo = new QLabel;
    imgLogo->setFrameShape(QFrame::Box);
    imgLogo->setFixedSize(64, 40);
    imgLogo->setScaledContents(true);
    title->addWidget(imgLogo, 1, 2, 2, 1);
    txtLogoPath = new QLineEdit;
    txtLogoPath->setToolTip(QStringLiteral("Путь к файлу логотипа"));
    cmdLogoPath = new QPushButton(QStringLiteral("..."));
    cmdLogoPath->setFixedWidth(28);
    cmdLogoPath->setAutoDefault(false);
    title->addWidget(txtLogoPath, 2, 0);
    title->addWidget(cmdLogoPath, 2, 1);
    auto* Label2 = new QLabel(QStringLiteral("Формат даты:"));
    cbDateFormat = new QComboBox;
    title->addWidget(Label2, 3, 0);
    title->addWidget(cbDateFormat, 4, 0);
    auto* fraPosOfLite = new QGroupBox(QStringLiteral("Л&ит."));
    fraPosOfLite->setToolTip(kLiteTip);
    auto* lite = new QHBoxLayout(fraPosOfLite);
    lite->setSpacing(0);
    // Each button sits in a cell of its own, so the buttons have no common parent to make
    // them exclusive: the group does, and a click on the chosen one leaves it chosen.
    auto* litePositions = new QButtonGroup(fraPosOfLite);
    litePositions->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        auto* cell = new QLabel;
        cell->setFrameShape(QFrame::Box);
        cell->setAutoFillBackground(true);
        cell->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
        cell->setToolTip(kLiteTip);
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(3, 1, 3, 1);
        optPosOfLite[i] = new QRadioButton;
        optPosOfLite[i]->setToolTip(kLiteTip);
        cellLayout->addWidget(optPosOfLite[i]);
        litePositions->addButton(optPosOfLite[i], i);
        lite->addWidget(cell);
        connect(optPosOfLite[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Switching buttons toggles two of them; only the one turned on records its index (0,
            // 1 or 2) as text.
            if (!on || m_loading)
                return;
            m_logic.SetText(SettingsText::PositionOfLite, QString::number(i));
            RefreshApplyState();
        });
    }
    title->addWidget(fraPosOfLite, 3, 1, 2, 2);
    connect(txtLogoPath, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The colour and preview follow the path even while loading; only the recording is
        // skipped.
        LogoPathCheck();
        if (m_loading)
            return;
        m_logic.SetText(SettingsText::LogoPath, text);
        RefreshApplyState();
    });
    connect(cmdLogoPath, &QPushButton::clicked, this, [this] {
        // Cancelling the file dialog keeps the path that was there.
        if (const QString path = chooseLogoFile ? chooseLogoFile() : QString(); !path.trimmed().isEmpty())
            txtLogoPath->setText(path.trimmed());
    });

    auto* Label1a = new QLabel(QStringLiteral("При обновлении атрибутов компонента:"));
    cboNaimToPnum = new QComboBox;
    cboNaimToPnum->addItems({QStringLiteral("Part Number не изменять"),
                             QStringLiteral("В Part Number заносить запись элемента"),
                             QStringLiteral("Part Number очищать")});
    auto* Label1b = new QLabel(QStringLiteral("Расположение главного окна программы при запуске:"));
    cboStartUpPos = new QComboBox;
    cboStartUpPos->addItems({QStringLiteral("По умолчанию (в центре экрана)"), QStringLiteral("Задана пользователем"),
                             QStringLiteral("Как при последнем закрытии окна")});
    // Both combos store their selected index as text through the same handler.
    for (auto [combo, text] : {std::pair(cboNaimToPnum, SettingsText::NaimToPartNumber),
                               std::pair(cboStartUpPos, SettingsText::FormPositionStartUp)}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, t = text](int index) {
            // An index below zero means the combo has no current item.
            if (m_loading || index < 0)
                return;
            m_logic.SetText(t, QString::number(index));
            RefreshApplyState();
        });
    }

    grid->addWidget(fraForm, 0, 0);
    grid->addWidget(fraAttrNames, 0, 1, 2, 1);
    grid->addWidget(fraTitle, 1, 0);
    grid->addWidget(Label1a, 2, 0, 1, 2);
    grid->addWidget(cboNaimToPnum, 3, 0, 1, 2);
    grid->addWidget(Label1b, 4, 0, 1, 2);
    grid->addWidget(cboStartUpPos, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
    return page;
}

// cboChar is filled in Open. Changing the kind or the attribute reloads the list text through
// ShowAttrList.
QWidget* frmSettings::BuildListsPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* lblGroup = new QLabel(QStringLiteral("В&ид элемента :"));
    cboChar = new QComboBox;
    lblGroup->setBuddy(cboChar);
    auto* lblAttrName = new QLabel(QStringLiteral("&Атрибут :"));
    lstAttrName = new QListWidget;
    lstAttrName->addItems(AttrListRowNames());
    lblAttrName->setBuddy(lstAttrName);
    auto* lblAttrList = new QLabel(QStringLiteral("В&ыпадающий список :"));
    txtAttrList = new QPlainTextEdit;
    txtAttrList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAttrList->setLineWrapMode(QPlainTextEdit::NoWrap);
    lblAttrList->setBuddy(txtAttrList);
    grid->addWidget(lblGroup, 0, 0);
    grid->addWidget(cboChar, 1, 0);
    grid->addWidget(lblAttrName, 2, 0);
    grid->addWidget(lstAttrName, 3, 0);
    grid->addWidget(lblAttrList, 0, 1);
    grid->addWidget(txtAttrList, 1, 1, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    connect(cboChar, &QComboBox::currentIndexChanged, this, [this] { ShowAttrList(); });
    connect(lstAttrName, &QListWidget::currentRowChanged, this, [this] { ShowAttrList(); });
    // The list alone decides "Прин&ять": its edit is Apply's work whatever else is pending,
    // and a list typed back to the stored one leaves Apply nothing of it to do, also over
    // other pending changes, which "&OK" still applies; "&OK" keeps its state.
    connect(txtAttrList, &QPlainTextEdit::textChanged, this,
            [this] { cmdApplay->setEnabled(m_lists.IsEdited(TypedPlainText(txtAttrList))); });
    return page;
}

// Reparents boxes created in BuildGeneralPage onto this tab, so it must run after that page is
// built.
QWidget* frmSettings::BuildPePage()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    for (int i : {0, 7, 1, 9, 10})
        box->addWidget(chkPe[i]);
    // Sorting of subheadings has no reader yet: the box is kept (its value follows the
    // grouping) but not shown.
    chkPe[7]->setVisible(false);
    box->addStretch();
    return page;
}

// Boxes made here record their flag only after loading and then refresh the button states.
QCheckBox* frmSettings::NewFlagBox(const QString& caption, SettingsFlag flag)
{
    auto* box = new QCheckBox(caption);
    connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
        if (m_loading)
            return;
        m_logic.SetFlag(flag, on);
        RefreshApplyState();
    });
    return box;
}

QWidget* frmSettings::BuildSpPage()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    chkSp0 = NewFlagBox(QStringLiteral("Вс&тавлять значение атрибута \"Примечание\" в спецификацию"),
                        SettingsFlag::NoteToSp);
    box->addWidget(chkSp0);
    box->addStretch();
    return page;
}

// Edit triggers are off, so a failure rate cell opens for editing only through
// StartFailureRateEdit, reached by F2 in eventFilter or by a click on the selected row.
QWidget* frmSettings::BuildReliabilityPage()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    chkRc = NewFlagBox(QStringLiteral("&Расчитывать надежность"), SettingsFlag::ReliabilityCalculate);
    auto* fraFr = new QGroupBox(QStringLiteral("&Интенсивность отказов элементов"));
    auto* frBox = new QVBoxLayout(fraFr);
    lvFr = new QTreeWidget;
    lvFr->setColumnCount(2);
    lvFr->setRootIsDecorated(false);
    lvFr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFr->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFr->header()->setSectionsClickable(true);
    lvFr->header()->setStretchLastSection(false);
    lvFr->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvFr->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lvFr->installEventFilter(this);
    // Besides F2, a click on the selected row starts the edit (the login may come first).
    EditOnClickOfSelectedRow(lvFr, [this](QTreeWidgetItem*) { StartFailureRateEdit(); });
    connect(lvFr->header(), &QHeaderView::sectionClicked, this, &frmSettings::SortFailureRates);
    // itemChanged also fires on programmatic text changes; FailureRateEdited ignores those while
    // m_fillingRates is set.
    connect(lvFr, &QTreeWidget::itemChanged, this, &frmSettings::FailureRateEdited);
    frBox->addWidget(lvFr);
    box->addWidget(chkRc);
    box->addWidget(fraFr, 1);
    return page;
}

void frmSettings::Open()
{
    m_loading = true;
    // Twips are converted to pixels for the dialog size.
    resize(TwipsToPixels(8000), TwipsToPixels(5560));

    // The lists page: the element kinds, the kind of the window's current component (a
    // kind without a row yet is offered too, and gets its row when its list is stored),
    // the attribute asked for.
    QStringList kinds = m_lists.Kinds();
    QString kind;
    if (m_window && m_window->lvComp && m_window->lvComp->currentItem())
        kind = clsRefDes::Char(m_window->lvComp->currentItem()->text(0));
    // Example: a current row whose kind has no entry yet gets that kind added. Any empty entry is
    // removed and the list is re-sorted.
    if (!kind.isEmpty() && !kinds.contains(kind)) {
        kinds.removeAll(QString());
        kinds << kind;
        kinds.sort();
    }
    cboChar->addItems(kinds);
    if (!kind.isEmpty())
        cboChar->setCurrentIndex(static_cast<int>(kinds.indexOf(kind)));
    // An out-of-range attribute index leaves no row selected in the attribute list.
    if (m_ctx.gnSettsAttrIndex >= 0 && m_ctx.gnSettsAttrIndex < lstAttrName->count())
        lstAttrName->setCurrentRow(m_ctx.gnSettsAttrIndex);
    else
        lstAttrName->setCurrentRow(-1);

    FillFailureRates();

    const ProgramSettings& vars = m_ctx.settings;
    cboStartUpPos->setCurrentIndex(vars.gsFormPositionStartUp.toInt());
    cboNaimToPnum->setCurrentIndex(vars.gsNaimToPartNumber.toInt());
    // Each setChecked runs FlagClicked, which updates captions and logo controls but records
    // nothing while loading.
    for (int i = 0; i < 17; ++i)
        chkPe[i]->setChecked(m_logic.Flag(kPeFlags[i]));
    chkPe[7]->setEnabled(m_logic.SortSubHeadsEnabled());
    UpdateSpacingCaptions();

    txtLogoPath->setText(vars.gsLogoPath);
    LogoPathCheck();
    UpdateLogoControls();

    cbDateFormat->addItem(QStringLiteral("ДД.ММ.ГГ"));
    cbDateFormat->setCurrentIndex(0);
    const int lite = vars.gsPositionOfLite.toInt();
    if (lite >= 0 && lite < 3)
        optPosOfLite[lite]->setChecked(true);

    chkSp0->setChecked(m_logic.Flag(SettingsFlag::NoteToSp));
    chkRc->setChecked(m_logic.Flag(SettingsFlag::ReliabilityCalculate));
    // The rate list is enabled from the stored setting, not from chkRc.
    lvFr->setEnabled(vars.gbReliabilityCalculate);
    lvFr->clearSelection();
    ShowAttrList();

    ShowAttrNames();
    chkAttrNameDef->setChecked(m_logic.AttrNamesAreDefault());
    AttrNamesEnabled();

    const int tab = SettingsDialogLogic::TabAtOpening(m_ctx.store, m_ctx.gnSettsAttrIndex);
    // The requested attribute index is used once; resetting it to -1 stops a later opening from
    // reusing it.
    m_ctx.gnSettsAttrIndex = -1;
    // When the tab is already current, currentChanged does not fire, so the tab is saved here
    // instead.
    if (tsSetts->currentIndex() == tab - 1)
        SettingsDialogLogic::SaveTab(m_ctx.store, tab);
    tsSetts->setCurrentIndex(tab - 1);

    m_loading = false;
    // Nothing is pending right after loading, yet "&OK" stays enabled so it can close the dialog.
    cmdApplay->setEnabled(false);
    cmdOK->setEnabled(true);
    if (parentWidget())
        move(parentWidget()->frameGeometry().center() - rect().center());
}

// Both buttons follow whether m_logic or the list text has anything pending. Nothing changes while
// loading.
void frmSettings::RefreshApplyState()
{
    if (m_loading)
        return;
    const bool pending = m_logic.AnyPending() || m_lists.IsEdited(TypedPlainText(txtAttrList));
    cmdApplay->setEnabled(pending);
    cmdOK->setEnabled(pending);
}

void frmSettings::FlagClicked(int index, bool on)
{
    // The spacing captions and logo controls update even during loading, so they match the loaded
    // state.
    if (index == 12 || index == 13 || index == 14 || index == 15)
        UpdateSpacingCaptions();
    if (index == 16)
        UpdateLogoControls();
    if (m_loading)
        return;
    m_logic.SetFlag(kPeFlags[index], on);
    // Grouping (box 0) controls whether subheading sorting (box 7) is enabled.
    if (index == 0) {
        chkPe[7]->setEnabled(on);
        if (!on && chkPe[7]->isChecked()) {
            // Box 7 is unchecked with its signals blocked, so FlagClicked does not run for it.
            const QSignalBlocker block(chkPe[7]);
            chkPe[7]->setChecked(false);
        }
    }
    RefreshApplyState();
}

void frmSettings::UpdateSpacingCaptions()
{
    // Each caption shows the spacing it selects. For example, box 14 on and box 15 off give "#
    // ±#".
    chkPe[12]->setText(chkPe[12]->isChecked() ? QStringLiteral("&C1,  C2") : QStringLiteral("&C1,C2"));
    chkPe[13]->setText(chkPe[13]->isChecked() ? QStringLiteral("#  %") : QStringLiteral("#%"));
    lblPlusMinus->setText((chkPe[14]->isChecked() ? QStringLiteral("#  ") : QStringLiteral("#")) + u'±'
                          + (chkPe[15]->isChecked() ? QStringLiteral("  #") : QStringLiteral("#")));
}

void frmSettings::UpdateLogoControls()
{
    const bool on = chkPe[16]->isChecked();
    txtLogoPath->setEnabled(on);
    cmdLogoPath->setEnabled(on);
    if (on)
        LogoPathCheck();
    else
        imgLogo->clear();
}

void frmSettings::LogoPathCheck()
{
    const QString path = txtLogoPath->text();
    // A path with no dot counts as missing even when the file exists; a missing path is shown in
    // red and clears the preview.
    const bool exists = path.contains(u'.') && QFileInfo(path).isFile();
    QPalette pal = txtLogoPath->palette();
    pal.setColor(QPalette::Text, exists ? QColor(0, 0, 0) : QColor(255, 0, 0));
    txtLogoPath->setPalette(pal);
    if (!exists) {
        imgLogo->clear();
        return;
    }
    // A file that is no picture leaves the preview as it was.
    if (QPixmap picture(path); !picture.isNull())
        imgLogo->setPixmap(picture);
}

void frmSettings::ShowAttrNames()
{
    // Shows m_logic's names, which may be the pending ones rather than the stored ones.
    for (int i = 0; i < kAttrNameCount; ++i)
        txtAttrName[i]->setText(m_logic.AttrName(i));
}

void frmSettings::AttrNamesEnabled()
{
    // Names are editable only while "По у&молчанию" is unchecked.
    const bool editable = !chkAttrNameDef->isChecked();
    for (int i = 0; i < kAttrNameCount; ++i) {
        txtAttrName[i]->setEnabled(editable);
        lblFieldName[i]->setEnabled(editable);
    }
}

// Maps the selected attribute row to its list column; row -1 is passed on when nothing is
// selected.
QString frmSettings::FieldByAttrName() const { return AttrListColumn(lstAttrName->currentRow()); }

void frmSettings::ShowAttrList()
{
    // m_lists is switched to the chosen kind and attribute before its stored text is read.
    m_lists.Show(cboChar->currentText(), FieldByAttrName());
    {
        // What was typed and not applied is dropped without a question.
        const QSignalBlocker block(txtAttrList);
        txtAttrList->setPlainText(m_lists.StoredText());
    }
    // A list that m_lists cannot edit is shown read-only.
    txtAttrList->setReadOnly(!m_lists.CanEdit());
    RefreshApplyState();
}

// Rereads the properties from the database when one is open and hands them to the main window,
// which rebuilds its card forms from them. The rows come from the window's model, or from the
// context's model when there is no window.
void frmSettings::FillFailureRates()
{
    if (m_ctx.goPCADMSEDB)
        m_properties = m_ctx.goPCADMSEDB->ArrayProperties();
    if (m_window)
        m_window->set_garrProperties(m_properties);
    const ModelContext* model = m_window ? &m_window->session().model() : m_ctx.model.get();
    // m_fillingRates makes FailureRateEdited ignore the itemChanged signals of the fill.
    m_fillingRates = true;
    lvFr->clear();
    if (model) {
        for (const FailureRateRow& r :
             FailureRateRows(model->garrComps, m_properties, BlankSettingsOf(m_ctx.settings))) {
            auto* item = new QTreeWidgetItem(lvFr, {r.name, r.rate});
            item->setData(0, Qt::UserRole, r.key);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            // Rates that are not known are shown in red.
            if (!r.known)
                item->setForeground(1, QColor(255, 0, 0));
        }
    }
    // The first header shows the number of rows.
    lvFr->setHeaderLabels(
        {QStringLiteral("Наименование (%1)").arg(lvFr->topLevelItemCount()), QStringLiteral("x 10^-8  1/ч")});
    lvFr->sortItems(0, Qt::AscendingOrder);
    // With the flag set to ascending, the first header click sorts descending.
    m_rateSortAscending = true;
    if (QTreeWidgetItem* first = lvFr->topLevelItem(0)) {
        lvFr->setCurrentItem(first);
        lvFr->scrollToItem(first);
    }
    m_fillingRates = false;
}

void frmSettings::SortFailureRates(int column)
{
    // Every click turns the direction, whichever column was clicked.
    m_rateSortAscending = !m_rateSortAscending;
    lvFr->sortItems(column, m_rateSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

bool frmSettings::StartFailureRateEdit()
{
    QTreeWidgetItem* item = lvFr->currentItem();
    // Editing needs an enabled list and a current row that is also selected.
    if (!lvFr->isEnabled() || !item || !item->isSelected())
        return false;
    if (FailureRateLoginNeeded(m_ctx.gbLoginPassed, m_ctx.gsNaimDB)) {
        // Without a phrase the administrator set up, the login would refuse every phrase
        // without a word: say why instead, and how the phrase is set.
        QString why;
        // An unusable phrase gets a warning explaining why, naming the program file, and the edit
        // does not start.
        if (!m_loginPhrase.IsUsable(&why)) {
            m_ctx.prompter.Message(LoginUnusableText(why, QCoreApplication::applicationFilePath()), MsgIcon::Warning,
                                   MsgButtons::Ok, windowTitle());
            return false;
        }
        // The login dialog is created once and reused on later edits.
        if (!m_login)
            m_login = new frmLogin(m_loginPhrase, m_ctx.gbLoginPassed, m_ctx.gsUserName, this);
        m_login->exec();
        // The edit starts only if the login set gbLoginPassed.
        if (!m_ctx.gbLoginPassed)
            return false;
    }
    lvFr->editItem(item, 1);
    return true;
}

void frmSettings::FailureRateEdited(QTreeWidgetItem* item, int column)
{
    // Only user edits of the rate column are handled.
    if (m_fillingRates || column != 1)
        return;
    const QString typed = item->text(1);
    const FailureRateEdit edit = StoreFailureRate(m_ctx.goPCADMSEDB.get(), item->data(0, Qt::UserRole).toString(),
                                                  typed, m_ctx.gsComputerName, m_ctx.gsUserName);
    m_fillingRates = true;
    // The shown text replaces what was typed, and is red when not stored. The change is made under
    // m_fillingRates, so it does not re-enter this handler.
    item->setText(1, edit.shown);
    item->setForeground(1, edit.stored ? palette().color(QPalette::WindowText) : QColor(255, 0, 0));
    m_fillingRates = false;
    // A refusal is reported after the row shows its final text.
    if (!edit.refusal.isEmpty())
        m_ctx.prompter.Message(edit.refusal, MsgIcon::Warning, MsgButtons::Ok, windowTitle());
    // After a stored rate, the properties are reread and passed on, so the main window's card
    // forms use the new value.
    if (edit.stored && m_ctx.goPCADMSEDB) {
        m_properties = m_ctx.goPCADMSEDB->ArrayProperties();
        if (m_window)
            m_window->set_garrProperties(m_properties);
    }
}

void frmSettings::reject()
{
    // The failure rate being typed is pending like any option: closing without OK drops it,
    // so its editor closes without giving its text to the row.
    if (QTreeWidgetItem* item = lvFr->currentItem())
        lvFr->closePersistentEditor(item, 1); // any editor of the cell, without committing
    QDialog::reject();
}

bool frmSettings::eventFilter(QObject* watched, QEvent* event)
{
    // F2 is handled on release and consumed; every other event goes to the base filter.
    if (watched == lvFr && event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        StartFailureRateEdit();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString frmSettings::WindowPlaceText() const
{
    // Without a main window, the stored target position text is used as it is.
    if (!m_window)
        return m_ctx.settings.gsFormPositionTarget;
    return FormPositionText(m_window->WindowPlace());
}

bool frmSettings::Apply()
{
    // A refused set of attribute names stops the whole apply and shows the first tab, where the
    // names are.
    const QString refusal = m_logic.AttrNamesRefusal();
    if (!refusal.isEmpty()) {
        m_ctx.prompter.Message(refusal, MsgIcon::Warning, MsgButtons::Ok, windowTitle());
        tsSetts->setCurrentIndex(0);
        return false;
    }
    // The list is saved before m_logic applies. The result flags then decide what else is
    // refreshed.
    m_lists.Save(TypedPlainText(txtAttrList), m_ctx.gsComputerName, m_ctx.gsUserName);
    const SettingsDialogLogic::ApplyResult result = m_logic.Apply(WindowPlaceText());
    if (result.attrNames) {
        ShowAttrNames();
        // The box is set only when it differs, and clicked does not fire from setChecked.
        if (chkAttrNameDef->isChecked() != m_logic.AttrNamesAreDefault())
            chkAttrNameDef->setChecked(m_logic.AttrNamesAreDefault());
        AttrNamesEnabled();
    }
    if (result.toleranceSpacing && m_window)
        m_window->ListViewCompRefresh();
    if (result.reliability)
        lvFr->setEnabled(m_ctx.settings.gbReliabilityCalculate);
    // Everything was applied, so both buttons go back to disabled.
    RefreshApplyState();
    return true;
}

} // namespace zk
