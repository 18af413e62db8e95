// A group document tells the reader of each of its variants what that variant's own document
// tells: the constant records together with the variant's section give, designator by
// designator, the same name, note and fitting, and name by name the same quantity, as the
// document built for the variant alone. Both are read back from their saved workbooks.
#include "DocumentsFixture.h"
#include "ExampleDesignRead.h"

#include "documents/SheetRows.h"
#include "model/clsRefDes.h"
#include "session/GroupDocumentSections.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

namespace zk::test {
namespace {

const QString kConstantPart = QStringLiteral("_");

// What a reader learns about one designator.
struct Listed {
    QString name; // without the title and the document its group heading may carry instead
    QString note; // the lines of the note as printed, one under the other
    bool fitted = true;
};

// One part of a document: the constant records, or one variant's section.
struct Part {
    std::map<QString, Listed> byRefDes;
    std::map<QString, int> quantityByName; // name and note (list of elements) as printed
    QStringList printed;                   // each record's name exactly as printed, its lines joined
};

// The titles and documents of the design's components in every variant: a record that forms
// a group of its own carries them in its name, a record under a heading leaves them to it.
struct NameFrame {
    QStringList titles, docums; // with every blank removed, the longest first

    explicit NameFrame(const std::vector<std::unique_ptr<clsAttrComp>>& comps)
    {
        for (const auto& c : comps) {
            if (!c)
                continue;
            // Read as each of its variants reads it: a record never prints another reading.
            for (const QString& v : c->arrVarNums()) {
                const VariantTexts t = c->TextsForVariant(v);
                titles << Squeezed(t.title);
                docums << Squeezed(t.docum);
            }
        }
        for (QStringList* list : {&titles, &docums}) {
            list->removeAll(QString());
            list->removeDuplicates();
            std::sort(list->begin(), list->end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
        }
    }
    static QString Squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }
    QString Bare(const QString& printed) const
    {
        QString name = Squeezed(printed);
        for (const QString& t : titles)
            if (name.startsWith(t) && name.size() > t.size()) {
                name.remove(0, t.size());
                break;
            }
        for (const QString& d : docums)
            if (name.endsWith(d) && name.size() > d.size()) {
                name.chop(d.size());
                break;
            }
        return name;
    }
};

// The parts of a saved editable document, by variant number: before the first variant
// heading the constant part, after it the section of that variant. A document of one
// variant is that variant's part alone.
std::map<QString, Part> PartsOf(Worksheet& ws, const QString& kind, const VariantRows& variants, const NameFrame& frame,
                                const ProgramSettings& settings)
{
    const ColumnMap m = kind == kKindPE   ? ColumnsPE(settings.gbPEWithFieldZona)
                        : kind == kKindSP ? ColumnsSP()
                                          : ColumnsVP();
    const int colRefDes = kind == kKindPE ? m.colPoz : kind == kKindSP ? m.colRefDes : 0;
    const int colNote = kind == kKindPE ? m.colRefDes : 0;
    const QString base = DesignationBase(ws.Name());
    std::map<QString, QString> partOfHeading;
    for (const VariantRow& v : variants)
        partOfHeading[v.number == u"00" || v.number == u"00.00" ? base : base + u'-' + v.number] = v.number;

    std::map<QString, Part> parts;
    QString part = variants.size() == 1 ? variants.front().number : kConstantPart;
    ScriptedPrompter prompter;
    struct Record {
        QStringList refDes, name, note;
        int quantity = 0;
        bool fitted = true;
    };
    std::optional<Record> open;
    const auto close = [&] {
        if (!open)
            return;
        Part& p = parts[part];
        const Listed listed{frame.Bare(open->name.join(u' ')), open->note.join(u'\n'), open->fitted};
        p.quantityByName[listed.name + u'|' + listed.note] += open->quantity;
        p.printed << open->name.join(u' ');
        const QString list = clsRefDes::P3ToComma(open->refDes.join(u','), prompter);
        for (QString refDes : list.split(u',', Qt::SkipEmptyParts)) {
            refDes = refDes.trimmed();
            EXPECT_FALSE(p.byRefDes.count(refDes)) << refDes.toStdString() << " twice in " << part.toStdString();
            p.byRefDes[refDes] = listed;
        }
        open.reset();
    };
    const auto text = [&](int r, int c) { return c > 0 ? ws.CellText(r, c).trimmed() : QString(); };
    for (int r = 1; r <= ws.UsedArea().r2; ++r) {
        const QString name = text(r, m.colNaim);
        if (const auto heading = partOfHeading.find(name); heading != partOfHeading.end() && variants.size() > 1) {
            close();
            part = heading->second;
            parts[part]; // a variant with no records of its own says "Отсутствуют"
            continue;
        }
        const QString quantity = text(r, m.colKol);
        const QString refDes = text(r, colRefDes), note = text(r, colNote);
        if (!quantity.isEmpty()) {
            close();
            const bool white = ws.EffectiveStyle(r, m.colNaim).fontColor.ToRgb() == 0xFFFFFF
                               || ws.EffectiveStyle(r, m.colKol).fontColor.ToRgb() == 0xFFFFFF;
            open = Record{{}, {}, {}, quantity.toInt(), !white};
        } else if (name.isEmpty() && refDes.isEmpty() && note.isEmpty()) {
            close(); // an empty row ends a record; a heading follows one
            continue;
        }
        if (!open)
            continue;
        const std::initializer_list<std::pair<QStringList*, QString>> columns{
            {&open->name, name}, {&open->refDes, refDes}, {&open->note, note}};
        for (const auto& [lines, t] : columns)
            if (!t.isEmpty())
                *lines << t;
    }
    close();
    EXPECT_EQ(parts.size(), variants.size() == 1 ? 1u : variants.size() + 1)
        << kind.toStdString() << ": a part for the constant data and each variant";
    return parts;
}

// The constant part with the section of the variant, as one part.
Part WithConstantPart(std::map<QString, Part>& parts, const QString& vn)
{
    Part joined = parts[kConstantPart];
    for (const auto& [refDes, listed] : parts[vn].byRefDes) {
        EXPECT_FALSE(joined.byRefDes.count(refDes))
            << refDes.toStdString() << " in the constant part and in the section of " << vn.toStdString();
        joined.byRefDes[refDes] = listed;
    }
    for (const auto& [name, quantity] : parts[vn].quantityByName)
        joined.quantityByName[name] += quantity;
    joined.printed += parts[vn].printed;
    return joined;
}

// The designators and names where the two parts tell different things.
QString Differences(const Part& group, const Part& alone)
{
    QString out;
    const auto show = [](const std::map<QString, Listed>& m, const QString& refDes) {
        const auto it = m.find(refDes);
        if (it == m.end())
            return QStringLiteral("(not listed)");
        const Listed& l = it->second;
        return QStringList{l.name, QString(l.note).replace(u'\n', u'/'),
                           l.fitted ? QStringLiteral("fitted") : QStringLiteral("not fitted")}
            .join(QStringLiteral(" | "));
    };
    QStringList refDes;
    for (const auto* m : {&group.byRefDes, &alone.byRefDes})
        for (const auto& [d, listed] : *m)
            refDes << d;
    refDes.removeDuplicates();
    for (const QString& d : refDes)
        if (show(group.byRefDes, d) != show(alone.byRefDes, d))
            out += QStringLiteral("%1: %2 / %3\n").arg(d, show(group.byRefDes, d), show(alone.byRefDes, d));
    QStringList names;
    for (const auto* m : {&group.quantityByName, &alone.quantityByName})
        for (const auto& [n, q] : *m)
            names << n;
    names.removeDuplicates();
    for (const QString& n : names) {
        const auto count = [&](const std::map<QString, int>& m) {
            const auto it = m.find(n);
            return it == m.end() ? 0 : it->second;
        };
        if (count(group.quantityByName) != count(alone.quantityByName))
            out += QStringLiteral("%1: quantity %2 / %3\n")
                       .arg(n)
                       .arg(count(group.quantityByName))
                       .arg(count(alone.quantityByName));
    }
    return out;
}

const VariantRows kThreeVariants{{"00", "", "О1"}, {"01", "А", "О1"}, {"02", "Б", "О1"}};
// The main window shows 03 active beside them: it has no part in any document built here.
const QStringList kWindowActive{"00", "01", "02", "03"};

// Every group document of the three variants: each choice of two or more, in list order.
std::vector<VariantRows> GroupChoices()
{
    std::vector<VariantRows> choices;
    for (unsigned mask = 1; mask < 8; ++mask) {
        VariantRows rows;
        for (size_t k = 0; k < kThreeVariants.size(); ++k)
            if (mask & (1u << k))
                rows.push_back(kThreeVariants[k]);
        if (rows.size() >= 2)
            choices.push_back(rows);
    }
    return choices;
}

QString Numbers(const VariantRows& rows)
{
    QStringList numbers;
    for (const VariantRow& v : rows)
        numbers << v.number;
    return numbers.join(u' ');
}

// The cells of every sheet of the workbook whose text holds `text`, as "sheet!row,column: text".
QStringList CellsHolding(const Workbook& book, const QString& text)
{
    QStringList found;
    for (int i = 1; i <= book.Count(); ++i) {
        Worksheet& ws = *book.Worksheets(i);
        const Area used = ws.UsedArea();
        for (int r = used.r1; r <= used.r2; ++r)
            for (int c = used.c1; c <= used.c2; ++c)
                if (const QString cell = ws.CellText(r, c); cell.contains(text))
                    found << QStringLiteral("%1!%2,%3: %4").arg(ws.Name()).arg(r).arg(c).arg(cell);
    }
    return found;
}

// The documents of a design: each variant's own, by kind and variant number, and the group
// documents, by their variant numbers ("00 01"), kind and part.
struct Documents {
    std::map<QString, std::map<QString, Part>> alone;
    std::map<QString, std::map<QString, std::map<QString, Part>>> group;

