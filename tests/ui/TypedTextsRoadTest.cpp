// Texts typed into the boxes that write into the example design, offscreen: one the design
// would give back otherwise (cut at a NUL, read back empty, a character outside its code page,
// an escape of its own, a "<" read as a variant tag, a line longer than its attribute, more
// note lines than it numbers), or a variant code with a control character no document prints,
// is refused by every box with words naming what it cannot keep, and the design file, written
// back and saved, keeps every byte; one with blanks at its ends is written without failure
// words, a "<" the tags' rule does not read comes back as typed, a text read back is offered
// by its box's drop-down as typed, and a text the write-back refuses stays the component's
// change.
#include "ExampleWindow.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "support/FileBytes.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

class SavedExample;

// One box, a text the design would give back otherwise, and how the user types it into the
// box and confirms it.
struct TypedBox {
    const char* name;
    const char* what; // what the refusal calls the text
    QString typed;
    const char* why; // what the refusal says of the text, after quoting it
    std::function<void(SavedExample&, const QString& typed)> type;
    QString shown{}; // how the refusal quotes the text, when not as typed
};
void PrintTo(const TypedBox& b, std::ostream* os) { *os << b.name; }

// The example program with its first design written back and saved once: the editor writes
// the file in its own layout, and the design as saved without an edit is what a later save
// is compared with.
class SavedExample : public ExampleWindow {
public:
    SavedExample() : ExampleWindow(QStringLiteral("zk-typed-texts-")) {}
    void Open()
    {
        OpenWindow();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        WriteBackAndSave();
        original = FileBytes(file());
        ASSERT_FALSE(original.isEmpty());
        program.prompter.clear();
    }
    QString file() const { return program.dir.filePath(QStringLiteral("power-module.sch.json")); }
    // "Выгрузить", the summary confirmed and "Сохранить файл?" answered "Да".
    void WriteBackAndSave()
    {
        program.prompter.Answer(MsgAnswer::Ok);
        program.prompter.Answer(MsgAnswer::Yes);
        main->mnuFileUnload_Click();
    }
    // The component's box typed into and Enter pressed.
    void TypeIntoAttributeBox(AttrBox b, const QString& typed, const QString& refDes = QStringLiteral("C1"))
    {
        ClickRow(refDes);
        QLineEdit* box = attr->box(b);
        ASSERT_TRUE(box->isEnabled());
        box->setFocus();
        box->selectAll();
        box->insert(typed); // as typed: the test keyboard knows no Cyrillic letters
        QTest::keyClick(box, Qt::Key_Return);
    }
    // "По исполнениям", the variant's entry, "Изделие > Шифр (код)" and the code typed.
    void TypeCode(const QString& number, const QString& typed)
    {
        ChooseVariant(number);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        QAction* code = nullptr;
        for (QAction* a : main->mnuProd->actions())
            if (a->text() == QStringLiteral("&Шифр (код)"))
                code = a;
        ASSERT_NE(code, nullptr);
        program.prompter.AnswerInput(typed);
        code->trigger();
    }
    // "По исполнениям", its editing box and the variant's entry: the boxes edit that variant.
    void ChooseVariant(const QString& number)
    {
        if (!main->mnuViewVars->isChecked())
            main->mnuViewVars->trigger();
        if (!vars->editingBox()->isChecked())
            vars->editingBox()->click();
        ClickEntry(number);
        ASSERT_EQ(main->panels().CurrentVarNumber().first, number);
    }
    // "Разраб." of the title block edited in place.
    void TypeIntoDesigner(const QString& typed) { stamp->lvStamp->topLevelItem(4)->setText(1, typed); }

    QByteArray original;
};

class UnkeptTexts : public testing::TestWithParam<TypedBox>, public SavedExample {
protected:
    void SetUp() override { Open(); }
};

// The refusals among the boxes shown since the fixture was set up.
QStringList Refusals(const ScriptedPrompter& prompter)
{
    QStringList found;
    for (const auto& s : prompter.shown())
        if (!s.isInput && s.text.startsWith(QStringLiteral("Нельзя сохранить")))
            found << s.text;
    return found;
}

