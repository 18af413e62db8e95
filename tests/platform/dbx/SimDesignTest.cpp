/*
 * Tests for reading and writing design files. SimDesignFromJson fills a SimDesign from JSON text
 * and returns a status with an optional detail in Russian, and SimDesignToJson writes a design
 * back. LoadSimDesign and SaveSimDesign do the same through a file, and JsonErrorText puts Qt's
 * parse errors into words. The cases cover the values read and their order, a save that reads back
 * equal, refusals that leave the target design untouched, reading that does not depend on layout,
 * error wording, unknown keys that survive a save, designs too large to indent, designs the loader
 * would refuse, and field widths in bytes.
 */
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/SimDesign.h"
#include "platform/text/JsonErrorText.h"
#include "DbxTestFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

// The shared small design is read and values are checked at every level: a design attribute, a
// component's type and fourth attribute, the second symbol of the second component, and the
// selection. FindComponent returns the component's index, or -1 when no component has that
// designator.
TEST(SimDesign, ReadsTheDesignInOrder)
{
    SimDesign d;
    QString detail;
    // Streaming detail on failure puts the refusal's cause into the test output.
    ASSERT_EQ(SimDesignFromJson(kSmallDesign, d, &detail), DbxStatus::Ok) << detail.toStdString();
    ASSERT_EQ(d.components.size(), 3u);
    EXPECT_EQ(d.designAttributes[0].value, QStringLiteral("АБВГ.468157.001ПЭ3"));
    EXPECT_EQ(d.components[0].type, QStringLiteral("RES0805"));
    EXPECT_EQ(d.components[0].attributes[3].name, QStringLiteral("Note"));
    EXPECT_EQ(d.components[1].symbols[1].refDes, QStringLiteral("DD1:B"));
    EXPECT_EQ(d.components[1].symbols[1].x, 300);
    EXPECT_EQ(d.selected.item, QStringLiteral("symbol"));
    EXPECT_EQ(d.FindComponent(QStringLiteral("dd1")), 1); // letter case ignored
    EXPECT_EQ(d.FindComponent(QStringLiteral("DD2")), -1);
}

TEST(SimDesign, SavedFileReadsBackEqual)
{
    EditorSandbox box;
    SimDesign d;
    ASSERT_EQ(SimDesignFromJson(kSmallDesign, d), DbxStatus::Ok);
    d.components[0].attributes[0].value = QStringLiteral("Резистор С2-33Н");
    const QString path = box.root() + QStringLiteral("/saved.sch.json");
    ASSERT_EQ(SaveSimDesign(d, path), DbxStatus::Ok);
    SimDesign back;
    ASSERT_EQ(LoadSimDesign(path, back), DbxStatus::Ok);
    // Comparing the JSON of both designs checks everything the writer emits, not only the edited
    // value.
    EXPECT_EQ(SimDesignToJson(back), SimDesignToJson(d));
    EXPECT_EQ(back.components[0].attributes[0].value, QStringLiteral("Резистор С2-33Н"));

    // A file a person can read: UTF-8 text, indented by four blanks a level.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The expected prefix fixes the layout of the file: the root object begins with
    // designAttributes, and each level of nesting adds four blanks.
    EXPECT_TRUE(bytes.startsWith("{\n    \"designAttributes\": [\n        {\n            \"name\": \"OBOZ\",\n"))
        << bytes.left(120).toStdString();
    EXPECT_TRUE(bytes.contains(QStringLiteral("\"value\": \"Резистор С2-33Н\"").toUtf8()));
    EXPECT_FALSE(bytes.contains("\\u"));
    // Parsing both sides compares content only. The indented file must hold the same JSON as
    // SimDesignToJson gives with false.
    EXPECT_EQ(QJsonDocument::fromJson(bytes), QJsonDocument::fromJson(SimDesignToJson(d, false)));
}

// One refusal case: the JSON text, the status it must return, and a piece of text the detail must
// contain.
struct BadDesign {
    const char* name;
    QByteArray json;
    DbxLong status;
    // This is matched with contains, so only the telling part of the message has to be given.
    const char* detailHas;
};

// gtest prints a parameter through PrintTo, so a failing case is shown by its name rather than as
// raw bytes.
void PrintTo(const BadDesign& c, std::ostream* os) { *os << c.name; }