    // The designators of a part of a group document (not the header's "Поз. обозначение").
    QStringList In(const QString& numbers, const QString& kind, const QString& part)
    {
        static const QRegularExpression designator(QStringLiteral("^[A-Z]+[0-9]+$"));
        QStringList refDes;
        for (const auto& [d, listed] : group[numbers][kind][part].byRefDes)
            if (designator.match(d).hasMatch())
                refDes << d;
        return refDes;
    }
};

// Builds each document of the rig's design for each variant alone and as a group document of
// each choice of two or more variants, the main window's sections decided over kWindowActive,
// and compares each variant's part of the group documents with its own document. No
// document holds `neverPrinted` (when given) in any cell, and no build changes the window's
// sections.
Documents ExpectEachVariantAsAlone(DriverRig& rig, const QString& artifacts, const QString& neverPrinted = {})
{
    const auto expectNeverPrinted = [&](const Workbook& book) {
        if (!neverPrinted.isEmpty()) {
            const QStringList cells = CellsHolding(book, neverPrinted);
            EXPECT_TRUE(cells.isEmpty()) << cells.join(u'\n').toStdString();
        }
    };
    rig.settings.gsOutPeFor = rig.settings.gsOutSpFor = rig.settings.gsOutVpFor = "2"; // editable
    rig.host.notes = {QString()};
    rig.host.variants = kThreeVariants;
    CompItemsToConstOrVariSections(rig.model, kWindowActive, BlankSettingsOf(rig.settings));
    const auto windowSections = [&] {
        std::vector<std::pair<bool, bool>> flags;
        for (const auto& c : rig.model.garrComps)
            flags.emplace_back(c && c->ConstantData, c && c->VariableData);
        return flags;
    };
    const auto shown = windowSections();
    const NameFrame frame(rig.model.garrComps);
    const QString out = ArtifactDir() + u'/' + artifacts;
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    Documents docs;
    for (const QString& kind : {kKindPE, kKindSP, kKindVP}) {
        SCOPED_TRACE(kind.toStdString());
        for (const VariantRow& v : kThreeVariants) {
            rig.Create(kind, {v});
            WorkbookPtr own = rig.Saved();
            if (!own) {
                ADD_FAILURE() << "no document of " << v.number.toStdString() << " saved";
                continue;
            }
            QFile::copy(rig.workspace.LastSavedPath(), out + u'/' + kind + u' ' + v.number + QStringLiteral(".xlsx"));
            expectNeverPrinted(*own);
            docs.alone[kind][v.number] = PartsOf(*own->Worksheets(1), kind, {v}, frame, rig.settings)[v.number];
            EXPECT_FALSE(docs.alone[kind][v.number].quantityByName.empty());
        }
        for (const VariantRows& chosen : GroupChoices()) {
            const QString numbers = Numbers(chosen);
            SCOPED_TRACE("group document of " + numbers.toStdString());
            rig.Create(kind, chosen);
            WorkbookPtr saved = rig.Saved();
            if (!saved) {
                ADD_FAILURE() << "no group document saved";
                continue;
            }
            QFile::copy(rig.workspace.LastSavedPath(), out + u'/' + kind + u' ' + numbers + QStringLiteral(".xlsx"));
            expectNeverPrinted(*saved);
            std::map<QString, Part>& group = docs.group[numbers][kind];
            group = PartsOf(*saved->Worksheets(1), kind, chosen, frame, rig.settings);
            for (const VariantRow& v : chosen) {
                SCOPED_TRACE("variant " + v.number.toStdString());
                const QString diff = Differences(WithConstantPart(group, v.number), docs.alone[kind][v.number]);
                EXPECT_TRUE(diff.isEmpty()) << "the group document / the variant's own:\n" << diff.toStdString();
            }
        }
    }
    EXPECT_TRUE(windowSections() == shown) << "a document changed the main window's sections";
    EXPECT_TRUE(rig.prompter.shown().empty()) << rig.prompter.texts().join(u'\n').toStdString();
    return docs;
}

// The example design read into the rig under its designation; its notes into `notes`, when
// given (the documents then print them).
void ReadTheExample(DriverRig& rig, QStringList* notes = nullptr)
{
    QString prods;
    QStringList read;
    ASSERT_NO_FATAL_FAILURE(ReadExampleDesign(rig.model, rig.settings, rig.prompter, prods, notes ? *notes : read));
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
}

// The example design: R58 is not fitted in 00 and fitted in 01 and 02.
TEST(GroupDocumentParts, EachVariantOfTheExampleReadsAsItsOwnDocument)
{
    DriverRig rig;
    ASSERT_NO_FATAL_FAILURE(ReadTheExample(rig));
    Documents docs = ExpectEachVariantAsAlone(rig, QStringLiteral("group-parts-example"));

    // The documents of each variant alone: R58 listed as not fitted in 00, fitted in 01 and 02.
    const QString r58 = QStringLiteral("R58");
    for (const char* vn : {"00", "01", "02"}) {
        SCOPED_TRACE(vn);
        const bool fitted = QString::fromLatin1(vn) != u"00";
        const auto& pe = docs.alone[kKindPE][vn].byRefDes;
        ASSERT_TRUE(pe.count(r58));
        EXPECT_EQ(pe.at(r58).fitted, fitted);
        EXPECT_EQ(docs.alone[kKindSP][vn].byRefDes.count(r58), fitted ? 1u : 0u);
    }

    // R10 and R11 read "10 кОм" in 00 and 01 and "15 кОм" in 02: the constant data of a group
    // document of 00 and 01, each variant's own of one with 02. R12 reads alike in all three.
    struct Where {
        const char* numbers;
        QStringList constant, sections; // parts that list R10 and R11
    };
    const Where wheres[] = {{"00 01", {"_"}, {}},
                            {"00 02", {}, {"00", "02"}},
                            {"01 02", {}, {"01", "02"}},
                            {"00 01 02", {}, {"00", "01", "02"}}};
    for (const Where& w : wheres)
        for (const QString& kind : {kKindPE, kKindSP}) {
            SCOPED_TRACE(kind.toStdString() + " of " + w.numbers);
            QStringList listing;
            for (const QString& part : QStringList{"_", "00", "01", "02"}) {
                const QStringList in = docs.In(QString::fromLatin1(w.numbers), kind, part);
                if (in.contains(QStringLiteral("R10")) && in.contains(QStringLiteral("R11")))
                    listing << part;
                EXPECT_EQ(in.contains(QStringLiteral("R12")), part == u"_") << part.toStdString();
            }
            EXPECT_EQ(listing, w.constant + w.sections);
        }
}

// DA1 of the example with a blank after its title in 01 only, as an editor or a designer may
// leave it: 00's and 01's lists of elements print it alike, under the heading "Микросхемы"
// with the other microcircuits of its letter, and a group document lists it in the constant
// part. The stored title keeps its blank.
TEST(GroupDocumentParts, ATitlesEndBlankChangesNoDocumentOfTheExample)
{
    DriverRig rig;
    ASSERT_NO_FATAL_FAILURE(ReadTheExample(rig, &rig.host.notes));
    rig.settings.gsOutPeFor = "2"; // editable
    const QString title = QStringLiteral("<00>Микросхема</00><01>Микросхема </01><02>Микросхема</02>");
    clsAttrComp* da1 = nullptr;
    for (const auto& c : rig.model.garrComps)
        if (c && c->aRefDes() == u"DA1")
            da1 = c.get();
    ASSERT_TRUE(da1);
    da1->set_aTitle(title);

    const ColumnMap m = ColumnsPE(rig.settings.gbPEWithFieldZona);
    const QString record = QStringLiteral("142ЕН5А бК0.347.098-05 ТУ");
    for (const VariantRow& v : {kThreeVariants[0], kThreeVariants[1]}) {
        SCOPED_TRACE(v.number.toStdString());
        rig.Create(kKindPE, {v});
        const WorkbookPtr saved = rig.Saved();
        ASSERT_TRUE(saved);
        Worksheet& ws = *saved->Worksheets(1);
        // The record, and the heading its group of rows begins with.
        int row = 0;
        for (int r = 1; r <= ws.UsedArea().r2 && row == 0; ++r)
            if (ws.CellText(r, m.colNaim) == record)
                row = r;
        ASSERT_GT(row, 0) << Dump(ws, m.colRefDes).join(u'\n').toStdString();
        int top = row;
        while (top > 1 && !ws.CellText(top - 1, m.colNaim).isEmpty())
            --top;
        EXPECT_EQ(ws.CellText(top, m.colNaim), QStringLiteral("Микросхемы"));
        EXPECT_EQ(ws.CellText(row, m.colPoz), QStringLiteral("DA1"));
    }

    const VariantRows group{kThreeVariants[0], kThreeVariants[1]};
    rig.Create(kKindPE, group);
    const WorkbookPtr saved = rig.Saved();
    ASSERT_TRUE(saved);
    std::map<QString, Part> parts =
        PartsOf(*saved->Worksheets(1), kKindPE, group, NameFrame(rig.model.garrComps), rig.settings);
    EXPECT_TRUE(parts[kConstantPart].byRefDes.count(QStringLiteral("DA1")));
    EXPECT_EQ(da1->aTitle(), title);
    EXPECT_TRUE(rig.prompter.shown().empty()) << rig.prompter.texts().join(u'\n').toStdString();
}

// The components of the example with the designators given, in that order; fails the test
// where one is missing.
std::vector<clsAttrComp*> ExampleComps(ModelContext& model, const QStringList& refDes)
{
    std::vector<clsAttrComp*> found;
    for (const QString& d : refDes) {
        clsAttrComp* comp = nullptr;
        for (const auto& c : model.garrComps)
            if (c && c->aRefDes() == d)
                comp = c.get();
        EXPECT_TRUE(comp) << d.toStdString();
        if (comp)
            found.push_back(comp);
    }
    return found;
}

// Variant 00 of the example as its own document and as the group document of 00 and 01
// (the constant part with the section of 00) tell it, by kind.
std::vector<std::pair<std::string, Part>> VariantZeroParts(Documents& docs, const QString& kind)
{
    return {{"00 alone", docs.alone[kind][QStringLiteral("00")]},
            {"00 in the group of 00 01",
             WithConstantPart(docs.group[QStringLiteral("00 01")][kind], QStringLiteral("00"))}};
}

// The example's relays with a blank typed after their record type instead of before their
// subtype, and C31...C36 with the subtype "К10-17 @Б": each document prints the record type
// and the subtype joined as typed, blank and all, as the main window's list shows the name.
TEST(GroupDocumentParts, ABlankBetweenTheRecordTypeAndTheSubtypePrintsAsTyped)
{
    DriverRig rig;
    ASSERT_NO_FATAL_FAILURE(ReadTheExample(rig));
    const std::vector<clsAttrComp*> relays = ExampleComps(rig.model, {"K1", "K2"});
    const std::vector<clsAttrComp*> capacitors = ExampleComps(rig.model, {"C31", "C32", "C33", "C34", "C35", "C36"});
    ASSERT_EQ(relays.size() + capacitors.size(), 8u);
    for (clsAttrComp* k : relays) {
        k->set_aType1(QStringLiteral("РЭС49 "));
        k->set_aSType(QStringLiteral("РС4.569.421-00"));
    }
    for (clsAttrComp* c : capacitors)
        c->set_aSType(QStringLiteral("К10-17 @Б"));
    Documents docs = ExpectEachVariantAsAlone(rig, QStringLiteral("group-parts-type-blank"), QStringLiteral("РЭС49РС"));

    const BlankSettings blanks = BlankSettingsOf(rig.settings);
    const QString relay = QStringLiteral("Реле РЭС49 РС4.569.421-00 РС0.452.043 ТУ");
    EXPECT_EQ(relays[0]->NaimForListView(QStringLiteral("00"), blanks), relay);
    const QString capacitor = QStringLiteral("К10-17 Б 1 мкФ");
    EXPECT_TRUE(capacitors[0]->NaimForListView(QStringLiteral("00"), blanks).contains(capacitor));
    for (const QString& kind : {kKindPE, kKindSP, kKindVP}) {
        // The purchased-items list prints the document in a column of its own.
        const QString printedRelay = kind == kKindVP ? QStringLiteral("Реле РЭС49 РС4.569.421-00") : relay;
        for (const auto& [where, part] : VariantZeroParts(docs, kind)) {
            SCOPED_TRACE(kind.toStdString() + ", " + where);
            EXPECT_TRUE(part.printed.contains(printedRelay)) << part.printed.join(u'\n').toStdString();
            const QStringList withCapacitor = part.printed.filter(QStringLiteral("К10-17"));
            EXPECT_EQ(withCapacitor.filter(capacitor).size(), 1) << withCapacitor.join(u'\n').toStdString();
            EXPECT_TRUE(withCapacitor.filter(QStringLiteral("К10-17Б")).isEmpty());
        }
    }
}

// DD6's document and HL2's title typed with a doubled blank, and DD4's document so in the
// segment of 01 only: every document and every part of a group document prints them as the
// others of their kind, DD5 and DD6 in one record, HL1 to HL4 in one (one line each in the
// purchased-items list, with the quantities 2 and 4), DD4 in the constant data of 00 and 01,
// and no cell of any document holds a doubled blank.
TEST(GroupDocumentParts, ADoubledBlankInATitleOrADocumentSplitsNoRecord)
{
    DriverRig rig;
    ASSERT_NO_FATAL_FAILURE(ReadTheExample(rig));
    const std::vector<clsAttrComp*> comps = ExampleComps(rig.model, {"DD4", "DD6", "HL2"});
    ASSERT_EQ(comps.size(), 3u);
    const QString doc = QStringLiteral("АЕЯР.431200.424-05 ТУ"), doubled = QStringLiteral("АЕЯР.431200.424-05  ТУ");
    comps[0]->set_aDocum(QStringLiteral("<00>%1</00><01>%2</01><02>%1</02>").arg(doc, doubled));
    comps[1]->set_aDocum(doubled);
    comps[2]->set_aTitle(QStringLiteral("Индикатор  единичный"));
    Documents docs = ExpectEachVariantAsAlone(rig, QStringLiteral("group-parts-doubled-blank"), QStringLiteral("  "));

    struct Record {
        const char* type1;
        int quantity;
    };
    for (const QString& kind : {kKindPE, kKindSP, kKindVP}) {
        for (const auto& [where, part] : VariantZeroParts(docs, kind)) {
            SCOPED_TRACE(kind.toStdString() + ", " + where);
            for (const Record& r : {Record{"1554ТМ2", 2}, Record{"3Л341Г", 4}}) {
                const QString type1 = QString::fromUtf8(r.type1);
                EXPECT_EQ(part.printed.filter(type1).size(), 1) << part.printed.join(u'\n').toStdString();
                int quantity = 0;
                for (const auto& [name, q] : part.quantityByName)
                    if (name.contains(type1))
                        quantity += q;
                EXPECT_EQ(quantity, r.quantity) << r.type1;
            }
        }
        if (kind != kKindVP) {
            EXPECT_TRUE(docs.In(QStringLiteral("00 01"), kind, kConstantPart).contains(QStringLiteral("DD4")));
        }
    }
    EXPECT_EQ(comps[1]->aDocum(), doubled);
}

// Hand-made parts whose notes differ between the variants, and parts that share a name with
// them: each variant of the group document lists them as its own document does.
TEST(GroupDocumentParts, EachVariantOfNotesThatDifferReadsAsItsOwnDocument)
{
    const QString all = QStringLiteral("<00></00><01></01><02></02>");
    const QString notFitted = QStringLiteral("Не устанавливается");
    const auto seg = [](const char* vn, const QString& text) {
        return QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(vn), text);
    };
    const QString r = QStringLiteral("Резистор"), type = QStringLiteral("Р1-12"), stype = QStringLiteral("-0,125");
    const QString doc = QStringLiteral("ШКАБ.434110.002 ТУ");
    DriverRig rig;
    SetComps(rig.model,
             {
                 {"R1", r, type, stype, "10 кОм ±5%", doc, all}, // fitted in every variant
                 {"R2", r, type, stype, "22 кОм ±5%", doc, seg("00", notFitted) + seg("01", "") + seg("02", "")},
                 {"R3", r, type, stype, "33 кОм ±5%", doc, seg("00", "") + seg("01", notFitted) + seg("02", notFitted)},
                 {"R4", r, type, stype, "47 кОм ±5%", doc,
                  seg("00", notFitted) + seg("01", notFitted) + seg("02", notFitted)},
                 {"R5", r, type, stype, "22 кОм ±5%", doc, all}, // R2's name, fitted in every variant
                 {"C1", "Конденсатор", "К10-17в", "", "0,1 мкФ", "ОЖ0.460.107ТУ",
                  seg("00", "Подбирают при регулировании") + seg("01", "") + seg("02", "")},
                 {"C2", "Конденсатор", "К10-17в", "", "1 мкФ", "ОЖ0.460.107ТУ",
                  seg("00", "") + seg("01", "Элемент печатного монтажа") + seg("02", "")},
                 {"DA1", "Микросхема", "1554ЛА3", "", "", "бК0.347.457ТУ", seg("01", "")},
                 {"VD1", "Диод", "2Д522Б", "", "", "дР3.362.029 ТУ", seg("00", "") + seg("02", notFitted)},
                 {"VD2", "Диод", "2Д522Б", "", "", "дР3.362.029 ТУ", all}, // VD1's name
                 {"XP1", "Вилка", "PLS-10", "", "", "", ""},               // in no variant
             });
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
    Documents docs = ExpectEachVariantAsAlone(rig, QStringLiteral("group-parts-notes"));