TEST_P(UnkeptTexts, AreRefusedWithWordsAndTheDesignFileKeepsEveryByte)
{
    const TypedBox& b = GetParam();
    const QString& typed = b.typed;
    GetParam().type(*this, typed);
    ASSERT_FALSE(HasFatalFailure());
    QApplication::processEvents();
    WriteBackAndSave();
    const QStringList refusals = Refusals(program.prompter);
    ASSERT_EQ(refusals.size(), 1) << program.prompter.texts().join(u'\n').toStdString();
    // A long text is quoted by its beginning.
    const QString quoted = !b.shown.isEmpty() ? b.shown : typed.size() <= 100 ? typed : typed.left(100) + u'…';
    EXPECT_TRUE(refusals[0].startsWith(QStringLiteral("Нельзя сохранить %1 «%2»: %3")
                                           .arg(QString::fromUtf8(b.what), quoted, QString::fromUtf8(b.why))))
        << refusals[0].toStdString();
    EXPECT_EQ(FileBytes(file()), original);
}

using U = SavedExample;
const char* const kBraces = "проект не хранит текст, в котором за знаком «{» следует знак «}», — такой текст читается "
                            "из проекта пустым.";
const char* const kSquared =
    "в кодировке проекта (Windows-1251) нет знака «²» (U+00B2), — проект хранит его знаком «?».";
const char* const kYa = "проект хранит букву «я» как «[ya]» и читает «[ya]» из проекта как «я».";
const char* const kTag = "проект читает знак «<» в таком тексте как начало метки исполнения, — текст читается из "
                         "проекта не таким, как набран.";
const char* const kLong = "проект хранит такой текст в одном атрибуте не длиннее 255 знаков (буква «я» занимает "
                          "четыре), а в нем 1000, — конец текста был бы потерян.";
const char* const kCut = "проект обрывает текст на знаке «␀» (U+0000), — конец текста был бы потерян.";

void TypeIntoCard(U& u, const QString& t)
{
    // R1's first card value in the schematic, typed into the grid's editor.
    u.ClickRow(QStringLiteral("R1"));
    ASSERT_GT(u.cards->grid()->rowCount(), 0);
    u.cards->grid()->setCurrentCell(0, 2);
    u.cards->PropEdit(QString());
    ASSERT_FALSE(u.cards->editor()->isHidden());
    u.cards->editor()->setText(t);
    u.cards->EditKey(Qt::Key_Return);
}
// "По исполнениям", 00, "Изделие > Шифр (код)".
void TypeCode00(U& u, const QString& t) { u.TypeCode(QStringLiteral("00"), t); }
// The document's notes: the box has no step that confirms a line, the write-back refuses.
void TypeNotesLine(U& u, const QString& t) { u.main->txtNotes->setPlainText(QStringLiteral("1. Первая\n") + t); }
void TypeNote(U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::Note, t); }
// "По исполнениям", 00, and the note typed for that variant alone.
void TypeNote00(U& u, const QString& t)
{
    u.ChooseVariant(QStringLiteral("00"));
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    u.TypeIntoAttributeBox(AttrBox::Note, t);
}
void TypeDesigner(U& u, const QString& t) { u.TypeIntoDesigner(t); }

