// A document of one variant of a group design lists what a design without variants lists:
// the example design, read through the simulated editor and classified over its active
// variants as the main window does, gives for each variant alone the same rows as a copy of
// the design whose components carry that variant's texts and no variant segments.
#include "DocumentsFixture.h"
#include "ExampleDesignRead.h"

#include "session/GroupDocumentSections.h"
#include "session/ProductVariants.h"

#include <QFile>

namespace zk::test {
namespace {

// The component as a design without variants holds it: its texts for the variant, plain.
std::unique_ptr<clsAttrComp> ReadFor(const clsAttrComp& c, const QString& vn)
{
    auto copy = std::make_unique<clsAttrComp>();
    copy->set_aRefDes(c.aRefDes());
    copy->set_Char(c.Char());
    copy->set_RefDesForSort(c.RefDesForSort());
    copy->set_aType(c.aType());
    copy->set_aType1(c.aType1());
    copy->set_aToler(c.aToler());
    const VariantTexts t = c.TextsForVariant(vn);
    copy->set_aTitle(t.title);
    copy->set_aSType(t.stype);
    copy->set_aValue(t.value);
    copy->set_aAddit(t.addit);
    copy->set_aDocum(t.docum);
    copy->set_aNote(t.note);
    return copy;
}

// A component the group document puts into the section of variant vn: constant data, or
// variable data that its note names for vn (or for every variant).
bool InVariant(const clsAttrComp& c, const QString& vn)
{
    if (c.ConstantData)
        return true;
    const QStringList own = c.arrVarNums();
    return c.VariableData && (own.value(0).isEmpty() || own.contains(vn));
}

// The document's rows below the header of the saved sheet, from its first text on: the
// designator, name, quantity and note columns as the kind lays them out, with each run of
// empty rows (a parting between groups) as one empty row. Where the empty marker row of a
// variant stands makes no record.
QStringList RowsOf(DriverRig& rig, const QString& kind)
{
    const int columns = kind == kKindPE ? 4 : kind == kKindSP ? 8 : 11;
    const WorkbookPtr saved = rig.Saved();
    if (!saved)
        return {};
    QStringList rows;
    for (const QString& row : Dump(*saved->Worksheets(1), columns, 2))
        if (!row.isEmpty() || (!rows.isEmpty() && !rows.last().isEmpty()))
            rows << row;
    return rows;
}

// The rows that differ, numbered from the first text.
QString Diff(const QStringList& group, const QStringList& plain)
{
    QString out;
    for (qsizetype i = 0; i < std::max(group.size(), plain.size()); ++i)
        if (group.value(i) != plain.value(i))
            out += QStringLiteral("%1: \"%2\" / \"%3\"\n").arg(i + 1).arg(group.value(i), plain.value(i));
    return out;
}

TEST(OneVariant, EachVariantAloneListsAsADesignWithoutVariants)
{
    DriverRig group;
    group.settings.gsOutPeFor = group.settings.gsOutSpFor = group.settings.gsOutVpFor = "2"; // editable
    QString prods;
    ASSERT_NO_FATAL_FAILURE(ReadExampleDesign(group.model, group.settings, group.prompter, prods, group.host.notes));

    // The main window's variants and sections, over every variant of the design.
    ProductVariants variants;
    variants.ListViewVarsCheck(prods);
    const VariantRows active = variants.ProductVarNums();
    ASSERT_GE(active.size(), 2u) << "the example is a group design";
    const BlankSettings blanks = BlankSettingsOf(group.settings);
    CompItemsToConstOrVariSections(group.model, variants.ActiveNumbers(), blanks);
    group.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));

    const QString out = ArtifactDir() + QStringLiteral("/one-variant");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    for (const VariantRow& v : active) {
        // The copy: what the variant's document takes, read for the variant, without segments.
        DriverRig plain;
        plain.settings = group.settings;
        plain.host.notes = group.host.notes;
        plain.model.goAttDoc.set_aOboz(group.model.goAttDoc.aOboz());
        bool constant = false, variable = false;
        for (const auto& c : group.model.garrComps)
            if (c && InVariant(*c, v.number)) {
                plain.model.garrComps.push_back(ReadFor(*c, v.number));
                constant = constant || c->ConstantData;
                variable = variable || !c->ConstantData;
            }
        ASSERT_TRUE(constant && variable)
            << "variant " << v.number.toStdString() << " holds constant and variable data";
        CompItemsToConstOrVariSections(plain.model, {}, blanks);

        for (const QString& kind : {kKindPE, kKindSP, kKindVP}) {
            SCOPED_TRACE(kind.toStdString() + " of " + v.number.toStdString());
            group.Create(kind, {v});
            plain.Create(kind);
            const QStringList groupRows = RowsOf(group, kind);
            const QStringList plainRows = RowsOf(plain, kind);
            EXPECT_GT(plainRows.size(), 40);
            const QString diff = Diff(groupRows, plainRows);
            EXPECT_TRUE(diff.isEmpty()) << "the one variant's rows / the copy's rows:\n" << diff.toStdString();
            QFile::copy(group.workspace.LastSavedPath(), out + u'/' + v.number + u' ' + kind + QStringLiteral(".xlsx"));
        }
    }
    EXPECT_TRUE(group.prompter.shown().empty()) << group.prompter.texts().join(u'\n').toStdString();
}

} // namespace
} // namespace zk::test
