// The settings dialog offscreen: the Apply and OK states, the names refusal, the lists
// page, and the login that guards failure-rate edits.
#include "refdb/RefDbTestSupport.h"

#include "model/clsAttrComp.h"
#include "session/AttributeValueLists.h"
#include "settings/LoginPhrase.h"
#include "session/ProgramContext.h"
#include "ui/frmLogin.h"
#include "ui/frmSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include <unistd.h>

namespace zk {
namespace {

const QString kPhrase = QStringLiteral("верный пароль");

class SettingsDialog : public RefDbTest {
protected:
    void SetUp() override
    {
        RefDbTest::SetUp();
        Db(); // the database file in the program folder
        ctx = std::make_unique<ProgramContext>(prompter, SettingsStore::AtFile(tmp.path() + QStringLiteral("/zk.ini")),
                                               QStringLiteral("zk"), appDir);
        ctx->goPCADMSEDB = NewObject();
        ctx->gsNaimDB = QStringLiteral("BAZA.mdb");
        ctx->gsUserName = kUser;
        ctx->gsComputerName = kCmpu;
        ctx->model = std::make_shared<ModelContext>();
        auto c = std::make_unique<clsAttrComp>();
        c->set_aRefDes(QStringLiteral("R1"));
        c->set_aTitle(QStringLiteral("Резистор"));
        c->set_aValue(QStringLiteral("1 кОм"));
        ctx->model->garrComps.push_back(std::move(c));
        QString error;
        ASSERT_TRUE(LoginPhrase::WriteFile(phraseFile, kPhrase, error, 1000)) << error.toStdString();
    }

    std::unique_ptr<frmSettings> Open()
    {
        auto d = std::make_unique<frmSettings>(*ctx, phrase, nullptr, nullptr);
        d->show();
        return d;
    }

    QStringList StoredKeys() const
    {
        QSettings ini(tmp.path() + QStringLiteral("/zk.ini"), QSettings::IniFormat);
        ini.beginGroup(kSettingsSection);
        QStringList keys = ini.childKeys();
        keys.removeAll(WindowSettingKey::LastTabSettSelected);
        keys.sort();
        return keys;
    }

    static void TypeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    std::unique_ptr<ProgramContext> ctx;
    QString phraseFile = tmp.path() + QStringLiteral("/login.conf");
    LoginPhrase phrase{phraseFile, ::getuid()};
};

TEST_F(SettingsDialog, ApplyAndOkFollowWhatIsPending)
{
    auto d = Open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Настройки"));
    EXPECT_EQ(d->tsSetts->count(), 5);
    EXPECT_FALSE(d->cmdApplay->isEnabled());
    EXPECT_TRUE(d->cmdOK->isEnabled());
    d->chkPe[2]->click();
    EXPECT_TRUE(d->cmdApplay->isEnabled());
    d->chkPe[2]->click();
    EXPECT_FALSE(d->cmdApplay->isEnabled());
    EXPECT_FALSE(d->cmdOK->isEnabled());

    // The spacing captions follow their boxes.
    ASSERT_TRUE(d->chkPe[12]->text() == QStringLiteral("&C1,C2"));
    d->chkPe[12]->click();
    EXPECT_EQ(d->chkPe[12]->text(), QStringLiteral("&C1,  C2"));
    d->chkPe[15]->click();
    EXPECT_EQ(d->lblPlusMinus->text(), QStringLiteral("#  ±#"));

    d->cmdApplay->click();
    EXPECT_EQ(StoredKeys(), (QStringList{"SpaceAfterComma", "SpaceAfterPlusMinus"}));
    EXPECT_TRUE(ctx->settings.gbSpaceAfterComma);
    EXPECT_FALSE(d->cmdApplay->isEnabled());
}

TEST_F(SettingsDialog, UngroupingUnticksTheHiddenSortingBox)
{
    ctx->settings.gbPeSortSubHeads = true;
    auto d = Open();
    EXPECT_FALSE(d->chkPe[7]->isVisible());
    EXPECT_TRUE(d->chkPe[7]->isChecked());
    d->tsSetts->setCurrentIndex(2);
    d->chkPe[0]->click();
    EXPECT_FALSE(d->chkPe[7]->isChecked());
    EXPECT_FALSE(d->chkPe[7]->isEnabled());
    d->cmdOK->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(StoredKeys(), (QStringList{"PEGroupElements", "PeSortSubHeads"}));
    EXPECT_EQ(ctx->store.Get(kSettingsSection, QStringLiteral("PeSortSubHeads")), QStringLiteral("0"));
    // The tab is stored as soon as it is chosen.
    EXPECT_EQ(ctx->store.Get(kSettingsSection, WindowSettingKey::LastTabSettSelected), QStringLiteral("3"));
}

TEST_F(SettingsDialog, CollidingNamesAreRefusedAndTheDialogStaysOpen)
{
    auto d = Open();
    EXPECT_TRUE(d->chkAttrNameDef->isChecked());
    EXPECT_FALSE(d->txtAttrName[0]->isEnabled());
    d->chkAttrNameDef->click();
    ASSERT_TRUE(d->txtAttrName[0]->isEnabled());
    d->chkPe[9]->click();
    TypeInto(d->txtAttrName[1], QStringLiteral("Title"));
    d->cmdOK->click();
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.contains(QStringLiteral("\"Title\"")))
        << prompter.texts().join('\n').toStdString();
    EXPECT_EQ(StoredKeys(), QStringList());
    EXPECT_FALSE(ctx->settings.gbAutoType);