const QString kSquaredText = QStringLiteral("мм² Ω ≤ ×");
// "a", a NUL pasted, "b", and how the refusal shows it.
const QString kNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
const QString kNulShown = QStringLiteral("a␀b");
const TypedBox kBoxes[] = {
    {"Title", "название", "{x}", kBraces, [](U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::Title, t); }},
    {"RecordType", "тип для записи", "{x}", kBraces,
     [](U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::Type1, t); }},
    {"Subtype", "подтип", "{x}", kBraces, [](U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::SType, t); }},
    {"Value", "номинал", "{x}", kBraces, [](U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::Value, t); }},
    {"Additional", "дополнительную информацию", "{x}", kBraces,
     [](U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::Addit, t); }},
    {"Document", "документ", "{x}", kBraces, [](U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::Docum, t); }},
    {"Note", "примечание", "{x}", kBraces, TypeNote},
    {"TitleBlock", "значение поля «Разраб.»", "{x}", kBraces, TypeDesigner},
    {"CardValue", "значение параметра", "{x}", kBraces, TypeIntoCard},
    {"VariantCode", "шифр (код)", QStringLiteral("АБВГ.468332.015 {изм. 2}"), kBraces, TypeCode00},
    {"DocumentNotes", "строку примечаний", QStringLiteral("3. {см. схему}"), kBraces, TypeNotesLine},
    // Characters the editor's code page lacks.
    {"NoteOutsideCodePage", "примечание", kSquaredText, kSquared, TypeNote},
    {"VariantCodeOutsideCodePage", "шифр (код)", kSquaredText, kSquared, TypeCode00},
    {"TitleBlockOutsideCodePage", "значение поля «Разраб.»", kSquaredText, kSquared, TypeDesigner},
    {"DocumentNotesOutsideCodePage", "строку примечаний", kSquaredText, kSquared, TypeNotesLine},
    // A line separator is a character of its line, not the end of one.
    {"DocumentNotesLineSeparator", "строку примечаний", QStringLiteral("3. См.\u2028схему"),
     "в кодировке проекта (Windows-1251) нет знака «\u2028» (U+2028), — проект хранит его знаком «?».", TypeNotesLine},
    {"CardValueOutsideCodePage", "значение параметра", QStringLiteral("эмодзи 😀"),
     "в кодировке проекта (Windows-1251) нет знака «😀» (U+1F600)", TypeIntoCard},
    // The store's own escape of "я".
    {"NoteEscape", "примечание", QStringLiteral("[ya] <YA>"), kYa, TypeNote},
    {"VariantCodeEscape", "шифр (код)", QStringLiteral("АБВГ.468332.015 [ya]"), kYa, TypeCode00},
    {"DocumentNotesEscape", "строку примечаний", QStringLiteral("3. [ya] <YA>"), kYa, TypeNotesLine},
    // A "<" the variant tags' rule reads: C1's title or note would name variant 01 alone, and
    // R1's card value would hold tags no variant number fits.
    {"TitleTag", "название", QStringLiteral("<01>x</01>"), kTag,
     [](U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::Title, t); }},
    {"NoteTag", "примечание", QStringLiteral("x</y>"), kTag, TypeNote},
    {"CardValueTag", "значение параметра", QStringLiteral("</00><12a>x</12a><00>"), kTag, TypeIntoCard},
    // A NUL, at which the editor link's fields end.
    {"TitleNul", "название", kNul, kCut, [](U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::Title, t); },
     kNulShown},
    {"ValueNul", "номинал", kNul, kCut, [](U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::Value, t); },
     kNulShown},
    {"AdditionalNul", "дополнительную информацию", kNul, kCut,
     [](U& u, const QString& t) { u.TypeIntoAttributeBox(AttrBox::Addit, t); }, kNulShown},
    {"NoteNul", "примечание", kNul, kCut, TypeNote, kNulShown},
    {"VariantNoteNul", "примечание", kNul, kCut, TypeNote00, kNulShown},
    {"TitleBlockNul", "значение поля «Разраб.»", kNul, kCut, TypeDesigner, kNulShown},
    {"CardValueNul", "значение параметра", kNul, kCut, TypeIntoCard, kNulShown},
    {"VariantCodeNul", "шифр (код)", QStringLiteral("АБВГ.468332.015 ") + kNul, kCut, TypeCode00,
     QStringLiteral("АБВГ.468332.015 ") + kNulShown},
    {"DocumentNotesNul", "строку примечаний", QStringLiteral("2. ") + kNul, kCut, TypeNotesLine,
     QStringLiteral("2. ") + kNulShown},
    // A tab pasted into a code: the design keeps it, no document prints it.
    {"VariantCodeTab", "шифр (код)", QStringLiteral("АБВГ.468332.015-01\tТАБ"),
     "документы не печатают управляющий знак «␉» (U+0009), — на его месте не было бы напечатано ничего.", TypeCode00,
     QStringLiteral("АБВГ.468332.015-01␉ТАБ")},
    // Longer than the one attribute of a line or a title-block value keeps.
    {"DocumentNotesTooLong", "строку примечаний", QStringLiteral("3. ") + QString(997, u'ж'), kLong, TypeNotesLine},
    {"TitleBlockTooLong", "значение поля «Разраб.»", QString(1000, u'ж'), kLong, TypeDesigner},
};
INSTANTIATE_TEST_SUITE_P(Boxes, UnkeptTexts, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<TypedBox>& info) { return std::string(info.param.name); });