class SimDesignRefusal : public testing::TestWithParam<BadDesign> {};

// d is first filled from the small design and its JSON is kept. The last check then proves that a
// refused text leaves the target neither cleared nor half filled.
TEST_P(SimDesignRefusal, GivesAClearStatusAndChangesNothing)
{
    SimDesign d;
    ASSERT_EQ(SimDesignFromJson(kSmallDesign, d), DbxStatus::Ok);
    const QByteArray before = SimDesignToJson(d);
    QString detail;
    EXPECT_EQ(SimDesignFromJson(GetParam().json, d, &detail), GetParam().status);
    EXPECT_TRUE(detail.contains(QString::fromUtf8(GetParam().detailHas))) << detail.toStdString();
    EXPECT_EQ(SimDesignToJson(d), before);
}

// Builds a components array of n components that have only a designator. For example, n = 2 gives
// {"components":[{"refDes":"R1"},{"refDes":"R2"}]}.
QByteArray Components(int n)
{
    QByteArray json = "{\"components\":[";
    for (int i = 0; i < n; ++i)
        json += (i ? ",{\"refDes\":\"R" : "{\"refDes\":\"R") + QByteArray::number(i + 1) + "\"}";
    return json + "]}";
}

// The lengths step one byte past the limit: 257 bytes against 256 for a value, 101 against 100 for
// a name. R1 and r1, and Title and TITLE, differ only in case yet count as repeats. An attribute
// named type is refused, because the type has a field of its own. 3000000000 is above 2147483647,
// the largest 32-bit signed integer. Components(kMaxComponents + 1) is one component over the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimDesignRefusal,
    testing::Values(
        BadDesign{"NotJson", "{\"components\": [", DbxStatus::BadServerData, "не JSON"},
        BadDesign{"NotAnObject", "[1,2]", DbxStatus::BadServerData, "не объект JSON"},
        BadDesign{"ComponentsNotArray", "{\"components\": {}}", DbxStatus::BadServerData, "components: не массив"},
        BadDesign{"RefDesNotText", "{\"components\": [{\"refDes\": 5}]}", DbxStatus::BadServerData,
                  "components[0].refDes: не текст"},
        BadDesign{"MissingRefDes", "{\"components\": [{\"type\": \"X\"}]}", DbxStatus::BadServerData,
                  "refDes: нет значения"},
        BadDesign{"ValueTooLong",
                  "{\"designAttributes\": [{\"name\": \"NOTES0\", \"value\": \"" + QByteArray(257, 'a') + "\"}]}",
                  DbxStatus::BadServerData, "длиннее 256 байт"},
        BadDesign{"NameTooLong",
                  "{\"components\": [{\"refDes\": \"R1\", \"attributes\": [{\"name\": \"" + QByteArray(101, 'N')
                      + "\"}]}]}",
                  DbxStatus::BadServerData, "длиннее 100 байт"},
        BadDesign{"DuplicateRefDes", "{\"components\": [{\"refDes\": \"R1\"}, {\"refDes\": \"r1\"}]}",
                  DbxStatus::BadServerData, "повторный позиционный обозначитель"},
        BadDesign{
            "DuplicateName",
            "{\"components\": [{\"refDes\": \"R1\", \"attributes\": [{\"name\": \"Title\"}, {\"name\": \"TITLE\"}]}]}",
            DbxStatus::BadServerData, "повторный атрибут"},
        BadDesign{"TypeAsAttribute",
                  "{\"components\": [{\"refDes\": \"R1\", \"attributes\": [{\"name\": \"type\", \"value\": \"X\"}]}]}",
                  DbxStatus::BadServerData, "задаётся в"},
        BadDesign{"CoordinateNotWhole",
                  "{\"components\": [{\"refDes\": \"R1\", \"symbols\": [{\"refDes\": \"R1\", \"x\": 1.5}]}]}",
                  DbxStatus::BadServerData, "целое 32-битное число"},
        BadDesign{"CoordinateTooBig",
                  "{\"components\": [{\"refDes\": \"R1\", \"symbols\": [{\"refDes\": \"R1\", \"y\": 3000000000}]}]}",
                  DbxStatus::BadServerData, "целое 32-битное число"},
        BadDesign{"SelectionOfNoComponent", "{\"selected\": {\"item\": \"component\", \"refDes\": \"R9\"}}",
                  DbxStatus::BadServerData, "нет компонента R9"},
        BadDesign{"TooManyComponents", Components(SimDesignLimits::kMaxComponents + 1), DbxStatus::BadServerData,
                  "больше 100000"}),
    [](const testing::TestParamInfo<BadDesign>& info) { return std::string(info.param.name); });