    // Corrected, the names are stored; back at the defaults the default box is ticked.
    TypeInto(d->txtAttrName[1], QStringLiteral("SType"));
    TypeInto(d->txtAttrName[4], QStringLiteral("Remark"));
    d->cmdApplay->click();
    EXPECT_EQ(ctx->settings.gsAttrNameNote, QStringLiteral("Remark"));
    EXPECT_FALSE(d->chkAttrNameDef->isChecked());
    d->chkAttrNameDef->click();
    EXPECT_EQ(d->txtAttrName[4]->text(), QStringLiteral("Note"));
    d->cmdApplay->click();
    EXPECT_TRUE(d->chkAttrNameDef->isChecked());
    EXPECT_EQ(ctx->settings.gsAttrNameNote, QStringLiteral("Note"));
}

// A name the design cannot keep as it is (cut at a NUL, a character outside its code page
// stored as "?", longer than the name field) would put the values typed under it under
// another name, lost at the next start: it is refused with words naming the character or the
// limit, and nothing is stored, the other changes neither. A name of exactly 100 characters
// is kept.
TEST_F(SettingsDialog, ANameTheDesignCannotKeepIsRefusedWithWordsAndNothingIsStored)
{
    const struct {
        const char* name;
        QString typed;
        QString words;
    } cases[] = {
        {"NUL", QStringLiteral("Ti") + QChar(0) + QStringLiteral("tle"),
         QStringLiteral("Нельзя сохранить имя атрибута «Ti␀tle»: проект обрывает текст на знаке «␀» (U+0000), — "
                        "конец текста был бы потерян.\r\nУберите знак «␀» (U+0000).")},
        {"outside the code page", QStringLiteral("No≤te"),
         QStringLiteral("Нельзя сохранить имя атрибута «No≤te»: в кодировке проекта (Windows-1251) нет знака «≤» "
                        "(U+2264), — проект хранит его знаком «?».\r\nУберите знак «≤».")},
        {"outside the BMP", QStringLiteral("No😀te"),
         QStringLiteral("Нельзя сохранить имя атрибута «No😀te»: в кодировке проекта (Windows-1251) нет знака «😀» "
                        "(U+1F600), — проект хранит его знаком «?».\r\nУберите знак «😀».")},
        {"line separator", QStringLiteral("Ad\u2028dit"),
         QStringLiteral("Нельзя сохранить имя атрибута «Ad\u2028dit»: в кодировке проекта (Windows-1251) нет знака "
                        "«\u2028» (U+2028), — проект хранит его знаком «?».\r\nУберите знак «\u2028».")},
        {"101 characters", QString(101, u'Z'),
         QStringLiteral("Нельзя сохранить имя атрибута «%1…»: проект хранит имя атрибута не длиннее 100 знаков, а в "
                        "нем 101, — конец текста был бы потерян.\r\nСократите имя.")
             .arg(QString(100, u'Z'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        auto d = Open();
        d->chkAttrNameDef->click();
        d->chkPe[9]->click();
        for (QPushButton* button : {d->cmdApplay, d->cmdOK}) {
            QLineEdit* box = d->txtAttrName[2];
            box->setFocus();
            box->selectAll();
            box->insert(c.typed); // as pasted: the test keyboard types ASCII only
            button->click();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(prompter.texts(), QStringList{c.words});
            prompter.clear();
        }
        EXPECT_EQ(StoredKeys(), QStringList());
        EXPECT_EQ(ctx->settings.gsAttrNameAddit, QStringLiteral("Addit"));
        EXPECT_FALSE(ctx->settings.gbAutoType);
    }

    auto d = Open();
    d->chkAttrNameDef->click();
    d->txtAttrName[2]->setFocus();
    d->txtAttrName[2]->selectAll();
    d->txtAttrName[2]->insert(QString(100, u'Z'));
    d->cmdApplay->click();
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(ctx->settings.gsAttrNameAddit, QString(100, u'Z'));
    EXPECT_EQ(ctx->store.Get(kSettingsSection, SettingsDialogLogic::AttrNameKey(2)), QString(100, u'Z'));
}

TEST_F(SettingsDialog, TheListsPageWritesTheEditedListOnly)
{
    clsPCADMSEDB& db = *ctx->goPCADMSEDB;
    for (const char* kind : {"C", "R"})
        db.RecordIsInsert(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), QString::fromLatin1(kind), kCmpu, kUser);
    db.AttrListUpdate(QStringLiteral("PCBCHARS"), QStringLiteral("R"), QStringLiteral("TIT"),
                      QStringLiteral("Резистор"), kCmpu, kUser);
    ctx->gnSettsAttrIndex = 0; // opened from the title box of the main window
    auto d = Open();
    EXPECT_EQ(d->tsSetts->currentIndex(), 1);
    EXPECT_EQ(ctx->gnSettsAttrIndex, -1);
    EXPECT_EQ(d->FieldByAttrName(), QStringLiteral("TIT"));
    d->cboChar->setCurrentText(QStringLiteral("R"));
    EXPECT_EQ(d->txtAttrList->toPlainText(), QStringLiteral("Резистор"));
    EXPECT_FALSE(d->cmdApplay->isEnabled());

    d->txtAttrList->setPlainText(QStringLiteral("Резистор\nРезистор \"чип\""));
    EXPECT_TRUE(d->cmdApplay->isEnabled());
    d->txtAttrList->setPlainText(QStringLiteral("Резистор"));
    EXPECT_FALSE(d->cmdApplay->isEnabled());
    // Choosing another attribute drops the edit.
    d->txtAttrList->setPlainText(QStringLiteral("Резистор 2"));
    d->lstAttrName->setCurrentRow(1);
    d->lstAttrName->setCurrentRow(0);
    EXPECT_EQ(d->txtAttrList->toPlainText(), QStringLiteral("Резистор"));

    d->txtAttrList->setPlainText(QStringLiteral("Резистор\nРезистор \"чип\""));
    d->cmdApplay->click();
    EXPECT_EQ(db.ByChar(QStringLiteral("TIT"), QStringLiteral("R")), QStringLiteral("Резистор\r\nРезистор \"чип\""));
    EXPECT_FALSE(d->cmdApplay->isEnabled());
    EXPECT_TRUE(prompter.shown().empty());
}

// Editing a list sets "Прин&ять" from the list alone: on while the list differs from the
// stored one, off when it is typed back, whatever else is pending; "&OK" keeps its state
// and applies what is pending.
TEST_F(SettingsDialog, AnEditedListAloneSetsApply)
{
    clsPCADMSEDB& db = *ctx->goPCADMSEDB;
    db.RecordIsInsert(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), QStringLiteral("R"), kCmpu, kUser);
    db.AttrListUpdate(QStringLiteral("PCBCHARS"), QStringLiteral("R"), QStringLiteral("TIT"),
                      QStringLiteral("Резистор"), kCmpu, kUser);
    ctx->gnSettsAttrIndex = 0;
    auto d = Open();
    d->cboChar->setCurrentText(QStringLiteral("R"));
    ASSERT_EQ(d->txtAttrList->toPlainText(), QStringLiteral("Резистор"));
    const struct {
        const char* step;
        std::function<void()> act;
        bool apply;
        bool ok;
    } steps[] = {
        {"opened", [] {}, false, true},
        {"list edited", [&] { d->txtAttrList->setPlainText(QStringLiteral("Резистор\nРезистор SMD")); }, true, true},
        {"list back", [&] { d->txtAttrList->setPlainText(QStringLiteral("Резистор")); }, false, true},
        {"box ticked", [&] { d->chkPe[12]->click(); }, true, true},
        {"box cleared", [&] { d->chkPe[12]->click(); }, false, false},
        {"list edited, OK off", [&] { d->txtAttrList->setPlainText(QStringLiteral("Резистор 2")); }, true, false},
        {"list back, OK off", [&] { d->txtAttrList->setPlainText(QStringLiteral("Резистор")); }, false, false},
        {"box ticked again", [&] { d->chkPe[12]->click(); }, true, true},
        {"list edited over it", [&] { d->txtAttrList->setPlainText(QStringLiteral("Резистор 3")); }, true, true},
        {"list back over it", [&] { d->txtAttrList->setPlainText(QStringLiteral("Резистор")); }, false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(d->cmdApplay->isEnabled(), s.apply);
        EXPECT_EQ(d->cmdOK->isEnabled(), s.ok);
    }
    d->cmdOK->click();
    EXPECT_EQ(StoredKeys(), QStringList{"SpaceAfterComma"});
    EXPECT_TRUE(ctx->settings.gbSpaceAfterComma);
    EXPECT_EQ(db.ByChar(QStringLiteral("TIT"), QStringLiteral("R")), QStringLiteral("Резистор"));
}

// A stored list of several lines is shown in a box that gives its lines back with LF: the
// choice alone leaves "Прин&ять" off, and OK writes nothing (the row stays byte for byte,
// audit columns included). A typed line is stored with CR LF between the lines.
TEST_F(SettingsDialog, AChosenListIsNoEdit_AndATypedOneIsStoredWithCrLf)
{
    clsPCADMSEDB& db = *ctx->goPCADMSEDB;
    const QString table = QStringLiteral("PCBCHARS");
    db.RecordIsInsert(table, QStringLiteral("CHR"), QStringLiteral("R"), kCmpu, kUser);
    db.AttrListUpdate(table, QStringLiteral("R"), QStringLiteral("VLU"), QStringLiteral("1 кОм\r\n10 кОм\r\n100 кОм"),
                      kCmpu, kUser);
    const QString row = QStringLiteral("SELECT hex(VLU) || '|' || quote(CMPU) || '|' || quote(USR) || '|' || "
                                       "quote(NOW) FROM PCBCHARS WHERE CHR = 'R'");
    const QVariantList before = Sql(row);
    // Another user at another computer opens the dialog.
    ctx->gsComputerName = QStringLiteral("PC2");
    ctx->gsUserName = QStringLiteral("петров");
    ctx->gnSettsAttrIndex = 2;
    {
        // The only kind is chosen at opening; OK is on, as always when the dialog opens.
        auto d = Open();
        ASSERT_EQ(d->cboChar->currentText(), QStringLiteral("R"));
        ASSERT_EQ(d->FieldByAttrName(), QStringLiteral("VLU"));
        ASSERT_EQ(d->txtAttrList->toPlainText(), QStringLiteral("1 кОм\n10 кОм\n100 кОм"));
        EXPECT_FALSE(d->cmdApplay->isEnabled());
        ASSERT_TRUE(d->cmdOK->isEnabled());
        d->cmdOK->click();
        EXPECT_EQ(Sql(row), before);
    }
    auto d = Open();
    d->lstAttrName->setCurrentRow(0);
    d->lstAttrName->setCurrentRow(2);
    EXPECT_FALSE(d->cmdApplay->isEnabled());
    EXPECT_EQ(Sql(row), before);
    d->txtAttrList->setFocus();
    d->txtAttrList->moveCursor(QTextCursor::End);
    QTest::keyClick(d->txtAttrList, Qt::Key_Return);
    d->txtAttrList->insertPlainText(QStringLiteral("1 МОм")); // as typed (keyClicks knows ASCII only)
    EXPECT_TRUE(d->cmdApplay->isEnabled());
    d->cmdApplay->click();
    EXPECT_EQ(Sql(QStringLiteral("SELECT VLU FROM PCBCHARS WHERE CHR = 'R'")),
              QVariantList{QStringLiteral("1 кОм\r\n10 кОм\r\n100 кОм\r\n1 МОм")});
    EXPECT_EQ(Sql(QStringLiteral("SELECT USR FROM PCBCHARS WHERE CHR = 'R'")), QVariantList{QStringLiteral("петров")});
    EXPECT_FALSE(d->cmdApplay->isEnabled());
    EXPECT_TRUE(prompter.shown().empty());
}

// A list is kept in the database as typed: a no-break space stays one, and a line separator
// (U+2028) stays a character of its line, which the database keeps as any other (the box that
// takes the value refuses it, as the design cannot keep it). Shown again, the list is no edit,
// and the drop-down offers its lines as typed.
TEST_F(SettingsDialog, AListKeepsANoBreakSpaceAndALineSeparatorAsTyped)
{
    clsPCADMSEDB& db = *ctx->goPCADMSEDB;
    db.RecordIsInsert(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), QStringLiteral("R"), kCmpu, kUser);
    ctx->gnSettsAttrIndex = 0;
    const QString lines[] = {QStringLiteral("Резистор\u00A0SMD"), QStringLiteral("Резистор\u2028чип")};
    {
        auto d = Open();
        d->cboChar->setCurrentText(QStringLiteral("R"));
        ASSERT_EQ(d->FieldByAttrName(), QStringLiteral("TIT"));
        d->txtAttrList->setFocus();
        d->txtAttrList->insertPlainText(lines[0] + u'\n' + lines[1]); // as pasted
        ASSERT_TRUE(d->cmdApplay->isEnabled());
        d->cmdApplay->click();
        EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    }
    EXPECT_EQ(db.ByChar(QStringLiteral("TIT"), QStringLiteral("R")), lines[0] + QStringLiteral("\r\n") + lines[1]);
    auto d = Open();
    d->cboChar->setCurrentText(QStringLiteral("R"));
    EXPECT_FALSE(d->cmdApplay->isEnabled());
    EXPECT_EQ(AttributeValueLists::Open(&db, QStringLiteral("TIT"), QStringLiteral("R"), QString()).values,
              QStringList(std::begin(lines), std::end(lines)));
}

TEST_F(SettingsDialog, TheLogoPathIsCheckedAndACancelledFileDialogKeepsIt)
{
    const QString logo = tmp.path() + QStringLiteral("/Logo.png");
    QPixmap picture(40, 20);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(logo));
    ctx->settings.gsLogoPath = logo;
    auto d = Open();
    EXPECT_EQ(d->txtLogoPath->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_FALSE(d->imgLogo->pixmap().isNull());

    // Cancelled: the path stays and nothing is pending.
    d->chooseLogoFile = [] { return QString(); };
    d->cmdLogoPath->click();
    EXPECT_EQ(d->txtLogoPath->text(), logo);
    EXPECT_FALSE(d->cmdApplay->isEnabled());

    // Another letter case is another (here missing) file: red, no preview, and a change.
    const QString other = tmp.path() + QStringLiteral("/logo.png");
    d->chooseLogoFile = [other] { return other; };
    d->cmdLogoPath->click();
    EXPECT_EQ(d->txtLogoPath->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(d->imgLogo->pixmap().isNull());
    EXPECT_TRUE(d->cmdApplay->isEnabled());

    // Without the logo the path cannot be edited.
    d->chkPe[16]->click();
    EXPECT_FALSE(d->txtLogoPath->isEnabled());
    EXPECT_FALSE(d->cmdLogoPath->isEnabled());
    d->cmdApplay->click();
    EXPECT_EQ(StoredKeys(), (QStringList{"LogoAdd", "LogoPath"}));
    EXPECT_EQ(ctx->settings.gsLogoPath, other);
}

// The three litera positions are one choice. From each stored position, clicked in every
// order of three clicks: after each click exactly the clicked button is on (a click on the
// chosen one keeps it), "Прин&ять" is offered exactly when it differs from the stored one,
// and OK stores the position shown.
TEST_F(SettingsDialog, TheLiteraPositionIsOneChoice_AndOkStoresTheOneShown)
{
    const QString key = QStringLiteral("PositionOfLite");
    const auto click = [](QRadioButton* button) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        const QRect mark = button->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, button);
        QTest::mouseClick(button, Qt::LeftButton, {}, mark.center());
    };
    for (int stored = 0; stored < 3; ++stored) {
        for (int order = 0; order < 27; ++order) {
            const int clicks[3] = {order % 3, order / 3 % 3, order / 9};
            SCOPED_TRACE(QStringLiteral("stored %1, clicks %2 %3 %4")
                             .arg(stored)
                             .arg(clicks[0])
                             .arg(clicks[1])
                             .arg(clicks[2])
                             .toStdString());
            ctx->store.Save(kSettingsSection, key, QString::number(stored));
            ctx->settings.gsPositionOfLite = QString::number(stored);
            auto d = Open();
            const auto shown = [&] {
                QList<int> on;
                for (int i = 0; i < 3; ++i)
                    if (d->optPosOfLite[i]->isChecked())
                        on << i;
                return on;
            };
            ASSERT_EQ(shown(), QList<int>{stored});
            for (const int i : clicks) {
                click(d->optPosOfLite[i]);
                ASSERT_EQ(shown(), QList<int>{i});
                EXPECT_EQ(d->cmdApplay->isEnabled(), i != stored);
            }
            d->cmdOK->click();
            EXPECT_EQ(ctx->store.Get(kSettingsSection, key), QString::number(clicks[2]));
            EXPECT_EQ(ctx->settings.gsPositionOfLite, QString::number(clicks[2]));
        }
    }
}

TEST_F(SettingsDialog, TheFailureRateListCountsItsRowsAndEveryHeaderClickTurnsTheOrder)
{
    auto c = std::make_unique<clsAttrComp>();
    c->set_aRefDes(QStringLiteral("C1"));
    c->set_aTitle(QStringLiteral("Конденсатор"));
    c->set_aValue(QStringLiteral("1 мкФ"));
    ctx->model->garrComps.push_back(std::move(c));
    ctx->goPCADMSEDB->FailureRateUpdate(QStringLiteral("Резистор 1 кОм"), QStringLiteral("5,0000"), kCmpu, kUser);
    auto d = Open();
    EXPECT_EQ(d->lvFr->headerItem()->text(0), QStringLiteral("Наименование (2)"));
    EXPECT_EQ(d->lvFr->headerItem()->text(1), QStringLiteral("x 10^-8  1/ч"));
    auto order = [&] { return d->lvFr->topLevelItem(0)->text(0) + u'|' + d->lvFr->topLevelItem(1)->text(0); };
    EXPECT_EQ(order(), QStringLiteral("Конденсатор 1 мкФ|Резистор 1 кОм"));
    EXPECT_EQ(d->lvFr->topLevelItem(1)->text(1), QStringLiteral("5,0000"));
    EXPECT_EQ(d->lvFr->topLevelItem(0)->text(1), QStringLiteral("?"));
    emit d->lvFr->header()->sectionClicked(0);
    EXPECT_EQ(order(), QStringLiteral("Резистор 1 кОм|Конденсатор 1 мкФ"));
    emit d->lvFr->header()->sectionClicked(1); // ascending by rate: "5,0000" before "?"
    EXPECT_EQ(order(), QStringLiteral("Резистор 1 кОм|Конденсатор 1 мкФ"));
    emit d->lvFr->header()->sectionClicked(1);
    EXPECT_EQ(order(), QStringLiteral("Конденсатор 1 мкФ|Резистор 1 кОм"));
}

// Answers the login dialog while it runs modally: each step types a phrase and presses OK
// (or Cancel for an empty step), and records whether the dialog was still shown after it.
struct LoginAnswers {
    QStringList steps;
    QList<bool> shownAfter;
    int asked = 0;
    QTimer timer; // dies with the answers, so nothing fires after the test