class TypedTexts : public testing::Test, public SavedExample {
protected:
    void SetUp() override { Open(); }
};

// A title-block value typed with blanks at its ends is written as typed; the editor link reads
// it back without its trailing blanks, and the write-back takes that for written: no failure
// words, only the summary, the question about saving and the word that the file was saved.
TEST_F(TypedTexts, ATitleBlockValueWithBlanksAtItsEndsIsWrittenWithoutFailureWords)
{
    const QString typed = QStringLiteral("  Константинопольский  ");
    TypeIntoDesigner(typed);
    WriteBackAndSave();
    const QStringList texts = program.prompter.texts();
    ASSERT_EQ(texts.size(), 3) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Изменено:\r\n    атрибутов документа — 1\r\n")))
        << texts[0].toStdString();
    EXPECT_EQ(texts.mid(1),
              (QStringList{QStringLiteral("Сохранить файл?"), QStringLiteral("Файл сохранен!") + QString(16, u' ')}));
    const QJsonObject design = QJsonDocument::fromJson(FileBytes(file())).object();
    QStringList designers;
    for (const QJsonValue& a : design.value(QStringLiteral("designAttributes")).toArray())
        if (a.toObject().value(QStringLiteral("name")).toString() == QStringLiteral("DESI"))
            designers << a.toObject().value(QStringLiteral("value")).toString();
    EXPECT_EQ(designers, QStringList{typed});
}

// C1 is in variants 00, 01 and 02, its note empty in each. A note with a "<" ("t<85°C", or a
// lone "<") typed for the whole design would stand in front of those segments, where the
// variant tags' rule takes its "<" for the start of a tag and C1 would leave variant 00: it is
// refused with words. Typed for variant 00 it stands inside C1's own segment, where the rule
// does not read it: written back, saved and read again by "Обновить", it comes back as typed
// and C1 stays in every variant.
class LessThanSigns : public testing::TestWithParam<const char*>, public SavedExample {
protected:
    void SetUp() override { Open(); }
};

TEST_P(LessThanSigns, InANoteLeaveTheComponentInEveryVariant)
{
    const QString typed = QString::fromUtf8(GetParam());
    const QList<QStringList> before = Memberships();
    TypeIntoAttributeBox(AttrBox::Note, typed);
    ASSERT_FALSE(HasFatalFailure());
    const QStringList refusals = Refusals(program.prompter);
    ASSERT_EQ(refusals.size(), 1) << program.prompter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(refusals[0].startsWith(QStringLiteral("Нельзя сохранить примечание «%1»: проект читает знак «<» "
                                                      "в таком тексте как начало метки исполнения")
                                           .arg(typed)))
        << refusals[0].toStdString();
    EXPECT_TRUE(refusals[0].contains(QStringLiteral("«%1<00>%1</00><01>%1</01><02>%1</02>»").arg(typed)))
        << refusals[0].toStdString();
    WriteBackAndSave();
    EXPECT_EQ(FileBytes(file()), original);

    ChooseVariant(QStringLiteral("00"));
    ASSERT_FALSE(HasFatalFailure());
    program.prompter.clear();
    TypeIntoAttributeBox(AttrBox::Note, typed);
    ASSERT_FALSE(HasFatalFailure());
    WriteBackAndSave();
    EXPECT_TRUE(Refusals(program.prompter).isEmpty()) << program.prompter.texts().join(u'\n').toStdString();
    main->mnuViewRefresh_Click();
    EXPECT_EQ(Memberships(), before);
    const clsAttrComp& c1 = *main->RowComponent(Row(QStringLiteral("C1")));
    EXPECT_EQ(c1.aNote(), QStringLiteral("<00>%1</00><01></01><02></02>").arg(typed));
    EXPECT_EQ(c1.NoteVarNum(QStringLiteral("00")), typed);
}
INSTANTIATE_TEST_SUITE_P(Notes, LessThanSigns, ::testing::Values("t<85°C", "<"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "Temperature" : "Alone");
                         });