// A design is read a component at a time where its text allows; however it is spelled, it
// reads as the same design, and a fault is named as reading the whole text names it.
TEST(SimDesign, ReadsTheSameHoweverTheTextIsLaidOut)
{
    // The attribute value holds a quote, closing and opening brackets and a backslash. A reader
    // that split the text at brackets would cut it in the wrong place. The second component
    // carries an unknown key whose nested array holds every kind of JSON value.
    const QByteArray components =
        R"([{"refDes": "R1", "type": "RES", "attributes": [{"name": "Title", "value": "a \"}]{[\\ b"}],
            "symbols": [{"refDes": "R1", "x": 1, "y": -2}]},
           {"refDes": "C1", "note": [1, {"a": [true, false, null, -1.5E+3, "]"]}]}])";
    const QByteArray head = R"("info": {"path": "a.sch"}, "designAttributes": [{"name": "OBOZ", "value": "X"}])";
    const QByteArray selected = R"("selected": {"item": "component", "refDes": "C1"})";
    // plain is the reference layout: head, then components, then the selection.
    const QByteArray plain = "{" + head + ", \"components\": " + components + ", " + selected + "}";
    SimDesign want;
    // want is the design every variant below must read to.
    ASSERT_EQ(SimDesignFromJson(plain, want), DbxStatus::Ok);
    ASSERT_EQ(want.components.size(), 2u);
    ASSERT_EQ(want.components[0].attributes[0].value, QStringLiteral("a \"}]{[\\ b"));

    QByteArray loose = plain;
    // No string here contains ", " or ": ", so the replacements change only the blanks between
    // tokens. Each one adds a carriage return, line feed and tab, and never touches a value.
    loose.replace(", ", " ,\r\n\t").replace(": ", "\t:  ");
    const struct {
        const char* name;
        QByteArray json;
    } same[] = {
        {"components last", "{" + head + ", " + selected + ", \"components\": " + components + "}"},
        {"blanks, tabs and line breaks between the parts", loose + "\r\n"},
        {"the key spelled with an escape",
         "{" + head + ", \"compon\\u0065nts\": " + components + ", " + selected + "}"},
        {"the key twice, the last one counts", "{\"components\": [{\"refDes\": \"X9\"}], " + head
                                                   + ", \"components\": " + components + ", " + selected + "}"},
    };
    // Each variant must read without error and give the same JSON as want.
    for (const auto& k : same) {
        SimDesign d;
        QString detail;
        ASSERT_EQ(SimDesignFromJson(k.json, d, &detail), DbxStatus::Ok) << k.name << ": " << detail.toStdString();
        EXPECT_EQ(SimDesignToJson(d), SimDesignToJson(want)) << k.name;
        // The ids given while reading must match as well. This holds even where an earlier
        // components array was read and then replaced by a later key of the same name.
        EXPECT_EQ(d.components[1].id, want.components[1].id) << k.name;
        EXPECT_EQ(d.components[0].symbols[0].id, want.components[0].symbols[0].id) << k.name;
    }

    // Gives the detail expected when a fault is named as for the whole text: Qt's parser runs over
    // all of it, and JsonErrorText words the error after the "не JSON: " prefix.
    const auto wholeTextFault = [](const QByteArray& json) {
        QJsonParseError err{};
        QJsonDocument::fromJson(json, &err);
        return QStringLiteral("не JSON: ") + JsonErrorText(err);
    };
    // 1023 arrays sit inside the root object, the components array and a component. A fault this
    // deep must be named with the same cause and byte that parsing the whole text gives.
    const QByteArray tooDeep =
        "{\"components\": [{\"refDes\": \"R1\", \"deep\": " + QByteArray(1023, '[') + QByteArray(1023, ']') + "}]}";
    const QByteArray trailingComma = "{\"components\": [{\"refDes\": \"R1\"},]}";
    const QByteArray textAfter = "{\"components\": [{\"refDes\": \"R1\"}]} x";
    const QByteArray badInside = "{\"components\": [{\"refDes\": \"R1\"}, {\"refDes\": tru}]}";
    // In the last case the bad selection stands first in the text, yet the component's fault is
    // the one named. Components are therefore checked before the selection, whatever order the
    // text uses.
    const struct {
        const char* name;
        QByteArray json;
        QString detail;
    } faults[] = {
        {"nested deeper than the reader takes", tooDeep, wholeTextFault(tooDeep)},
        {"a comma after the last component", trailingComma, wholeTextFault(trailingComma)},
        {"text after the design", textAfter, wholeTextFault(textAfter)},
        {"a broken value inside a component", badInside, wholeTextFault(badInside)},
        {"a component not an object", "{\"components\": [{\"refDes\": \"R1\"}, 5]}",
         QStringLiteral("components[1]: не объект")},
        {"a component's fault comes before the selection's",
         "{\"selected\": 7, \"components\": [{\"refDes\": \"R1\"}, {\"refDes\": 5}]}",
         QStringLiteral("components[1].refDes: не текст")},
    };
    for (const auto& k : faults) {
        SimDesign d;
        QString detail;
        EXPECT_EQ(SimDesignFromJson(k.json, d, &detail), DbxStatus::BadServerData) << k.name;
        EXPECT_EQ(detail, k.detail) << k.name;
    }
}