    explicit LoginAnswers(QStringList s = {}) : steps(std::move(s))
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] { Answer(); });
    }
    void Arm() { timer.start(); }

    void Answer()
    {
        auto* login = qobject_cast<frmLogin*>(QApplication::activeModalWidget());
        if (!login)
            return; // not shown (yet)
        timer.stop();
        ++asked;
        for (const QString& step : steps) {
            if (step.isNull()) {
                login->cmdCancel->click();
            } else {
                login->txtPassword->setText(step);
                login->cmdOK->click();
            }
            shownAfter << login->isVisible();
            if (!login->isVisible())
                return;
        }
        login->close();
    }
};

TEST_F(SettingsDialog, FailureRatesOfTheStockDatabaseNeedTheLoginOncePerRun)
{
    ctx->gsNaimDB = QStringLiteral("database.mdb");
    ctx->settings.gbReliabilityCalculate = true;
    auto d = Open();
    ASSERT_EQ(d->lvFr->topLevelItemCount(), 1);
    QTreeWidgetItem* row = d->lvFr->topLevelItem(0);
    EXPECT_EQ(row->text(1), QStringLiteral("?"));
    d->lvFr->setCurrentItem(row);

    // Closed by its close box: no edit.
    LoginAnswers closeBox;
    closeBox.Arm();
    EXPECT_FALSE(d->StartFailureRateEdit());
    EXPECT_EQ(closeBox.asked, 1);
    EXPECT_FALSE(ctx->gbLoginPassed);

    // A wrong phrase keeps the dialog open without a message; the right one passes.
    LoginAnswers answers({QStringLiteral("неверный"), kPhrase.toUpper(), kPhrase});
    answers.Arm();
    EXPECT_TRUE(d->StartFailureRateEdit());
    EXPECT_EQ(answers.shownAfter, (QList<bool>{true, true, false}));
    EXPECT_TRUE(ctx->gbLoginPassed);
    EXPECT_TRUE(prompter.shown().empty());
    // The phrase is not kept in the hidden dialog.
    EXPECT_TRUE(d->login()->txtPassword->text().isEmpty());
    EXPECT_EQ(d->login()->txtUserName->text(), kUser);
    EXPECT_EQ(d->login()->txtPassword->echoMode(), QLineEdit::Password);

    // The edit ends with Enter: stored and shown as stored.
    auto commit = [&](const QString& typed) {
        auto* editor = d->lvFr->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
    };
    commit(QStringLiteral("-"));
    EXPECT_EQ(row->text(1), QStringLiteral("—"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT FR FROM PCBFRS")), QVariantList{"—"});
    ASSERT_TRUE(d->StartFailureRateEdit());
    commit(QStringLiteral("0"));
    EXPECT_EQ(row->text(1), QStringLiteral("0"));
    EXPECT_EQ(row->foreground(1).color(), QColor(255, 0, 0));
    EXPECT_EQ(Sql(QStringLiteral("SELECT FR FROM PCBFRS")), QVariantList{"—"});

    // Asked no more in this run.
    LoginAnswers again;
    again.Arm();
    EXPECT_TRUE(d->StartFailureRateEdit());
    QApplication::processEvents();
    EXPECT_EQ(again.asked, 0);
}

// A rate typed into the grid with either decimal mark is stored in one form under the C and
// the Russian locale alike; one that is refused stays red and says why in a message box.
TEST_F(SettingsDialog, TypedRatesTakeEitherMarkUnderAnyLocale_AndARefusedOneSaysWhy)
{
    ctx->settings.gbReliabilityCalculate = true;
    auto d = Open();
    ASSERT_EQ(d->lvFr->topLevelItemCount(), 1);
    QTreeWidgetItem* row = d->lvFr->topLevelItem(0);
    d->lvFr->setCurrentItem(row);
    auto type = [&](const char* typed) {
        ASSERT_TRUE(d->StartFailureRateEdit());
        auto* editor = d->lvFr->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
    };
    struct Case {
        const char* typed;
        const char* stored; // in the database afterwards
        const char* shown;
        const char* why; // the message's reason, empty when stored
    };
    const Case cases[] = {{"1,5", "1,5000", "1,5000", ""},
                          {"2.5", "2,5000", "2,5000", ""},
                          {"~0,2", "~0,2000", "~0,2000", ""},
                          {"-", "—", "—", ""},
                          {"abc", "—", "abc", "это не число"},
                          {"0", "—", "0", "число должно быть больше нуля"},
                          {"-3", "—", "-3", "число должно быть больше нуля"},
                          {"99999999999999999999999", "—", "99999999999999999999999",
                           "число должно быть меньше 100 000 000 000 (большее не хранится точно)"},
                          {"0,00004", "—", "0,00004",
                           "число должно быть не меньше 0,0001 (хранятся четыре знака после запятой, меньшее "
                           "хранится как ноль)"},
                          {"0,0001", "0,0001", "0,0001", ""}};
    const QLocale before;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " '" + c.typed + "'");
            prompter.clear();
            type(c.typed);
            EXPECT_EQ(row->text(1), QString::fromUtf8(c.shown));
            EXPECT_EQ(Sql(QStringLiteral("SELECT FR FROM PCBFRS")), QVariantList{QString::fromUtf8(c.stored)});
            const bool refused = *c.why != 0;
            EXPECT_EQ(row->foreground(1).color() == QColor(255, 0, 0), refused);
            if (!refused) {
                EXPECT_TRUE(prompter.shown().empty());
                continue;
            }
            ASSERT_EQ(prompter.shown().size(), 1u);
            EXPECT_TRUE(
                prompter.shown()[0].text.startsWith(QStringLiteral("Интенсивность отказов «%1» не принята: %2.")
                                                        .arg(QString::fromUtf8(c.typed), QString::fromUtf8(c.why))))
                << prompter.shown()[0].text.toStdString();
            EXPECT_TRUE(
                prompter.shown()[0].text.contains(QStringLiteral("«~» перед числом для приближенного значения")));
            EXPECT_EQ(prompter.shown()[0].title, d->windowTitle());
        }
    }
    QLocale::setDefault(before);
}