// The document's notes are stored one line an attribute, numbered up to 100: a 101st line is
// refused with words before anything is written, and the design file keeps every byte.
TEST_F(TypedTexts, ADocumentNotesLineBeyondTheHundredthIsRefusedBeforeAnythingIsWritten)
{
    QStringList lines;
    for (int i = 1; i <= 101; ++i)
        lines << QStringLiteral("%1. Строка").arg(i);
    main->txtNotes->setPlainText(lines.join(u'\n'));
    WriteBackAndSave();
    EXPECT_EQ(program.prompter.texts(),
              QStringList{"Нельзя сохранить примечания: проект хранит не больше 100 строк примечаний, а в них 101, — "
                          "строки после 100-й были бы потеряны.\r\nСократите примечания.\r\nАтрибуты в файле не "
                          "изменены."});
    EXPECT_EQ(FileBytes(file()), original);
}

// The document's notes keep a no-break space, which the design's code page holds: written
// back, saved and read again by "Обновить", the line comes back as typed.
TEST_F(TypedTexts, ANoBreakSpaceInTheDocumentNotesComesBackAsTyped)
{
    const QString typed = QStringLiteral("1. Первая\n2. Размеры\u00A0в\u00A0мм");
    main->txtNotes->setPlainText(QString());
    main->txtNotes->setFocus();
    main->txtNotes->insertPlainText(typed); // as pasted
    WriteBackAndSave();
    ASSERT_TRUE(Refusals(program.prompter).isEmpty()) << program.prompter.texts().join(u'\n').toStdString();
    ASSERT_NE(FileBytes(file()), original);
    main->mnuViewRefresh_Click();
    EXPECT_EQ(main->session().garrNotes(), typed.split(u'\n'));
    EXPECT_EQ(TypedPlainText(main->txtNotes), typed);
}

// A title holding "&", written back and read again, is offered by its box's drop-down as
// typed: a menu takes "&" for the mark of an item's key, which would drop it and underline
// the blank after it. Picking the entry puts the title itself into the box.
TEST_F(TypedTexts, AnAmpersandIsShownInTheDropDownAsTyped)
{
    const QString typed = QStringLiteral("<b>bold</b> & \"q\" 'q'");
    TypeIntoAttributeBox(AttrBox::Title, typed);
    ASSERT_FALSE(HasFatalFailure());
    WriteBackAndSave();
    ASSERT_TRUE(Refusals(program.prompter).isEmpty()) << program.prompter.texts().join(u'\n').toStdString();
    main->mnuViewRefresh_Click();
    ClickRow(QStringLiteral("C1"));
    QLineEdit* box = attr->box(AttrBox::Title);
    ASSERT_EQ(box->text(), typed);
    box->setText(QString());

    // The menu runs its own event loop once open: it is read and its entry picked from there.
    QString shown;
    QKeySequence key;
    QTimer look;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (waited.elapsed() > 10000)
                look.stop(); // never opened: the checks below fail
            return;
        }
        look.stop();
        QAction* asLoaded = menu->defaultAction();
        if (!asLoaded) {
            menu->close();
            return;
        }
        // What the menu shows: its text with the key's mark taken out, and the key it marks.
        shown = asLoaded->iconText();
        key = QKeySequence::mnemonic(asLoaded->text());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(asLoaded).center());
    });
    look.start(10);
    attr->button(AttrBox::Title)->click();
    look.stop();
    EXPECT_EQ(shown, typed);
    EXPECT_TRUE(key.isEmpty()) << key.toString().toStdString();
    EXPECT_EQ(box->text(), typed);
}