// A text that is no JSON is refused in the program's own words, whatever the parser found
// wrong, with the byte where it stopped; none of the parser's English comes through.
TEST(SimDesign, ATextThatIsNoJsonIsRefusedInRussianWithItsByte)
{
    // There is one case for each kind of fault Qt's parser reports, each with the Russian cause
    // the detail must name.
    const struct {
        const char* name;
        QByteArray json;
        QJsonParseError::ParseError kind; // what the parser finds: the case tests what it means to
        const char* cause;
    } cases[] = {
        {"cut inside the list", "{\"components\": [", QJsonParseError::UnterminatedArray, "незакрытый массив"},
        {"cut inside a component", "{\"components\": [{\"refDes\": \"R1\" \"type\": \"X\"}]}",
         QJsonParseError::UnterminatedObject, "незакрытый объект"},
        {"a name without a colon", "{\"components\" [{\"refDes\": \"R1\"}]}", QJsonParseError::MissingNameSeparator,
         "нет двоеточия после имени"},
        {"two components without a comma", "{\"components\": [{\"refDes\": \"R1\"} {\"refDes\": \"R2\"}]}",
         QJsonParseError::MissingValueSeparator, "нет запятой между значениями"},
        {"a word that is no value", "{\"components\": [{\"refDes\": tru}]}", QJsonParseError::IllegalValue,
         "недопустимое значение"},
        {"a number cut at the end", "{\"components\": [{\"refDes\": \"R1\", \"x\": 1",
         QJsonParseError::TerminationByNumber, "текст оборван на числе"},
        {"a number without digits", "{\"components\": [{\"refDes\": \"R1\", \"x\": 1.5e}]}",
         QJsonParseError::IllegalNumber, "недопустимое число"},
        {"a short escape", "{\"components\": [{\"refDes\": \"R\\u12\"}]}", QJsonParseError::IllegalEscapeSequence,
         "недопустимая экранирующая последовательность"},
        {"a byte outside UTF-8", "{\"components\": [{\"refDes\": \"R\xff\"}]}", QJsonParseError::IllegalUTF8String,
         "недопустимая последовательность байтов в строке"},
        {"a designator not closed", "{\"components\": [{\"refDes\": \"R1}]}", QJsonParseError::UnterminatedString,
         "незакрытая строка"},
        {"a comma before the end", "{\"components\": [], }", QJsonParseError::MissingObject,
         "нет объекта после запятой"},
        {"nested too deep", "{\"deep\": " + QByteArray(1100, '[') + QByteArray(1100, ']') + "}",
         QJsonParseError::DeepNesting, "слишком глубокая вложенность"},
        {"text after the design", "{\"components\": []} x", QJsonParseError::GarbageAtEnd, "лишний текст после конца"},
    };
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QJsonParseError err{};
        QJsonDocument::fromJson(k.json, &err);
        // The test first asserts that Qt really reports this kind, so each case checks the wording
        // of the kind it names.
        ASSERT_EQ(err.error, k.kind);
        SimDesign d;
        QString detail;
        EXPECT_EQ(SimDesignFromJson(k.json, d, &detail), DbxStatus::BadServerData);
        // The byte is err.offset, the position where Qt stopped. An example detail is "не JSON:
        // незакрытый массив (байт N)".
        EXPECT_EQ(detail, QStringLiteral("не JSON: %1 (байт %2)").arg(QString::fromUtf8(k.cause)).arg(err.offset));
        // The "не JSON: " prefix itself contains the Latin word JSON, so only the text after it is
        // checked for Latin letters.
        EXPECT_FALSE(detail.mid(QStringLiteral("не JSON: ").size()).contains(latin)) << detail.toStdString();
    }
}