    // What each variant's own documents say of the parts, 00, 01 and 02 in turn: "+" fitted,
    // "-" listed as not fitted (the specification leaves it out), " " not listed.
    struct Fitting {
        const char* refDes;
        const char* byVariant;
    };
    const Fitting fittings[] = {{"R1", "+++"},  {"R2", "-++"},  {"R3", "+--"},  {"R4", "---"}, {"R5", "+++"},
                                {"DA1", " + "}, {"VD1", "+ -"}, {"VD2", "+++"}, {"XP1", "   "}};
    for (const Fitting& f : fittings)
        for (size_t k = 0; k < kThreeVariants.size(); ++k) {
            const QString& vn = kThreeVariants[k].number;
            SCOPED_TRACE(std::string(f.refDes) + " in " + vn.toStdString());
            const QString refDes = QString::fromLatin1(f.refDes);
            const char state = f.byVariant[k];
            const auto& pe = docs.alone[kKindPE][vn].byRefDes;
            EXPECT_EQ(pe.count(refDes), state == ' ' ? 0u : 1u);
            if (pe.count(refDes)) {
                EXPECT_EQ(pe.at(refDes).fitted, state == '+');
            }
            EXPECT_EQ(docs.alone[kKindSP][vn].byRefDes.count(refDes), state == '+' ? 1u : 0u);
        }
}

// Texts that hold segments of variant 03, which the documents do not hold (as an edit for 03,
// or a variant deactivated after its texts were edited, leaves them), beside partly tagged and
// untagged texts: a constant record prints what each variant prints, and 03's text is nowhere.
TEST(GroupDocumentParts, EachVariantOfTextsWithAnInactiveVariantReadsAsItsOwnDocument)
{
    const QString all = QStringLiteral("<00></00><01></01><02></02>");
    const QString x03 = QStringLiteral("<03>-X</03>");
    const auto each = [](const QString& text) { return QStringLiteral("<00>%1</00><01>%1</01><02>%1</02>").arg(text); };
    const QString r = QStringLiteral("Резистор"), type = QStringLiteral("Р1-12"), stype = QStringLiteral("-0,125");
    const QString doc = QStringLiteral("ШКАБ.434110.002 ТУ");
    const QString c = QStringLiteral("Конденсатор"), ctype = QStringLiteral("К10-17в");
    const QString cdoc = QStringLiteral("ОЖ0.460.107ТУ");
    DriverRig rig;
    SetComps(rig.model,
             {
                 // Constant data, each attribute in turn holding only a segment of 03 beside
                 // its common text, or one segment per variant alike.
                 {"R1", r, type, stype, "3,9 кОм ±5%", doc, all, true, false, x03},
                 {"R2", r + x03, type, stype, "10 кОм ±5%" + x03, doc, all},
                 {"R3", r + "<01>" + r + "</01>", type, each("-0,25") + x03, "22 кОм ±5%", doc, all},
                 {"R4", r, type, stype, "47 кОм ±5%", doc, each(QString()) + x03}, // 03's note: variable
                 {"C1", c, ctype, "", "0,1 мкФ", cdoc + x03, all},
                 {"C2", c, ctype, "", "0,22 мкФ", cdoc, all, true, false, each("-В") + x03},
                 {"DA1", "Микросхема", "1554ЛА3", "", "", "бК0.347.457ТУ", all},
                 // Variable data: texts that differ between the variants, in letter case alone
                 // too (a name does not tell them apart, the printed text does).
                 {"R5", r, type, stype, "<00>1 кОм ±5%</00><01>2 кОм ±5%</01><02>1 кОм ±5%</02>" + x03, doc, all, true,
                  false, x03},
                 {"C3", c, ctype, "", "1 мкФ", cdoc, all, true, false, "<00>-В</00><01>-в</01><02>-В</02>" + x03},
                 {"C4", c, ctype, "", "2,2 мкФ", "<01>" + cdoc + "</01>" + x03, all},
             });
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
    Documents docs =
        ExpectEachVariantAsAlone(rig, QStringLiteral("group-parts-inactive-variant"), QStringLiteral("-X"));

    // The main window over 00, 01 and 02 marks R4, whose note names 03 too, as variable data;
    // each of these documents holds R4 in all its variants with the same texts.
    CompItemsToConstOrVariSections(rig.model, {"00", "01", "02"}, BlankSettingsOf(rig.settings));
    std::string sections;
    for (const auto& comp : rig.model.garrComps)
        sections += comp->ConstantData ? 'C' : comp->VariableData ? 'V' : '-';
    EXPECT_EQ(sections, "CCCVCCCVVV") << "R1..R4, C1, C2, DA1, R5, C3, C4";
    const QStringList shared{"C1", "C2", "DA1", "R1", "R2", "R3", "R4"};
    const std::map<QString, QStringList> constant{
        {"00 01", shared},
        {"01 02", shared},
        {"00 02", {"C1", "C2", "C3", "C4", "DA1", "R1", "R2", "R3", "R4", "R5"}},
        {"00 01 02", shared}};
    for (const auto& [numbers, refDes] : constant)
        EXPECT_EQ(docs.In(numbers, kKindPE, kConstantPart), refDes) << numbers.toStdString();
}

// Texts stored differently in 00 than in 01 and 02 that every document prints alike leave a
// part in the constant data; a difference that prints stays variable data, in a document
// that holds 00. Either way each variant's part reads as its own document.
TEST(GroupDocumentParts, TextsThatPrintAlikeAreConstantData)
{
    const QString r = QStringLiteral("Резистор"), type = QStringLiteral("Р1-12"), stype = QStringLiteral("-0,125");
    const QString doc = QStringLiteral("ШКАБ.434110.002 ТУ"), all = QStringLiteral("<00></00><01></01><02></02>");
    enum class Attr { Title, SType, Value, Addit, Docum };
    struct Stored {
        const char* refDes;
        const char* value; // where the value is not the attribute stored differently
        Attr attr;
        const char* in00;
        const char* elsewhere; // in 01 and 02
        bool printsAlike;
    };
    const Stored cases[] = {
        {"R1", "", Attr::Value, "10  кОм ±5%", "10 кОм ±5%", true},    // a doubled blank in the value
        {"R2", "22 кОм ±5%", Attr::SType, "-0,125 ", "-0,125", true},  // a blank after the subtype
        {"R3", "", Attr::Value, "33 кОм ± 5 %", "33 кОм ±5%", true},   // the tolerance's blanks
        {"R4", "47 кОм ±5%", Attr::Addit, "-В ", "-В", true},          // a blank after it
        {"R5", "56 кОм ±5%", Attr::SType, "-0,125  ", "-0,125", true}, // two
        {"R6", "62 кОм ±5%", Attr::Addit, "-В  А", "-В А", true},      // a doubled blank inside it
        {"R7", "68 кОм ±5%", Attr::SType, " -0,125", "-0,125", false}, // "Р1-12 -0,125"
        {"R8", "75 кОм ±5%", Attr::Addit, "-в", "-В", false},          // letter case prints
        {"R9", "", Attr::Value, "91 кОм ±10%", "91 кОм ±5%", false},
        // blanks at the ends of the texts that print beside the name or are joined to it
        {"R10", "82 кОм ±5%", Attr::Title, "Резистор ", "Резистор", true},
        {"R11", "100 кОм ±5%", Attr::Title, " Резистор", "Резистор", true},
        {"R12", "120 кОм ±5%", Attr::Docum, "ШКАБ.434110.002 ТУ ", "ШКАБ.434110.002 ТУ", true},
        {"R13", "150 кОм ±5%", Attr::Docum, " ШКАБ.434110.002 ТУ", "ШКАБ.434110.002 ТУ", true},
        {"R14", "180 кОм ±5%", Attr::Addit, "-В  ", "-В", true},
        {"R15", "220 кОм ±5%", Attr::Title, "Резистор", "резистор", false},
        // a doubled blank inside the texts that print beside the name
        {"R16", "270 кОм ±5%", Attr::Title, "Резистор  постоянный", "Резистор постоянный", true},
        {"R17", "330 кОм ±5%", Attr::Docum, "ШКАБ.434110.002  ТУ", "ШКАБ.434110.002 ТУ", true},
        // the record type before "@" and the subtype after it, joined as typed
        {"R18", "390 кОм ±5%", Attr::SType, "Р1-12 @-0,125", "Р1-12@ -0,125", true},
        {"R19", "430 кОм ±5%", Attr::SType, "Р1-12 @-0,125", "Р1-12@-0,125", false}, // "Р1-12 -0,125"
    };
    std::vector<CompText> comps;
    for (const Stored& c : cases) {
        const QString tagged = QStringLiteral("<00>%1</00><01>%2</01><02>%2</02>")
                                   .arg(QString::fromUtf8(c.in00), QString::fromUtf8(c.elsewhere));
        CompText t{c.refDes, r, type, stype, c.value, doc, all};
        QString CompText::*const field[] = {&CompText::title, &CompText::stype, &CompText::value, &CompText::addit,
                                            &CompText::docum};
        t.*field[static_cast<int>(c.attr)] = tagged;
        comps.push_back(t);
    }
    DriverRig rig;
    SetComps(rig.model, comps);
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
    Documents docs = ExpectEachVariantAsAlone(rig, QStringLiteral("group-parts-print-alike"));

    CompItemsToConstOrVariSections(rig.model, {"00", "01", "02"}, BlankSettingsOf(rig.settings));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Stored& c = cases[i];
        const QString refDes = QString::fromLatin1(c.refDes);
        SCOPED_TRACE(refDes.toStdString());
        EXPECT_EQ(rig.model.garrComps[i]->ConstantData, c.printsAlike) << "the main window's mark";
        for (const VariantRows& chosen : GroupChoices()) {
            const QString numbers = Numbers(chosen);
            const bool constant = c.printsAlike || !numbers.contains(QStringLiteral("00"));
            for (const QString& kind : {kKindPE, kKindSP}) {
                SCOPED_TRACE(kind.toStdString() + " of " + numbers.toStdString());
                EXPECT_EQ(docs.In(numbers, kind, kConstantPart).contains(refDes), constant);
                for (const VariantRow& v : chosen)
                    EXPECT_EQ(docs.In(numbers, kind, v.number).contains(refDes), !constant) << v.number.toStdString();
            }
        }
    }
}

