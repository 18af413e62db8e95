// The card set as LibreOffice prints it: one sheet of paper for every 44-row page.
#include "CardsFixture.h"
#include "support/LibreOfficePrint.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zk::test {
namespace {

QString RunTool(const QString& program, const QStringList& args, int timeoutMs = 180000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class CardSetPrintTest : public CardsFixture {};

TEST_F(CardSetPrintTest, PrintsOnePagePer44Rows)
{
    if (!test::LibreOfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed";
    variants = QStringList{"01"};
    // Three forms, one with values per pin, and enough elements for a second page.
    AddCardForm("10", QStringLiteral("Карта рабочих режимов резисторов"));
    AddCardForm("15", QStringLiteral("Карта рабочих режимов конденсаторов"));
    AddCardForm("64а", QStringLiteral("Карта рабочих режимов микросхем интегральных операционных усилителей"));
    for (int k = 1; k <= 5; ++k)
        AddComp(QStringLiteral("R%1").arg(k), "Резистор Р1-12-0,125", QStringLiteral("%1 кОм ±5%").arg(k * 10), "10",
                Values(QStringLiteral("0,0%1").arg(k)));
    for (int k = 1; k <= 12; ++k)
        AddComp(QStringLiteral("C%1").arg(k), "Конденсатор К10-17в", "0,1 мкФ", "15", Values("25"));
    clsAttrComp& da = AddComp("DA1", "Микросхема 1401УД2А", "", "64а", Values("5"));
    da.SetPinPropsByIndexVN(Values("1"), 0);
    clsAttDoc& doc = model.goAttDocCards;
    doc.set_aOboz(QStringLiteral("АБВГ.468332.005 Д4"));
    doc.set_aNaim(QStringLiteral("Модуль питания"));
    doc.set_aDesi(QStringLiteral("Петров"));
    doc.set_aFirm(QStringLiteral("ООО \"Зорвик\""));
    WriteTemplate();
    settings.gsOutCrFor = QStringLiteral("0");
    const CardsResult r = Build(QStringLiteral("01"), 0);
    const WorksheetPtr ws = Saved(r);
    const int pages = Pages(ws);
    EXPECT_EQ(pages, 6); // title, list, resistors, capacitors (2 elements), operational amplifier
    EXPECT_EQ(At(ws, 83, col::AZ), QString::number(pages));

    const QString dir = QStringLiteral(ZK_BINARY_DIR "/test-artifacts/cards");
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString xlsx = dir + QStringLiteral("/card-set.xlsx");
    ASSERT_TRUE(QFile::copy(r.path, xlsx));
    const QString pdf = test::PrintToPdf(xlsx, dir);
    ASSERT_FALSE(pdf.isEmpty());
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("841.89 x 595.")) || info.contains(QStringLiteral("842 x 595")))
        << info.toStdString();
    // Each page carries its own number in the title block, the first list sheet the total.
    for (int p = 2; p <= pages; ++p) {
        const QString text =
            RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                                  QString::number(p), pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("АБВГ.468332.005-01 Д4"))) << "page " << p;
    }
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf,
                                         dir + QStringLiteral("/card-set")});
}

} // namespace
} // namespace zk::test