// JSON that is not an object is JSON all the same: it is refused as no JSON object, while a
// text that only begins like JSON, or holds more than one value, keeps the parser's cause.
TEST(SimDesign, JsonOfAnotherKindIsRefusedAsNoObject)
{
    // Valid JSON that is not an object (a string, a number with blanks around it, true, null, an
    // array) is refused as no object. Broken text keeps the parser's cause. In {"a": 1}] the
    // object takes bytes 0 to 7, so the extra ] stands at byte 8.
    const struct {
        QByteArray json;
        const char* detail;
    } cases[] = {
        {"\"design\"", "не объект JSON"},
        {" 42\n", "не объект JSON"},
        {"true", "не объект JSON"},
        {"null", "не объект JSON"},
        {"[{\"refDes\": \"R1\"}]", "не объект JSON"},
        {"\"design", "не JSON: недопустимое значение (байт 1)"},
        {"1, 2", "не JSON: недопустимое значение (байт 1)"},
        {"{\"a\": 1}]", "не JSON: лишний текст после конца (байт 8)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.json.toStdString());
        SimDesign d;
        QString detail;
        EXPECT_EQ(SimDesignFromJson(k.json, d, &detail), DbxStatus::BadServerData);
        EXPECT_EQ(detail, QString::fromUtf8(k.detail));
    }
}

// Every kind of fault the parser knows has words of its own, none of them English.
TEST(JsonErrorText, NamesEveryKindOfFaultInRussian)
{
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QSet<QString> causes;
    // This walks every ParseError value from NoError, which is 0, through GarbageAtEnd, with the
    // byte fixed at 7. Even NoError must get words of its own.
    for (int kind = QJsonParseError::NoError; kind <= QJsonParseError::GarbageAtEnd; ++kind) {
        QJsonParseError err{};
        err.error = QJsonParseError::ParseError(kind);
        err.offset = 7;
        const QString text = JsonErrorText(err);
        EXPECT_FALSE(text.contains(latin)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" (байт 7)"))) << text.toStdString();
        causes.insert(text);
    }
    // Adding the distinct texts to a set shows that no two kinds share their words. The set must
    // hold GarbageAtEnd + 1 entries.
    EXPECT_EQ(causes.size(), QJsonParseError::GarbageAtEnd + 1); // no two kinds share their words
}

