/*
 * Drives the bundled example through the steps the program takes. It lists editor windows from the
 * example registry, then for each of the two rows it chooses the row, binds its DBX library,
 * checks the editor is open and reads its selected reference designator, then opens the design and
 * walks its design attributes and components. `ctx` carries the state between these calls:
 * choosing a row sets `gsPcadApp`, binding sets `dbx()`, and opening fills `gtContext`, which each
 * walk starts from. Each design is closed before the next row, so the desktop counts no open link.
 */
#include "pcad/DbxLink.h"
#include "pcad/PcadWindows.h"
#include "platform/dbx/EditorDesktop.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/text/Cp1251.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zk;

namespace {

// The bundled example (the run script's design) must stay readable through the link and
// hold what the design reader expects, without being changed by the test.
TEST(ExampleDesign, EveryListedEditorServesItsDesign)
{
    PcadContext ctx;
    ctx.desktop = EditorDesktop::Create();
    ctx.editorRegistry = QStringLiteral(ZK_SOURCE_DIR "/examples/editors.json");
    FindPcadWindows(ctx);
    // The example registry must give exactly two rows, and the loop below visits both by index.
    ASSERT_EQ(ctx.garrPcadWindows.size(), 2u);

    // Allowed component attribute names are the fixed names, or a number from 1 to 31 followed by
    // _InSch or _Pins.
    const QRegularExpression componentName(QStringLiteral(
        "^(Title|Type1|SType|Value|Addit|Docum|Note|ProductVars|([1-9]|[12][0-9]|3[01])_(InSch|Pins))$"));
    const QRegularExpression designName(
        QStringLiteral("^(PROJ|PERV|SPRA|DESI|CHEC|ADDB|ADDF|NCON|APPR|OBLU|OBOZ|NAIM|LITE|FIRM|IZME|IZML|NDOC|INPO|"
                       "INVZ|INDU|ALIT|ADOC|ICUS|PRODS[0-9]{1,2}|NOTES[0-9]{1,2})$"));
    // A reference designator is upper-case letters followed by digits, such as R10 or DD2;
    // SelectedRefDes is given this as its check.
    const auto isRefDes = [](const QString& s) {
        return QRegularExpression(QStringLiteral("^[A-Z]+[0-9]+$")).match(s).hasMatch();
    };

    for (int row = 0; row < 2; ++row) {
        // A fresh prompter for each row, so the empty-messages check sees only this row's boxes.
        ScriptedPrompter prompter;
        ASSERT_TRUE(SelectPcadWindow(ctx, row));
        ASSERT_TRUE(InstalDBXDLL(ctx, prompter));
        ASSERT_TRUE(PcadIsOpen(ctx, prompter, ctx.gsPcadApp));
        // A schematic editor must have R10 selected; an editor of any other kind must have DD2.
        EXPECT_EQ(SelectedRefDes(ctx, prompter, ctx.gsPcadApp, isRefDes),
                  ctx.gsPcadApp == u"sch" ? QStringLiteral("R10") : QStringLiteral("DD2"));
        EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();

        ASSERT_EQ(OpenPcadDesign(ctx, prompter, ctx.gsPcadApp), 0);
        DbxApi& dbx = *ctx.dbx();
        TAttribute a;
        int designAttributes = 0;
        // The walk stops at the first nonzero status, which is how the API ends a list.
        for (DbxLong s = dbx.TGetFirstDesignAttribute(ctx.gtContext, a); s == 0;
             s = dbx.TGetNextDesignAttribute(ctx.gtContext, a)) {
            ++designAttributes;
            EXPECT_TRUE(designName.match(a.name()).hasMatch()) << a.name().toStdString();
            EXPECT_FALSE(a.value().contains(u'я')) << a.value().toStdString(); // stored escaped
        }
        EXPECT_GE(designAttributes, 15);

        int components = 0, excluded = 0, withCards = 0;
        TComponent c;
        for (DbxLong s = dbx.TGetFirstComponent(ctx.gtContext, c); s == 0;
             s = dbx.TGetNextComponent(ctx.gtContext, c)) {
            ++components;
            const QByteArray refDes = c.refDes().toLocal8Bit();
            // The attribute walk runs on a copy of the context, so the outer component walk's
            // position in gtContext stays where it was.
            DbxContext walk = ctx.gtContext;
            QStringList names;
            bool cards = false;
            // The reference designator is passed as code page 1251 bytes, the encoding the fixed
            // fields hold.
            for (DbxLong t = dbx.TGetFirstCompAttribute(walk, EncodeCp1251(c.refDes()), a); t == 0;
                 t = dbx.TGetNextCompAttribute(walk, a)) {
                names << a.name();
                // Type skips the name and non-empty checks; instead it must be the first name,
                // which is checked after the walk.
                if (a.name() == u"Type")
                    continue;
                EXPECT_TRUE(componentName.match(a.name()).hasMatch())
                    << refDes.constData() << " " << a.name().toStdString();
                EXPECT_FALSE(a.value().isEmpty()) << refDes.constData() << " " << a.name().toStdString();
                EXPECT_FALSE(a.value().contains(u'я'));
                // Any name with an underscore, one of the numbered _InSch or _Pins entries, counts
                // the component as having cards.
                cards = cards || a.name().contains(u'_');
                if (a.name() == u"Note" && a.value() == u"Не устанавливаетс[ya]")
                    ++excluded;
            }
            // The bool adds 0 or 1.
            withCards += cards;
            EXPECT_EQ(names.value(0), QStringLiteral("Type")) << refDes.constData();
            EXPECT_TRUE(names.contains(QStringLiteral("Title"))) << refDes.constData();
        }
        EXPECT_EQ(components, 150);
        EXPECT_GE(excluded, 3);
        EXPECT_GE(withCards, 10);
        EXPECT_EQ(TCloseDesign(ctx), 0);
        // Closing must release the link, or later opens would find it still counted.
        EXPECT_EQ(ctx.desktop->OpenLinkCount(), 0);
    }
    // After both rows, one file name is kept for each kind.
    EXPECT_EQ(ctx.gsSchFile, QStringLiteral("power-module.sch.json"));
    EXPECT_EQ(ctx.gsPcbFile, QStringLiteral("power-module.pcb.json"));
}

} // namespace
