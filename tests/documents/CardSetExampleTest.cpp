// The card sets of the bundled example design, read through the simulated editor as the
// program reads it, with the demo reference database and the template made from its card
// table: one set per product variant.
#include "CardsFixture.h"
#include "ExampleDesignRead.h"
#include "model/VarTaggedText.h"
#include "support/LibreOfficePrint.h"
#include "support/PrintedFrames.h"
#include "refdb/RefDbSqlite.h"
#include "refdb/clsPCADMSEDB.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace zk::test {
namespace {

QString Script(const char* name)
{
    QFile f(QStringLiteral(ZK_SOURCE_DIR "/data/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

// The designators of a designator text of a card page ("R1", "C1, C2", "DD2...DD4").
QStringList Designators(const QString& text)
{
    QStringList out;
    for (const QString& part : text.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const qsizetype dots = part.indexOf(QStringLiteral("..."));
        if (dots < 0) {
            out << part;
            continue;
        }
        const QString first = part.left(dots);
        const QString last = part.mid(dots + 3);
        qsizetype digits = first.size();
        while (digits > 0 && first.at(digits - 1).isDigit())
            --digits;
        const QString letters = first.left(digits);
        for (int n = first.mid(digits).toInt(); n <= last.mid(digits).toInt(); ++n)
            out << letters + QString::number(n);
    }
    return out;
}

class CardSetExampleTest : public CardsFixture {
protected:
    // The demo database made from data/, its tables read as the main window reads them,
    // the template made from its card table, and the example design read through the
    // simulated editor.
    void LoadExample()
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

        QString prods;
        QStringList notes;
        ASSERT_NO_FATAL_FAILURE(ReadExampleDesign(model, settings, prompter, prods, notes));
        model.goAttDocCards.set_aOboz(QStringLiteral("АБВГ.468332.015 Д4"));
    }

    static QString ArtifactDir()
    {
        // A folder of its own: the print test empties "cards" while this one may be printing.
        const QString dir = QStringLiteral(ZK_BINARY_DIR "/test-artifacts/cards-example");
        QDir().mkpath(dir);
        return dir;
    }
};

TEST_F(CardSetExampleTest, OneSetPerVariantOfTheExampleDesign)
{
    LoadExample();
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
        const QString copy = ArtifactDir() + QStringLiteral("/example-") + sVN + QStringLiteral(".xlsx");
        QFile::remove(copy);
        QFile::copy(r.path, copy);
    }
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

// A new user's first card set: every component of the example that carries card values has
// its card form from the demo database, and its element column shows, for the chosen
// variant, the values in the schematic as the documents read them (the common values too)
// and the values per standard of its name.
TEST_F(CardSetExampleTest, EveryComponentWithCardValuesHasItsFilledCard)
{
    LoadExample();
    const CardProperties table(props);
    settings.gsOutCrFor = QStringLiteral("0"); // for printing
    for (const char* nn : {"00", "02"}) {
        const QString sVN = QString::fromLatin1(nn);
        const int iVN = sVN.toInt() + 1;
        const CardsResult r = Build(sVN, iVN);
        ASSERT_TRUE(r.made) << nn << ": " << prompter.texts().join(u'\n').toStdString();
        const WorksheetPtr ws = Saved(r);
        const int pages = Pages(ws);

        // The lines of the list of cards: card name -> its sheets.
        QHash<QString, QString> sheetsOfCard;
        for (int row = 6; row <= 26; row += 2)
            if (!OnPage(ws, 2, row, col::D).isEmpty())
                sheetsOfCard.insert(OnPage(ws, 2, row, col::D), OnPage(ws, 2, row, col::AY));

        int checked = 0;
        QStringList forms;
        for (const auto& comp : model.garrComps) {
            const CardTexts inSch = comp->GetArrayAttrInSch();
            const CardTexts pinTexts = comp->GetArrayAttrPins();
            const bool carriesValues =
                std::any_of(inSch.begin(), inSch.end(), [](const QString& t) { return !t.isEmpty(); })
                || std::any_of(pinTexts.begin(), pinTexts.end(), [](const QString& t) { return !t.isEmpty(); });
            if (!carriesValues || !InCardSet(*comp, sVN))
                continue;
            const std::string at = comp->aRefDes().toStdString() + " / " + nn;
            const QString naim = comp->NaimForListView(sVN, BlankSettingsOf(settings));
            const QString number = table.CardNumberByNaim(naim);
            if (number.isEmpty()) {
                ADD_FAILURE() << at << ": no card form for " << naim.toStdString();
                continue;
            }
            forms << number;

            // Its element column: the page and the first column whose designators name it.
            const bool pins = CardFormHasPins(number);
            const QList<int> firstColumns = pins ? QList<int>{col::Y, col::AN} : QList<int>{col::Y, col::AI, col::AS};
            int page = 0, first = 0;
            for (int p = 3; p <= pages && !page; ++p)
                for (int c : firstColumns)
                    if (Designators(OnPage(ws, p, 4, c)).contains(comp->aRefDes())) {
                        page = p;
                        first = c;
                        break;
                    }
            ASSERT_GT(page, 0) << at << ": not on a card page";

            // The page belongs to the card's line in the list of cards.
            const QString cardName = host.names.value(number);
            ASSERT_TRUE(sheetsOfCard.contains(cardName)) << at << ": " << cardName.toStdString();
            const QStringList span = sheetsOfCard.value(cardName).split(QStringLiteral("—"));
            EXPECT_GE(page, span.first().toInt()) << at;
            EXPECT_LE(page, span.last().toInt()) << at;

            const int schColumn = pins ? first + 5 : first;
            const int ntdColumn = schColumn + 5;
            const CardTexts sch = comp->GetSchPropsByIndexVN(iVN);
            const CardTexts pin = comp->GetPinPropsByIndexVN(iVN);
            const CardTexts ntd = table.DBCardValuesByNaim(naim);
            int filled = 0;
            for (int n = 1; n <= kCardValueCount; ++n) {
                const QString want = TextForVariant(inSch[size_t(n - 1)], sVN);
                EXPECT_EQ(sch[size_t(n - 1)], want) << at << " value " << n;
                EXPECT_EQ(OnPage(ws, page, 8 + n, schColumn), want) << at << " value " << n;
                EXPECT_EQ(OnPage(ws, page, 8 + n, ntdColumn), ntd[size_t(n - 1)]) << at << " value " << n;
                if (pins) {
                    EXPECT_EQ(OnPage(ws, page, 8 + n, first), TextForVariant(pinTexts[size_t(n - 1)], sVN))
                        << at << " pin " << n;
                    EXPECT_EQ(pin[size_t(n - 1)], TextForVariant(pinTexts[size_t(n - 1)], sVN)) << at << " pin " << n;
                }
                filled += !want.isEmpty();
            }
            EXPECT_GT(filled, 0) << at;
            ++checked;
        }
        forms.removeDuplicates();
        EXPECT_GE(checked, 10) << nn;
        // Resistors, capacitors, a stabiliser and digital microcircuits carry values in the
        // example; each of their forms is in the set.
        for (const char* form : {"10", "15", "63", "64б"})
            EXPECT_TRUE(forms.contains(QString::fromUtf8(form))) << nn << ": " << form;

        // What the example holds, spelled out: R1's common values and its variant values.
        auto valueOf = [&](const QString& refDes, int n) {
            for (int p = 3; p <= pages; ++p)
                for (int c : {col::Y, col::AI, col::AS})
                    if (Designators(OnPage(ws, p, 4, c)).contains(refDes))
                        return OnPage(ws, p, 8 + n, c);
            return QString();
        };
        EXPECT_EQ(valueOf(QStringLiteral("R1"), 3), QStringLiteral("0,012")) << nn;
        EXPECT_EQ(valueOf(QStringLiteral("R1"), 8), QStringLiteral("+55")) << nn;
        EXPECT_EQ(valueOf(QStringLiteral("R1"), 6), sVN == u"02" ? QStringLiteral("12") : QStringLiteral("5")) << nn;

        const QString copy = ArtifactDir() + QStringLiteral("/example-print-") + sVN + QStringLiteral(".xlsx");
        QFile::remove(copy);
        QFile::copy(r.path, copy);

        // Printed: one sheet of paper per page, the resistors' card with R1's values.
        if (sVN != u"00" || !LibreOfficeInstalled())
            continue;
        const QString pdf = PrintToPdf(copy, ArtifactDir());
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_TRUE(RunProgram(QStringLiteral("pdfinfo"), {pdf})
                        .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));
        const QString page3 = RunProgram(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-f"), QStringLiteral("3"), QStringLiteral("-l"),
                                          QStringLiteral("3"), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const char* shown : {"Карта рабочих режимов резисторов", "R1", "2000", "0,012", "+55"})
            EXPECT_TRUE(page3.contains(QString::fromUtf8(shown))) << shown << "\n" << page3.toStdString();
        RunProgram(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                    QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("3"), pdf,
                    ArtifactDir() + QStringLiteral("/example-print")});
    }
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

} // namespace
} // namespace zk::test