TEST(SimDesign, KeysItDoesNotKnowSurviveASave)
{
    // Keys the reader does not know appear at every level: format, info.units, locked, layer,
    // visible, rotation and since.
    const QByteArray newer = R"({"format": 3, "info": {"path": "amp.sch", "units": "mil"},
        "designAttributes": [{"name": "OBOZ", "value": "X", "locked": true}],
        "components": [{"refDes": "R1", "type": "RES", "layer": "top", "attributes": [
            {"name": "Title", "value": "Резистор", "visible": false}],
            "symbols": [{"refDes": "R1", "x": 1, "y": 2, "rotation": 90}]}],
        "selected": {"item": "component", "refDes": "R1", "since": "2026-12-14"}})";
    EditorSandbox box;
    const QString path = box.WriteDesign(QStringLiteral("newer.sch.json"), newer);
    SimDesign d;
    ASSERT_EQ(LoadSimDesign(path, d), DbxStatus::Ok);
    // A known key is changed and a new attribute is added. Both the unknown keys and the edits
    // must survive the save.
    d.components[0].attributes[0].value = QStringLiteral("Резистор С2-33Н"); // a known key changed
    d.components[0].attributes.push_back({QStringLiteral("Value"), QStringLiteral("10 кОм"), {}});
    ASSERT_EQ(SaveSimDesign(d, path), DbxStatus::Ok);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // Indented, the unknown keys too.
    EXPECT_TRUE(
        saved.startsWith("{\n    \"info\": {\n        \"path\": \"amp.sch\",\n        \"units\": \"mil\"\n    },\n"))
        << saved.left(100).toStdString();
    // Parsed back, each unknown key keeps its value next to the changed and added ones.
    const QJsonObject root = QJsonDocument::fromJson(saved).object();
    const QJsonObject comp = root.value(u"components").toArray().at(0).toObject();
    const QJsonArray attrs = comp.value(u"attributes").toArray();
    EXPECT_EQ(root.value(u"format").toInt(), 3);
    EXPECT_EQ(root.value(u"info").toObject().value(u"units").toString(), QStringLiteral("mil"));
    EXPECT_EQ(root.value(u"info").toObject().value(u"path").toString(), QStringLiteral("amp.sch"));
    EXPECT_TRUE(root.value(u"designAttributes").toArray().at(0).toObject().value(u"locked").toBool());
    EXPECT_EQ(comp.value(u"layer").toString(), QStringLiteral("top"));
    EXPECT_EQ(attrs.at(0).toObject().value(u"value").toString(), QStringLiteral("Резистор С2-33Н"));
    // The default of true means this passes only if visible is present and false.
    EXPECT_FALSE(attrs.at(0).toObject().value(u"visible").toBool(true));
    // The added attribute is written with name and value only, and nothing else.
    EXPECT_EQ(attrs.at(1).toObject().keys(), (QStringList{QStringLiteral("name"), QStringLiteral("value")}));
    EXPECT_EQ(comp.value(u"symbols").toArray().at(0).toObject().value(u"rotation").toInt(), 90);
    EXPECT_EQ(root.value(u"selected").toObject().value(u"since").toString(), QStringLiteral("2026-12-14"));
}

// What the indented form of a design would take: the components all stand at one depth, so
// each adds the size of one of them written alone.
qint64 IndentedSize(const SimDesign& design)
{
    // Re-parses the compact JSON and lets Qt indent it, which measures the indented size without
    // writing a file.
    const auto indented = [](const SimDesign& d) {
        return QJsonDocument::fromJson(SimDesignToJson(d)).toJson(QJsonDocument::Indented).size();
    };
    SimDesign one;
    one.components.push_back(design.components.front());
    // base is the size of an empty design, and each component adds what one component adds to it.
    // For example, with a base of 40 and a one-component size of 500, 30000 components give 40 +
    // 30000 × 460.
    const qint64 base = indented(SimDesign());
    return base + qint64(design.components.size()) * (indented(one) - base);
}

// A design within every limit whose indented form would be larger than a design file may
// be: it is saved compact and opens again.
TEST(SimDesign, ADesignTooLargeWhenIndentedIsSavedSoThatItOpensAgain)
{
    // 30000 components, each with a type and 24 empty attributes, keep every count within limits
    // while the text grows large.
    SimDesign big;
    for (int i = 0; i < 30000; ++i) {
        SimComponent c;
        c.refDes = QStringLiteral("R") + QString::number(i + 1);
        c.type = QStringLiteral("RES0805");
        for (int k = 0; k < 24; ++k)
            c.attributes.push_back({QStringLiteral("A") + QString::number(k), QString(), {}});
        big.components.push_back(std::move(c));
    }
    // Indented, the file would be over the limit. A successful save therefore has to use a smaller
    // form.
    ASSERT_GT(IndentedSize(big), SimDesignLimits::kMaxFileBytes);
    // The value is set after measuring, on the last component, to show that the tail of a compact
    // file reads back.
    big.components.back().attributes[0].value = QStringLiteral("Конденсатор");

    EditorSandbox box;
    const QString path = box.root() + QStringLiteral("/big.sch.json");
    QString detail;
    ASSERT_EQ(SaveSimDesign(big, path, &detail), DbxStatus::Ok) << detail.toStdString();
    EXPECT_LT(QFileInfo(path).size(), SimDesignLimits::kMaxFileBytes);
    SimDesign back;
    ASSERT_EQ(LoadSimDesign(path, back, &detail), DbxStatus::Ok) << detail.toStdString();
    ASSERT_EQ(back.components.size(), 30000u);
    EXPECT_EQ(back.components.back().attributes[0].value, QStringLiteral("Конденсатор"));
}

