#include "FormingFixture.h"

#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

namespace zk::test {
namespace {

TEST_F(FormingTest, SixtyRowListFormsThreeSheets)
{
    FillListOfElements(60);
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, true, false, false, false);
    EXPECT_EQ(kalvex.StateOfDocument(&ws), ds::PE_FORM);
    EXPECT_EQ(ws->ManualBreaks(), (std::vector<int>{38, 73}));
    EXPECT_EQ(T(ws, "V33"), u"1");
    EXPECT_EQ(T(ws, "Y33"), u"3");
    XlsxWriter::Save(*book, ArtifactsDir() + "/list-of-elements-60.xlsx");
}

} // namespace
} // namespace zk::test
