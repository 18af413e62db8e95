// The card sets of the bundled example design, read through the simulated editor as the
// program reads it, with the demo reference database and the template made from its card
// table: one set per product variant.
#include "CardsFixture.h"
#include "pcad/AttributesFromPCAD.h"
#include "pcad/DbxLink.h"
#include "pcad/PcadWindows.h"
#include "platform/dbx/EditorDesktop.h"
#include "refdb/RefDbSqlite.h"
#include "refdb/clsPCADMSEDB.h"

#include <QDir>
#include <QFile>

namespace zk::test {
namespace {

QString Script(const char* name)
{
    QFile f(QStringLiteral(ZK_SOURCE_DIR "/data/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

class CardSetExampleTest : public CardsFixture {};

TEST_F(CardSetExampleTest, OneSetPerVariantOfTheExampleDesign)
{
    const QString dbDir = tmp.path() + QStringLiteral("/db");
    QString error;
    ASSERT_TRUE(QDir().mkpath(dbDir));
    ASSERT_TRUE(
        CreateRefDatabase(dbDir + QStringLiteral("/BAZA.mdb"), {Script("schema.sql"), Script("seed.sql")}, &error))
        << error.toStdString();
    clsPCADMSEDB db(prompter, clock);
    db.set_ThisAppPath(dbDir);
    bool conn = false;
    ASSERT_TRUE(db.ConnIsExist(conn));
    cards = db.ArrayCards();
    props = db.ArrayProperties();
    db.FillingArrayForMask();
    db.ArrayMaskUpdate();
    db.ConnEnd(conn);
    for (const QStringList& card : cards)
        host.names.insert(card.value(32), card.value(33));
    WriteTemplate();

    PcadContext pcad;
    pcad.desktop = EditorDesktop::Create();
    pcad.editorRegistry = QStringLiteral(ZK_SOURCE_DIR "/examples/editors.json");
    FindPcadWindows(pcad);
    ASSERT_TRUE(SelectPcadWindow(pcad, 0));
    ASSERT_TRUE(InstalDBXDLL(pcad, prompter));
    ASSERT_TRUE(PcadIsOpen(pcad, prompter, pcad.gsPcadApp));
    DesignExchange x{pcad, model, settings, prompter, nullptr, QStringLiteral("PC"), QStringLiteral("user"), {}};
    QString prods;
    QStringList notes;
    AttributesFromPCAD(x, prods, notes, nullptr, nullptr);
    ASSERT_GE(model.garrComps.size(), 100u);
    ASSERT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();

    model.goAttDocCards.set_aOboz(QStringLiteral("АБВГ.468332.015 Д4"));
    const QString dir = QStringLiteral(ZK_BINARY_DIR "/test-artifacts/cards");
    QDir().mkpath(dir);
    for (const char* nn : {"00", "01", "02"}) {
        const QString sVN = QString::fromLatin1(nn);
        const CardsResult r = Build(sVN, sVN.toInt() + 1);
        ASSERT_TRUE(r.made) << nn << ": " << prompter.texts().join(u'\n').toStdString();
        const WorksheetPtr ws = Saved(r);
        EXPECT_GE(Pages(ws), 3) << nn;
        EXPECT_FALSE(OnPage(ws, 3, 4, col::Y).isEmpty()) << nn; // a card page with an element
        EXPECT_EQ(At(ws, 83, col::AZ), QString::number(Pages(ws))) << nn;
        EXPECT_FALSE(At(ws, 50, col::D).isEmpty()) << nn;
        EXPECT_EQ(At(ws, 18, col::C), sVN == u"00" ? QStringLiteral("АБВГ.468332.015 Д4")
                                                   : QStringLiteral("АБВГ.468332.015-") + sVN + QStringLiteral(" Д4"));
        const QString copy = dir + QStringLiteral("/example-") + sVN + QStringLiteral(".xlsx");
        QFile::remove(copy);
        QFile::copy(r.path, copy);
    }
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

} // namespace
} // namespace zk::test