// An unsavable case: how the small design is grown, and a piece of text the detail must contain.
struct UnsavableDesign {
    const char* name;
    std::function<void(SimDesign&)> grow; // makes the loaded small design one the loader refuses
    const char* detailHas;
};

void PrintTo(const UnsavableDesign& c, std::ostream* os) { *os << c.name; }

class SimDesignUnsavable : public testing::TestWithParam<UnsavableDesign> {};

// What the loader would refuse is never written: the file on disk stays as it was.
TEST_P(SimDesignUnsavable, LeavesTheOldFileAndSaysWhy)
{
    EditorSandbox box;
    // The file starts with the small design's text, which is compared byte for byte at the end.
    const QString path = box.WriteDesign(QStringLiteral("amp.sch.json"));
    SimDesign d;
    ASSERT_EQ(LoadSimDesign(path, d), DbxStatus::Ok);
    GetParam().grow(d);
    QString detail;
    // A design the loader would refuse returns UnableToOpenFile, the same status as a failed
    // write.
    EXPECT_EQ(SaveSimDesign(d, path, &detail), DbxStatus::UnableToOpenFile);
    EXPECT_TRUE(detail.contains(QString::fromUtf8(GetParam().detailHas))) << detail.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(kSmallDesign));
    EXPECT_EQ(QDir(box.root()).entryList({QStringLiteral("amp.sch.json*")}, QDir::Files),
              QStringList{QStringLiteral("amp.sch.json")}); // no temporary file left behind
}

// 50 components of 900 attributes give 45,000 values, and 45,000 × 256 × 6 is 69,120,000 bytes,
// which is more than 67,108,864. Adding kMaxComponents components to the small design's three
// gives 100003. Each Ж is one byte in Windows-1251, so 300 of them exceed the 256-byte value
// field.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimDesignUnsavable,
    testing::Values(
        UnsavableDesign{"LargerThanAFileMayBe",
                        [](SimDesign& d) {
                            // Control characters take six bytes each in JSON: 45,000 values of
                            // 256 of them pass 64 MiB while every field still fits.
                            const QString value(DBX_VALUE_WIDTH, QChar(1));
                            for (int i = 0; i < 50; ++i) {
                                SimComponent c;
                                c.refDes = QStringLiteral("X") + QString::number(i + 1);
                                for (int k = 0; k < 900; ++k)
                                    c.attributes.push_back({QStringLiteral("A") + QString::number(k), value, {}});
                                d.components.push_back(std::move(c));
                            }
                        },
                        "больше предела файла проекта в 67108864 байт"},
        UnsavableDesign{"TooManyComponents",
                        [](SimDesign& d) {
                            for (int i = 0; i < SimDesignLimits::kMaxComponents; ++i)
                                d.components.push_back({0, QStringLiteral("Z") + QString::number(i), {}, {}, {}, {}});
                        },
                        "не открылся бы снова: components: больше 100000"},
        UnsavableDesign{"ValueLongerThanItsField",
                        [](SimDesign& d) { d.components[0].attributes[0].value = QString(300, u'Ж'); },
                        "длиннее 256 байт"}),
    [](const testing::TestParamInfo<UnsavableDesign>& info) { return std::string(info.param.name); });

// Only the status and a non-empty detail are checked here, not the wording.
TEST(SimDesign, MissingFileIsUnableToOpen)
{
    SimDesign d;
    QString detail;
    EXPECT_EQ(LoadSimDesign(QStringLiteral("/nonexistent/x.sch.json"), d, &detail), DbxStatus::UnableToOpenFile);
    EXPECT_FALSE(detail.isEmpty());
}

// Each Ж is one byte in Windows-1251 but two in UTF-8. A name field takes 100 of them and refuses
// 101, so the width is counted in Windows-1251 bytes.
TEST(SimDesign, FieldWidthCountsWindows1251Bytes)
{
    EXPECT_TRUE(FitsDbxField(QString(100, u'Ж'), DBX_NAME_WIDTH));
    EXPECT_FALSE(FitsDbxField(QString(101, u'Ж'), DBX_NAME_WIDTH));
}

} // namespace
