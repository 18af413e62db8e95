#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/SimDesign.h"
#include "DbxTestFixture.h"

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

TEST(SimDesign, ReadsTheDesignInOrder)
{
    SimDesign d;
    QString detail;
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
    EXPECT_EQ(SimDesignToJson(back), SimDesignToJson(d));
    EXPECT_EQ(back.components[0].attributes[0].value, QStringLiteral("Резистор С2-33Н"));
}

struct BadDesign {
    const char* name;
    QByteArray json;
    DbxLong status;
    const char* detailHas;
};

void PrintTo(const BadDesign& c, std::ostream* os) { *os << c.name; }

class SimDesignRefusal : public testing::TestWithParam<BadDesign> {};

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

QByteArray Components(int n)
{
    QByteArray json = "{\"components\":[";
    for (int i = 0; i < n; ++i)
        json += (i ? ",{\"refDes\":\"R" : "{\"refDes\":\"R") + QByteArray::number(i + 1) + "\"}";
    return json + "]}";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimDesignRefusal,
    testing::Values(
        BadDesign{"NotJson", "{\"components\": [", DbxStatus::BadServerData, "not JSON"},
        BadDesign{"NotAnObject", "[1,2]", DbxStatus::BadServerData, "not a JSON object"},
        BadDesign{"ComponentsNotArray", "{\"components\": {}}", DbxStatus::BadServerData, "components: not an array"},
        BadDesign{"RefDesNotText", "{\"components\": [{\"refDes\": 5}]}", DbxStatus::BadServerData,
                  "components[0].refDes: not a text"},
        BadDesign{"MissingRefDes", "{\"components\": [{\"type\": \"X\"}]}", DbxStatus::BadServerData,
                  "refDes: missing"},
        BadDesign{"ValueTooLong",
                  "{\"designAttributes\": [{\"name\": \"NOTES0\", \"value\": \"" + QByteArray(257, 'a') + "\"}]}",
                  DbxStatus::BadServerData, "longer than 256 bytes"},
        BadDesign{"NameTooLong",
                  "{\"components\": [{\"refDes\": \"R1\", \"attributes\": [{\"name\": \"" + QByteArray(101, 'N')
                      + "\"}]}]}",
                  DbxStatus::BadServerData, "longer than 100 bytes"},
        BadDesign{"DuplicateRefDes", "{\"components\": [{\"refDes\": \"R1\"}, {\"refDes\": \"r1\"}]}",
                  DbxStatus::BadServerData, "duplicate designator"},
        BadDesign{
            "DuplicateName",
            "{\"components\": [{\"refDes\": \"R1\", \"attributes\": [{\"name\": \"Title\"}, {\"name\": \"TITLE\"}]}]}",
            DbxStatus::BadServerData, "duplicate attribute"},
        BadDesign{"TypeAsAttribute",
                  "{\"components\": [{\"refDes\": \"R1\", \"attributes\": [{\"name\": \"type\", \"value\": \"X\"}]}]}",
                  DbxStatus::BadServerData, "belongs in"},
        BadDesign{"CoordinateNotWhole",
                  "{\"components\": [{\"refDes\": \"R1\", \"symbols\": [{\"refDes\": \"R1\", \"x\": 1.5}]}]}",
                  DbxStatus::BadServerData, "32-bit whole number"},
        BadDesign{"CoordinateTooBig",
                  "{\"components\": [{\"refDes\": \"R1\", \"symbols\": [{\"refDes\": \"R1\", \"y\": 3000000000}]}]}",
                  DbxStatus::BadServerData, "32-bit whole number"},
        BadDesign{"SelectionOfNoComponent", "{\"selected\": {\"item\": \"component\", \"refDes\": \"R9\"}}",
                  DbxStatus::BadServerData, "no component R9"},
        BadDesign{"TooManyComponents", Components(SimDesignLimits::kMaxComponents + 1), DbxStatus::BadServerData,
                  "more than 100000"}),
    [](const testing::TestParamInfo<BadDesign>& info) { return std::string(info.param.name); });

TEST(SimDesign, MissingFileIsUnableToOpen)
{
    SimDesign d;
    QString detail;
    EXPECT_EQ(LoadSimDesign(QStringLiteral("/nonexistent/x.sch.json"), d, &detail), DbxStatus::UnableToOpenFile);
    EXPECT_FALSE(detail.isEmpty());
}

TEST(SimDesign, FieldWidthCountsWindows1251Bytes)
{
    EXPECT_TRUE(FitsDbxField(QString(100, u'Ж'), DBX_NAME_WIDTH));
    EXPECT_FALSE(FitsDbxField(QString(101, u'Ж'), DBX_NAME_WIDTH));
}

} // namespace