// A failure rate typed and not confirmed (the editor still open) is pending: "Выход" and
// the close box drop it, nothing reaches the database; OK takes it.
TEST_F(SettingsDialog, AnOpenFailureRateEditIsDroppedOnExit_AndTakenByOk)
{
    ctx->settings.gbReliabilityCalculate = true;
    const QString rates = QStringLiteral("SELECT count(*) FROM PCBFRS");
    auto typeWithoutEnter = [&](frmSettings& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.tsSetts->setCurrentIndex(4);
        d.lvFr->setCurrentItem(d.lvFr->topLevelItem(0));
        ASSERT_TRUE(d.StartFailureRateEdit());
        auto* editor = d.lvFr->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("5"));
        ASSERT_TRUE(editor->hasFocus());
    };
    for (const char* way : {"Выход", "close box"}) {
        SCOPED_TRACE(way);
        auto d = Open();
        typeWithoutEnter(*d);
        if (QString::fromUtf8(way) == QStringLiteral("Выход"))
            QTest::mouseClick(d->cmdExit, Qt::LeftButton);
        else
            d->close();
        QApplication::processEvents();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(Sql(rates), QVariantList{0});
        d.reset();
        QApplication::processEvents();
        EXPECT_EQ(Sql(rates), QVariantList{0});
    }
    auto d = Open();
    typeWithoutEnter(*d);
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Sql(QStringLiteral("SELECT FR FROM PCBFRS")), QVariantList{QStringLiteral("5,0000")});
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(SettingsDialog, CancelRefusesTheEdit_AndOtherDatabasesAskNothing)
{
    ctx->settings.gbReliabilityCalculate = true;
    ctx->gsNaimDB = QStringLiteral("DATABASE.mdb");
    {
        auto d = Open();
        d->lvFr->setCurrentItem(d->lvFr->topLevelItem(0));
        LoginAnswers cancel({QString()});
        cancel.Arm();
        EXPECT_FALSE(d->StartFailureRateEdit());
        EXPECT_EQ(cancel.asked, 1);
        EXPECT_FALSE(ctx->gbLoginPassed);
    }
    // No phrase set up: no login that would refuse every phrase, but why and what to do.
    {
        QFile::remove(phraseFile);
        auto d = Open();
        d->lvFr->setCurrentItem(d->lvFr->topLevelItem(0));
        LoginAnswers none;
        none.Arm();
        EXPECT_FALSE(d->StartFailureRateEdit());
        QApplication::processEvents();
        EXPECT_EQ(none.asked, 0);
        ASSERT_EQ(prompter.shown().size(), 1u);
        EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
        const QString text = prompter.shown()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Интенсивности отказов в базе DATABASE.mdb изменять нельзя: "
                                                   "пароль входа не настроен (нет файла ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(phraseFile));
        EXPECT_TRUE(text.contains(QStringLiteral("--set-login-phrase")));
        EXPECT_FALSE(ctx->gbLoginPassed);
    }
    ctx->gsNaimDB = QStringLiteral("BAZA.mdb");
    auto d = Open();
    d->lvFr->setCurrentItem(d->lvFr->topLevelItem(0));
    LoginAnswers none;
    none.Arm();
    EXPECT_TRUE(d->StartFailureRateEdit());
    QApplication::processEvents();
    EXPECT_EQ(none.asked, 0);
    // A click on the selected row starts the edit too.
    QTest::keyClick(d->lvFr->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(d->lvFr->viewport()->findChild<QLineEdit*>(), nullptr);
    d->lvFr->topLevelItem(0)->setSelected(true);
    QTest::mouseClick(d->lvFr->viewport(), Qt::LeftButton, {},
                      d->lvFr->visualItemRect(d->lvFr->topLevelItem(0)).center());
    EXPECT_NE(d->lvFr->viewport()->findChild<QLineEdit*>(), nullptr);

    // With the calculation off the list takes no edit at all.
    ctx->settings.gbReliabilityCalculate = false;
    auto off = Open();
    off->lvFr->setCurrentItem(off->lvFr->topLevelItem(0));
    EXPECT_FALSE(off->lvFr->isEnabled());
    EXPECT_FALSE(off->StartFailureRateEdit());
}

} // namespace
} // namespace zk