// A name that the reference key reads alike in every variant but a document prints with
// other blanks: XP1's "-1-В" is its subtype in 00 and 02 and its additional information in
// 01, which the documents print after a blank. It is variable data wherever 01 meets another
// variant, and each variant's part prints it exactly as that variant's own document does. R1's
// value holds a blank after its "%" in 01 only: that blank is not part of the value, so R1
// prints alike everywhere, as constant data, with its tolerance written "± 5 %".
TEST(GroupDocumentParts, NamesThatPrintWithOtherBlanksReadAsEachVariantsOwn)
{
    const QString all = QStringLiteral("<00></00><01></01><02></02>");
    const QString r = QStringLiteral("Резистор"), type = QStringLiteral("Р1-12"), stype = QStringLiteral("-0,125");
    const QString doc = QStringLiteral("ШКАБ.434110.002 ТУ");
    const QString plug = QStringLiteral("СНП346-9ВП21");
    DriverRig rig;
    SetComps(rig.model,
             {
                 {"XP1", "Вилка", plug, "<00>-1-В</00><01></01><02>-1-В</02>", "", "НКЦС.434410.517 ТУ", all, true,
                  false, "<00></00><01>-1-В</01><02></02>"},
                 {"R1", r, type, stype, "<00>3,9 кОм ±5%</00><01>3,9 кОм ±5% </01><02>3,9 кОм ±5%</02>", doc, all},
                 {"R2", r, type, stype, "<00>10 кОм ±5%</00><01>22 кОм ±5%</01><02>10 кОм ±5%</02>", doc, all},
             });
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
    Documents docs = ExpectEachVariantAsAlone(rig, QStringLiteral("group-parts-printed-blanks"), QStringLiteral("±5%"));

    // How each variant's own document prints XP1: with a blank in 01 only.
    const auto plugNames = [&](const QStringList& printed) { return printed.filter(plug); };
    for (const QString& kind : {kKindPE, kKindSP, kKindVP}) {
        SCOPED_TRACE(kind.toStdString());
        for (const VariantRow& v : kThreeVariants) {
            const QStringList own = plugNames(docs.alone[kind][v.number].printed);
            ASSERT_EQ(own.size(), 1) << v.number.toStdString();
            EXPECT_EQ(own.front().contains(plug + QStringLiteral(" -1-В")), v.number == u"01")
                << own.front().toStdString();
        }
        for (const VariantRows& chosen : GroupChoices()) {
            const QString numbers = Numbers(chosen);
            SCOPED_TRACE("group document of " + numbers.toStdString());
            std::map<QString, Part>& group = docs.group[numbers][kind];
            for (const VariantRow& v : chosen)
                EXPECT_EQ(plugNames(WithConstantPart(group, v.number).printed),
                          plugNames(docs.alone[kind][v.number].printed))
                    << v.number.toStdString();
            const bool with01 = numbers.contains(QStringLiteral("01"));
            EXPECT_EQ(plugNames(group[kConstantPart].printed).size(), with01 ? 0 : 1);
            if (kind != kKindVP) {
                EXPECT_EQ(docs.In(numbers, kind, kConstantPart).contains(QStringLiteral("XP1")), !with01);
                EXPECT_TRUE(docs.In(numbers, kind, kConstantPart).contains(QStringLiteral("R1")));
            }
        }
    }

    CompItemsToConstOrVariSections(rig.model, {"00", "01", "02"}, BlankSettingsOf(rig.settings));
    std::string sections;
    for (const auto& comp : rig.model.garrComps)
        sections += comp->ConstantData ? 'C' : comp->VariableData ? 'V' : '-';
    EXPECT_EQ(sections, "VCV") << "XP1, R1, R2 in the main window";
}

} // namespace
} // namespace zk::test