// The variants' codes and literas are stored in one variant text: a "}" typed into one code
// after a "{" kept in another would empty the whole text, and is refused with words showing
// it; written back, saved and read again, every variant keeps its code and litera.
TEST_F(TypedTexts, ABraceClosedInAnotherVariantsCodeIsRefused)
{
    const QString opened = QStringLiteral("АБВГ.468332.015 {изм. 2");
    TypeCode(QStringLiteral("00"), opened);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Refusals(program.prompter).isEmpty());
    TypeCode(QStringLiteral("01"), QStringLiteral("x}"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList refusals = Refusals(program.prompter);
    ASSERT_EQ(refusals.size(), 1) << program.prompter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(refusals[0].contains(
        QStringLiteral("В проекте он хранится вместе с другими текстами: «<00>%1,О1</00>").arg(opened)))
        << refusals[0].toStdString();
    WriteBackAndSave();
    main->mnuViewRefresh_Click();
    const auto& entries = vars->variants().entries();
    EXPECT_EQ(entries.at(size_t(EntryOf(QStringLiteral("00")))).code, opened);
    EXPECT_EQ(entries.at(size_t(EntryOf(QStringLiteral("01")))).code, QStringLiteral("АБВГ.468332.015-01"));
    EXPECT_EQ(entries.at(size_t(EntryOf(QStringLiteral("02")))).litera, QStringLiteral("О1"));
}

// The attributes of a component as the design file holds them.
QJsonArray FileAttributes(const QByteArray& file, const QString& refDes)
{
    for (const QJsonValue& c : QJsonDocument::fromJson(file).object().value(QStringLiteral("components")).toArray())
        if (c.toObject().value(QStringLiteral("refDes")).toString() == refDes)
            return c.toObject().value(QStringLiteral("attributes")).toArray();
    ADD_FAILURE() << "no component " << refDes.toStdString();
    return {};
}

// The ways a component is put into the chosen variant: a click on its check box,
// "Компоненты > Выделенные в исполнение" over the selected rows, and the tick of the variant's
// entry, which puts every listed component in.
enum class JoinRoad { CheckBox, SelectedIntoVariant, EntryTick };
const char* JoinRoadName(JoinRoad r)
{
    switch (r) {
    case JoinRoad::CheckBox:
        return "CheckBox";
    case JoinRoad::SelectedIntoVariant:
        return "SelectedIntoVariant";
    case JoinRoad::EntryTick:
        break;
    }
    return "EntryTick";
}
void PrintTo(JoinRoad r, std::ostream* os) { *os << JoinRoadName(r); }

// The menu command of the components' context menu with this text.
QAction* ComponentsCommand(frmMain* main, const QString& text)
{
    for (QAction* a : main->mnuComps->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

class VariantJoin : public testing::TestWithParam<JoinRoad>, public SavedExample {
protected:
    void SetUp() override { Open(); }
};

// A component joins a variant with a copy of each text as its segment of the variant: C44's
// additional information "a}b{c" (C44 is in no variant), kept as it is, would be stored as
// "a}b{c<03>a}b{c</03>", whose "{" comes before a "}". The tick is refused with words naming
// the variant and the braces; the row stays unticked and the component as it was (its note
// "Не устанавливается" too, which joining empties), in the design file too. The command over
// C42 (given the same text), C43 and C44, and the entry's tick over every row, say both
// refusals in one box once they are done, and C43 joins; the next batch says nothing of them.
TEST_P(VariantJoin, IsRefusedWhereACopyOfATextWouldReadBackEmpty)
{
    const QString typed = QStringLiteral("a}b{c");
    for (const char* refDes : {"C42", "C44"}) {
        TypeIntoAttributeBox(AttrBox::Addit, typed, QString::fromLatin1(refDes));
        ASSERT_FALSE(HasFatalFailure());
    }
    WriteBackAndSave();
    ASSERT_TRUE(Refusals(program.prompter).isEmpty()) << program.prompter.texts().join(u'\n').toStdString();
    const QByteArray saved = FileBytes(file());
    ASSERT_TRUE(saved.contains("a}b{c"));
    const clsAttrComp& c44 = *main->RowComponent(Row(QStringLiteral("C44")));
    const QStringList before = Texts(c44);

    // "По исполнениям", "Выбор" and the spare entry behind the used ones.
    vars->SetEditing(true);
    vars->SetSelection(true);
    const QString spare = vars->variants().entries().back().number;
    vars->EntryClick(EntryOf(spare));
    program.prompter.clear();
    if (GetParam() == JoinRoad::CheckBox) {
        ClickCheckBox(QStringLiteral("C44"));
    } else if (GetParam() == JoinRoad::SelectedIntoVariant) {
        ClickRow(QStringLiteral("C42"));
        ClickRow(QStringLiteral("C43"), Qt::ControlModifier);
        ClickRow(QStringLiteral("C44"), Qt::ControlModifier);
        QAction* command = ComponentsCommand(main, QStringLiteral("В&ыделенные в исполнение"));
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->isVisible());
        command->trigger();
    } else {
        QTreeWidgetItem* entry = vars->list()->topLevelItem(EntryOf(spare));
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->checkState(0), Qt::Unchecked);
        entry->setCheckState(0, Qt::Checked);
    }
    const auto refusal = [&](const char* refDes) {
        return QStringLiteral("%1 не включается в исполнение %2.\r\nНельзя сохранить дополнительную информацию "
                              "«a}b{c»: проект не хранит текст, в котором за знаком «{» следует знак «}», — такой "
                              "текст читается из проекта пустым.\r\nВ проекте он хранится вместе с другими "
                              "текстами: «a}b{c<%2>a}b{c</%2>».\r\nУберите знак «{» или «}».")
            .arg(QString::fromLatin1(refDes), spare);
    };
    ASSERT_EQ(program.prompter.texts().size(), 1) << program.prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(program.prompter.texts()[0], GetParam() == JoinRoad::CheckBox
                                               ? refusal("C44")
                                               : refusal("C42") + QStringLiteral("\r\n\r\n") + refusal("C44"));
    EXPECT_EQ(Row(QStringLiteral("C44"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Texts(c44), before);
    EXPECT_FALSE(c44.InVariant(spare));
    if (GetParam() != JoinRoad::CheckBox) {
        program.prompter.clear();
        ClickRow(QStringLiteral("C43"));
        QAction* out = ComponentsCommand(main, QStringLiteral("Вы&деленные из исполнения"));
        ASSERT_NE(out, nullptr);
        out->trigger();
        EXPECT_TRUE(program.prompter.texts().isEmpty()) << program.prompter.texts().join(u'\n').toStdString();
        EXPECT_FALSE(main->RowComponent(Row(QStringLiteral("C43")))->InVariant(spare));
        ClickRow(QStringLiteral("C43"));
        ComponentsCommand(main, QStringLiteral("В&ыделенные в исполнение"))->trigger();
        EXPECT_TRUE(program.prompter.texts().isEmpty()) << program.prompter.texts().join(u'\n').toStdString();
    }

    WriteBackAndSave();
    const QByteArray after = FileBytes(file());
    if (GetParam() == JoinRoad::CheckBox) {
        EXPECT_EQ(after, saved);
    } else {
        EXPECT_EQ(FileAttributes(after, QStringLiteral("C44")), FileAttributes(saved, QStringLiteral("C44")));
        EXPECT_EQ(Row(QStringLiteral("C43"))->checkState(0), Qt::Checked);
        EXPECT_TRUE(main->RowComponent(Row(QStringLiteral("C43")))->InVariant(spare));
        EXPECT_NE(FileAttributes(after, QStringLiteral("C43")), FileAttributes(saved, QStringLiteral("C43")));
    }
}
INSTANTIATE_TEST_SUITE_P(Roads, VariantJoin,
                         ::testing::Values(JoinRoad::CheckBox, JoinRoad::SelectedIntoVariant, JoinRoad::EntryTick),
                         [](const ::testing::TestParamInfo<JoinRoad>& info) { return JoinRoadName(info.param); });

// The settings file names the additional information's attribute, and the user types a text
// under it: a name of 100 characters leaves no room for the number of the text's second piece,
// a name of 101 characters or one with a character outside the code page the design would
// store as another name. Each write-back refuses the text with words and writes nothing under
// another name (the design file keeps every byte); the box still shows the text, which still
// counts as a change: the second write-back refuses it again rather than find nothing
// changed, and closing asks about it and, its write-back refusing it again, stays open.
struct RefusedUnderName {
    const char* label;
    QString name;
    const char* refDes;
    QString typed;
    QString why; // what the refusal says after naming the attribute
};
void PrintTo(const RefusedUnderName& c, std::ostream* os) { *os << c.label; }

class RefusedAtTheWriteBack : public testing::TestWithParam<RefusedUnderName>, public SavedExample {
protected:
    void SetUp() override
    {
        program.ctx->store.Save(kSettingsSection, QStringLiteral("NameOfAttributeOfAddit"), GetParam().name);
        Open();
    }
};

TEST_P(RefusedAtTheWriteBack, StaysAChangeAndClosingAsksAboutIt)
{
    const RefusedUnderName& c = GetParam();
    const QString refDes = QString::fromLatin1(c.refDes);
    const QString words = QStringLiteral("Атрибут «%1» компонента «%2» не записан: ").arg(c.name, refDes) + c.why;
    TypeIntoAttributeBox(AttrBox::Addit, c.typed, refDes);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(program.prompter.texts().isEmpty()) << program.prompter.texts().join(u'\n').toStdString();
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        program.prompter.clear();
        WriteBackAndSave();
        const QStringList texts = program.prompter.texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts[0], words);
        EXPECT_TRUE(texts.value(1).startsWith(QStringLiteral("Изменено:"))) << texts.join(u'\n').toStdString();
        EXPECT_EQ(FileBytes(file()), original);
        ClickRow(refDes);
        EXPECT_EQ(attr->box(AttrBox::Addit)->text(), c.typed);
        EXPECT_TRUE(main->AttrIsChanged());
    }

    program.prompter.clear();
    program.prompter.Answer(MsgAnswer::Yes); // "Изменить эти атрибуты в файле?"
    program.prompter.Answer(MsgAnswer::Ok);  // the refusal
    program.prompter.Answer(MsgAnswer::Ok);  // the summary
    program.prompter.Answer(MsgAnswer::No);  // "Сохранить файл?"
    EXPECT_FALSE(main->close());
    const QStringList texts = program.prompter.texts();
    EXPECT_EQ(texts.value(0),
              QStringLiteral("Один или несколько атрибутов были изменены.\r\nИзменить эти атрибуты в файле?"));
    EXPECT_EQ(texts.value(1), words);
    EXPECT_TRUE(main->AttrIsChanged());
    EXPECT_EQ(FileBytes(file()), original);
}

const QString kMend = QStringLiteral("\r\nИзмените имя атрибута в настройках.");
const RefusedUnderName kRefusedUnderNames[] = {
    {"PieceNames", QString(100, u'N'), "C9", QString(300, u'ж'),
     QStringLiteral("проект хранит имя атрибута не длиннее 100 знаков, а часть 1 этого текста легла бы под имя «%1» "
                    "длиной 101, — текст был бы потерян.")
         .arg(QString(100, u'N') + u'1')},
    {"NameTooLong", QString(101, u'N'), "C15", QString(20, u'ж'),
     QStringLiteral("проект хранит имя атрибута не длиннее 100 знаков, а в нем 101, — конец текста был бы потерян.")
         + kMend},
    {"NameOutsideTheCodePage", QStringLiteral("Ad≤dit"), "C15", QString(20, u'ж'),
     QStringLiteral("в кодировке проекта (Windows-1251) нет знака «≤» (U+2264), — проект хранит его знаком «?».")
         + kMend},
};
INSTANTIATE_TEST_SUITE_P(Names, RefusedAtTheWriteBack, ::testing::ValuesIn(kRefusedUnderNames),
                         [](const ::testing::TestParamInfo<RefusedUnderName>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
