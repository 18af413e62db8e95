#include "FormingFixture.h"
#include "SheetDump.h"

#include "workbook/SpisColumns.h"

#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace zk::test {
namespace {

// ---- Entry and dispatch ----------------------------------------------------------------

TEST_F(FormingTest, FormedSheetIsLeftAloneByASecondForming)
{
    FillListOfElements(30);
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, false, false, false, false);
    const QString once = DumpSheet(*book, *ws);
    app.set_Calculation(xl::xlCalculationManual);
    face.Forming(d, ws, {}, 1, true, true, false, false, false, false, false, false, true);
    EXPECT_EQ(DumpSheet(*book, *ws), once);
    EXPECT_EQ(app.Calculation(), xl::xlCalculationAutomatic);
    EXPECT_TRUE(kalvex.bCurrentFontItalic()); // stored before the state is known
}

// A formatter whose next-sheet title block fails on the third sheet.
class FailingForming : public clsKalvexForming {
public:
    using clsKalvexForming::clsKalvexForming;
    void TitleBlockA4Next(const Range& r, int n, clsAttDoc& d, bool t) override
    {
        if (n == 3)
            sheeterr::Fail(QStringLiteral("сбой"));
        clsKalvexForming::TitleBlockA4Next(r, n, d, t);
    }
};

TEST_F(FormingTest, FailedFormingIsReportedAndGivesTheSheetBack)
{
    FailingForming failing(prompter);
    FillListOfElements(60);
    const QString before = DumpSheet(*book, *ws);
    clsAttDoc d = Record();
    int number = 0;
    QString what;
    try {
        failing.Forming(d, ws, {}, 1, true, true, true, true, false, false);
    } catch (const SheetError& e) {
        number = e.Number();
        what = e.Description();
    }
    EXPECT_EQ(number, 1004);
    EXPECT_EQ(what, QStringLiteral("Forming: сбой"));
    EXPECT_EQ(DumpSheet(*book, *ws), before);
    EXPECT_EQ(kalvex.StateOfDocument(&ws), ds::PE_EDIT);
}

TEST_F(FormingTest, GridWidthsAndLayoutOfEveryA4Kind)
{
    struct Kind {
        int sod, formed;
        const char* caption;
    };
    const Kind kinds[] = {{ds::SPA_EDIT, ds::SPA_FORM, ""},
                          {ds::PE_EDIT_Z, ds::PE_FORM, "Перечень элементов"},
                          {ds::PE_EDIT, ds::PE_FORM, "Перечень элементов"},
                          {ds::VN_EDIT, ds::VN_FORM, "Ведомость документов на носителях данных"},
                          {ds::TB_EDIT, ds::TB_FORM, "Таблица соединений"},
                          {ds::VE_EDIT, ds::VE_FORM, "Ведомость эксплуатационных документов"},
                          {ds::VF_EDIT, ds::VF_FORM, "Ведомость файлов"},
                          {ds::UD_EDIT, ds::UD_FORM, "Удостоверяющий лист"}};
    const double widths[] = {2,   2.85, 2.8, 2.8, 1, 2, 3.5, 4, 4, 2.5, 2, 2, 3.5,
                             3.5, 2,    6,   10,  6, 2, 2,   2, 2, 2,   2, 4, 4.5};
    for (const Kind& k : kinds) {
        WorksheetPtr sheet = book->Add();
        kalvex.DocumentBlank(sheet, k.sod, 10, false);
        for (int r = 2; r <= 40; ++r)
            sheet->Cells(r, 2).set_Value(QStringLiteral("строка %1").arg(r));
        clsAttDoc d = Record();
        face.Forming(d, sheet, {}, 1, true, true, false, false, false, false);
        EXPECT_EQ(kalvex.StateOfDocument(&sheet), k.formed) << k.sod;
        EXPECT_EQ(T(sheet, "M36"), QString::fromUtf8(k.caption)) << k.sod;
        for (int c = 1; c <= 26; ++c)
            EXPECT_EQ(sheet->ColumnWidth(c), widths[c - 1]) << k.sod << " column " << c;
        const bool numbered = k.sod == ds::VN_EDIT || k.sod == ds::VF_EDIT;
        EXPECT_EQ(T(sheet, "C24"), numbered ? u"23" : u"") << k.sod;
        EXPECT_EQ(T(sheet, "C67"), numbered ? u"29" : u"") << k.sod; // the last content row of sheet 2
    }
}

TEST_F(FormingTest, FormedColumnWidthsShareTheFrame)
{
    const auto mm = [&](int sod, int column) { return face.FormedColumnWidth(sod, column) * 25.4 / 72; };
    // The columns of an A4 table span the 185 mm of the frame between them.
    struct Case {
        int sod, columns, widest;
    };
    for (const Case& c : {Case{ds::PE_EDIT, 4, 2}, Case{ds::PE_EDIT_Z, 5, 3}, Case{ds::SPA_EDIT, 7, 4}}) {
        double sum = 0;
        for (int col = 1; col <= c.columns; ++col) {
            EXPECT_GT(mm(c.sod, col), 0) << c.sod << ' ' << col;
            sum += mm(c.sod, col);
        }
        EXPECT_NEAR(sum, 185, 0.01) << c.sod;
        for (int col = 1; col <= c.columns; ++col)
            EXPECT_LE(mm(c.sod, col), mm(c.sod, c.widest)) << c.sod << ' ' << col;
        EXPECT_EQ(mm(c.sod, c.columns + 1), 0) << c.sod;
    }
    // The purchased-items list on A3: the line number has no group of its own, the name and
    // the document do; the group specification places no column of the editable table.
    EXPECT_EQ(mm(ds::VPA_EDIT, 1), 0);
    EXPECT_GT(mm(ds::VPA_EDIT, 2), 50);
    EXPECT_GT(mm(ds::VPA_EDIT, 4), 50);
    EXPECT_EQ(mm(ds::SPB_EDIT, 2), 0);
}

TEST_F(FormingTest, CertificateSheetKeepsEveryValueOfItsLastRows)
{
    kalvex.DocumentBlank(ws, ds::UD_EDIT, 10, false);
    ws->Cells(23, 1).set_Value(QStringLiteral("АБВГ.001"));
    ws->Cells(23, 2).set_Value(QStringLiteral("Иванов"));
    ws->Cells(24, 5).set_Value(QStringLiteral("Сидоров"));
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, false, false, false, false);
    // The last two content rows would be one cell; with values in several groups they stay.
    EXPECT_EQ(T(ws, "C23"), u"АБВГ.001");
    EXPECT_EQ(T(ws, "L23"), u"Иванов");
    EXPECT_EQ(T(ws, "V24"), u"Сидоров");
    EXPECT_EQ(ws->GetRange("C23").MergeArea().Address(false, false), u"C23:K23");
    // Without values the two rows become one cell.
    WorksheetPtr empty = book->Add();
    kalvex.DocumentBlank(empty, ds::UD_EDIT, 10, false);
    empty->Cells(2, 1).set_Value(QStringLiteral("АБВГ.002"));
    face.Forming(d, empty, {}, 1, true, true, false, false, false, false);
    EXPECT_EQ(empty->GetRange("C23").MergeArea().Address(false, false), u"C23:Z24");
    EXPECT_TRUE(empty->ReadEdge(3, 4, kEdgeTop).IsNone()); // one entry takes three rows
    EXPECT_FALSE(empty->ReadEdge(5, 4, kEdgeTop).IsNone());
}

// ---- First-sheet title block ------------------------------------------------------------

TEST_F(FormingTest, TitleBlockTextsFitTheirBoxInLetteringThatStaysReadable)
{
    // Notice numbers wider than their column at the title block's font, in boxes of one line
    // and of several, a change number that fits as it is, and an organisation whose second
    // line is wider than its box.
    const QString notice = QStringLiteral("АБВГ.468332.015-2026");
    const QString longNotice = QStringLiteral("АБВГ.468332.015-2026-123456789");
    const QString firm = QStringLiteral("АО «НПП Радиоприбор»\nг. Москва, ул. Шаболовка, 37, корпус 2");
    Style st;
    st.fontName = QStringLiteral("ISOCPEUR");
    st.fontSize = 11;
    st.vertical = xl::xlCenter;
    TextMeasure measure;
    const auto width = [&](const QString& text, double size) {
        Style at = st;
        at.fontSize = size;
        double widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, measure.PrintedWidth(line, at));
        return widest;
    };
    const double oneLine = 15, several = 60, tall = 600; // points: a 5 mm row, a box of four, a column
    struct Case {
        const char* name;
        QString text;
        double width, height;
        bool mayBreak;
        int fewestLines, mostLines;
        double least, most; // the size it is set at
    };
    const double narrow = width(notice, kLeastLetteringSize) * 0.7;
    const double ownSize = st.fontSize;
    const Case cases[] = {
        {"fits as it is", QStringLiteral("123"), width(QStringLiteral("123"), 11) + 1, oneLine, true, 1, 1, 11, 11},
        {"smaller, one line", notice, width(notice, 9), oneLine, true, 1, 1, 9, 9},
        {"broken before it is set smaller", notice, width(notice, 11) * 0.7, several, true, 2, 2, ownSize, ownSize},
        {"a line of several broken before it is set smaller", firm,
         width(QStringLiteral("г. Москва, ул. Шаболовка,"), 11), tall, true, 3, 3, ownSize, ownSize},
        // No size of the least or more fits: as large as the lines the box holds allow,
        // above the size the text would fit at on one line.
        {"below the least, on as many lines as the box holds", longNotice, width(QStringLiteral("468332."), 7), tall,
         true, 3, 30, 6, kLeastLetteringSize - kHalfPoint},
        {"whole before readable in a box of one line", notice, narrow, oneLine, true, 1, 2, kHalfPoint,
         kLeastLetteringSize - kHalfPoint},
        {"whole before readable for a text that cannot be broken", notice, narrow, several, false, 1, 1, kHalfPoint,
         kLeastLetteringSize - kHalfPoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedText fitted = measure.FitText(c.text, st, c.width, c.height, kLeastLetteringSize, c.mayBreak);
        EXPECT_LE(width(fitted.text, fitted.size), c.width);
        const qsizetype lines = fitted.text.count(u'\n') + 1;
        EXPECT_GE(lines, c.fewestLines) << fitted.text.toStdString();
        EXPECT_LE(lines, c.mostLines) << fitted.text.toStdString();
        // Broken only at its breaks: nothing but a blank at a break left out.
        EXPECT_EQ(QString(fitted.text).remove(u'\n').remove(u' '), QString(c.text).remove(u'\n').remove(u' '));
        EXPECT_GE(fitted.size, c.least);
        EXPECT_LE(fitted.size, c.most);
        // Half a point larger it would not fit as it is set.
        if (fitted.size < st.fontSize && lines == 1) {
            EXPECT_GT(width(fitted.text, fitted.size + kHalfPoint), c.width);
        }
    }
}

TEST_F(FormingTest, FirstSheetTitleBlocksKeepTheirSizesAndFitOnlyWhatDoesNotFit)
{
    // The example's record on the first sheet of each engine: the form's own caption "Изм."
    // and the organisation print at their sizes or next to them (the organisation on two
    // lines, as its box wraps it), the dates as large as they print whole (once set at 6
    // points, by a room that kept too much for the print's padding); a 30-character notice
    // number does not fit its box and is fitted, and, shown through a register link, only
    // made smaller: its formula cannot hold a break.
    struct Case {
        const char* name;
        std::function<void()> fill;
        const char *izm, *firm, *notice;
        std::vector<const char*> dates;
    };
    const Case cases[] = {
        {"A4", [this] { FillListOfElements(5); }, "C31", "S34", "F30", {"K30", "K32", "K33", "K34", "K35", "K36"}},
        {"A3",
         [this] { FillPurchasedItems(6); },
         "AB31",
         "AN34",
         "AD30",
         {"AG30", "AG32", "AG33", "AG34", "AG35", "AG36"}},
        {"group specification",
         [this] { FillGroupSpecification(40); },
         "J21",
         "Y24",
         "L20",
         {"O20", "O22", "O23", "O24", "O25", "O26"}},
    };
    const QString date = QStringLiteral("05.06.26");
    const QString notice = QStringLiteral("АБВГ.468332.015-2026-123456789");
    for (const bool linked : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (linked ? ", linked" : ""));
            book = app.WorkbooksAdd();
            ws = book->Worksheets(1);
            c.fill();
            WorksheetPtr spis = book->Add();
            spis->set_Name(QStringLiteral("список"));
            spis->Cells(2, 5).set_Value(notice);
            clsAttDoc d = Record();
            d.set_aFirm(QStringLiteral("АО «НПП Радиоприбор» г. Москва"));
            d.set_aNdoc(linked ? SpisLinkText(2, 5) : notice);
            for (const char* member : {"aIzmd", "aDesd", "aChed", "aAddd", "aNcod", "aAppd"})
                ASSERT_TRUE(d.SetByName(QString::fromLatin1(member), date));
            d.set_aAddf(QStringLiteral("Смирнов"));
            face.Forming(d, ws, {}, 1, true, true, false, false, false, false);
            ASSERT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
            const auto at = [this](const char* a) { return ws->GetRange(QString::fromLatin1(a)); };
            EXPECT_EQ(at(c.izm).Text(), u"Изм.");
            // Their forms set them at 10 or 11 points (the caption) and 7 or 8 (dates); the
            // dates print whole at 7 points on every engine.
            EXPECT_GE(at(c.izm).Font().Size(), 10);
            for (const char* cell : c.dates) {
                EXPECT_EQ(at(cell).Text(), date) << cell;
                EXPECT_EQ(at(cell).Font().Size(), 7) << cell;
            }
            EXPECT_EQ(at(c.firm).Font().Size(), 12);
            EXPECT_EQ(at(c.firm).Text(), QStringLiteral("АО «НПП Радиоприбор»\nг. Москва"));
            const Range n = at(c.notice);
            EXPECT_LT(n.Font().Size(), 11);
            EXPECT_EQ(n.HasFormula(), linked);
            EXPECT_EQ(QString(n.Text().value_or(QString())).remove(u'\n'), notice);
            if (linked) {
                EXPECT_FALSE(n.Text().value_or(QString()).contains(u'\n'));
            }
        }
    }
}

TEST_F(FormingTest, DatesAreFittedOnOneLine)
{
    // The change sheet's date column holds several lines; a date with its full year, wider
    // than the column at the sheet's 14 points, is set smaller, not broken at a dot, and so
    // is every other date box's.
    const QString date = QStringLiteral("05.06.2026");
    FillListOfElements(60);
    clsAttDoc d = Record();
    d.set_aIzmd(date);
    face.Forming(d, ws, {}, 1, true, true, true, true, false, false);
    ASSERT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    int shown = 0;
    ws->ForEachStoredCell(ws->UsedArea(), [&](int r, int c, const Cell&) {
        const QString text = ws->CellText(r, c);
        if (QString(text).remove(u'\n') != date)
            return;
        ++shown;
        EXPECT_FALSE(text.contains(u'\n')) << r << " " << c;
    });
    EXPECT_GE(shown, 2); // the first sheet's and the change sheet's
}

TEST_F(FormingTest, TitlePageTextsAreFittedToTheirFields)
{
    // An approval surname of 31 characters: at the page's 14 points its field wrapped it onto
    // two lines in a row that holds one, and the print cut off the top of the first.
    const QString surname = QStringLiteral("Константинопольский-Новосельцев");
    FillListOfElements(5);
    clsAttDoc d = Record();
    d.TitYes = QStringLiteral("1");
    d.Stamp0 = QStringLiteral("Утверждаю");
    d.Postf0 = surname;
    face.Forming(d, ws, {}, 1, true, true, true, false, false, false);
    ASSERT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    std::optional<std::pair<int, int>> at;
    ws->ForEachStoredCell(ws->UsedArea(), [&](int r, int c, const Cell&) {
        if (QString(ws->CellText(r, c)).remove(u'\n') == surname)
            at = {r, c};
    });
    ASSERT_TRUE(at);
    const Style style = ws->EffectiveStyle(at->first, at->second);
    EXPECT_LT(style.fontSize, 14);
    // Set on one line, or broken where the field holds two lines at that size.
    EXPECT_LE(ws->CellText(at->first, at->second).count(u'\n'), 1);
}

TEST_F(FormingTest, SurnameFitting)
{
    struct Case {
        int length;
        bool fit;
        double size;
        bool merged;
    };
    const Case cases[] = {{10, true, 11, false}, {11, true, 10, false}, {12, true, 10, false},  {13, true, 8, false},
                          {14, true, 8, false},  {15, true, 8, true},   {15, false, 11, false}, {12, false, 11, false}};
    for (const Case& c : cases) {
        WorksheetPtr sheet = book->Add();
        kalvex.DocumentBlank(sheet, ds::PE_EDIT, 10, false);
        clsAttDoc d = Record();
        d.set_aChec(QString(c.length, QChar(u'с'))); // narrow enough to fit its box at every size here
        face.Forming(d, sheet, {}, 1, true, true, false, false, false, c.fit);
        EXPECT_EQ(sheet->GetRange("F33").Font().Size(), c.size) << c.length << " " << c.fit;
        EXPECT_EQ(sheet->GetRange("F33").MergeArea().Address(false, false), c.merged ? u"F33:J33" : u"F33:H33")
            << c.length << " " << c.fit;
        EXPECT_EQ(sheet->GetRange("F32").Font().Size(), 11); // "Иванов" keeps its size
    }
}

TEST_F(FormingTest, LiteraPositionAndSubscript)
{
    struct Case {
        const char* pos;
        const char* lite;
        const char* cell;
        bool subscript;
    };
    const Case cases[] = {{"0", "О1", "S33", true},  {"1", "О1", "T33", true},  {"2", "А", "U33", false},
                          {"", "О12", "S33", false}, {"7", "12", "S33", false}, {"2", "Б3", "U33", true}};
    for (const Case& c : cases) {
        WorksheetPtr sheet = book->Add();
        kalvex.DocumentBlank(sheet, ds::PE_EDIT, 10, false);
        clsAttDoc d = Record();
        d.set_aLitePos(QString::fromUtf8(c.pos));
        d.set_aLite(QString::fromUtf8(c.lite));
        face.Forming(d, sheet, {}, 1, true, true, false, false, false, false);
        const Range cell = sheet->GetRange(QString::fromLatin1(c.cell));
        EXPECT_EQ(cell.Text(), QString::fromUtf8(c.lite)) << c.pos << c.lite;
        const Cell* stored = sheet->CellAt(cell.Row(), cell.Column());
        const bool sub = stored && stored->runs && !stored->runs->empty() && stored->runs->front().subscript
                         && stored->runs->front().start == 2;
        EXPECT_EQ(sub, c.subscript) << c.pos << c.lite;
        EXPECT_EQ(cell.VerticalAlignment(), c.subscript ? xl::xlBottom : xl::xlCenter) << c.pos << c.lite;
    }
}

TEST_F(FormingTest, FirstUseBoxAndApprovalDesignation)
{
    const QString perv = SpisLinkText(3, 7), proj = SpisLinkText(3, 8).mid(1);
    struct Case {
        QString p, j, formula, text;
    };
    const Case cases[] = {
        {QStringLiteral("АБВГ.1"), QStringLiteral("Проект"), {}, QStringLiteral("АБВГ.1     Проект")},
        {QStringLiteral("АБВГ.1"), {}, {}, QStringLiteral("АБВГ.1")},
        {{}, QStringLiteral("Проект"), {}, QStringLiteral("Проект")},
        {{}, {}, {}, {}},
        // A plain text holding "=" is no register link: written as it is.
        {QStringLiteral("А=Б"), QStringLiteral("В"), {}, QStringLiteral("А=Б     В")},
        {QStringLiteral("=1+1"), {}, {}, QStringLiteral("=1+1")},
        {perv, proj, QStringLiteral("=(список!$G$3&\"     \")&список!$H$3"), QStringLiteral("     ")},
        {perv, QStringLiteral("Про\"ект"), QStringLiteral("=(список!$G$3&\"     \")&\"Про\"\"ект\""),
         QStringLiteral("     Про\"ект")},
    };
    WorksheetPtr spis = book->Add();
    spis->set_Name(QStringLiteral("список"));
    for (const Case& c : cases) {
        WorksheetPtr sheet = book->Add();
        kalvex.DocumentBlank(sheet, ds::PE_EDIT, 10, false);
        clsAttDoc d = Record();
        d.set_aPerv(c.p);
        d.set_aProj(c.j);
        d.ObozLU = c.p;
        face.Forming(d, sheet, {}, 1, true, true, false, false, false, false);
        EXPECT_EQ(sheet->FormulaText(1, 2), c.formula) << c.p.toStdString();
        EXPECT_EQ(T(sheet, "B1"), c.text) << c.p.toStdString();
        const QString lu = T(sheet, "C26");
        if (c.p.isEmpty() || forming::IsLink(c.p))
            EXPECT_FALSE(lu.startsWith(QStringLiteral("Утвержден"))) << c.p.toStdString();
        else
            EXPECT_EQ(lu, QStringLiteral("Утвержден\n") + c.p);
    }
}

// ---- Next-sheet title block ----------------------------------------------------------------

TEST(ChangeCellIfReplaced, ValuesAndLinks)
{
    const QString izml = SpisLinkText(4, 6), izme = SpisLinkText(4, 5);
    struct Case {
        QString c, v, want;
    };
    const Case cases[] = {
        {QStringLiteral("Зам."), {}, {}},
        {izml, {}, {}},
        {QStringLiteral("Зам."), QStringLiteral("3"), QStringLiteral("3")},
        {QStringLiteral("Нов."), QStringLiteral("3"), QStringLiteral("3")},
        {QStringLiteral("=Зам."), QStringLiteral("3"), QStringLiteral("3")}, // no register link
        {izml, izme,
         QStringLiteral("=IF(") + izml.mid(1) + QStringLiteral("=\"Зам.\",") + izme.mid(1) + QStringLiteral(",\"\")")},
        {izml, izml,
         QStringLiteral("=IF(") + izml.mid(1) + QStringLiteral("=\"Зам.\",") + izml.mid(1) + QStringLiteral(",\"\")")},
        // A plain value goes in as a string constant, never as formula source.
        {izml, QStringLiteral("1\"+A1"),
         QStringLiteral("=IF(") + izml.mid(1) + QStringLiteral("=\"Зам.\",\"1\"\"+A1\",\"\")")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clsKalvexForming::ChangeCellIfReplaced(c.c, c.v), c.want) << c.c.toStdString() << c.v.toStdString();
}

TEST_F(FormingTest, ChangeCellTakesOnlyItsOwnFormulaAsAFormula)
{
    book->Add()->set_Name(QStringLiteral("список"));
    const QString izml = SpisLinkText(4, 6);
    // Too long for a string constant, so kept as it is; it merely looks like the formula.
    const QString lookalike = QStringLiteral("=IF(") + izml.mid(1) + u'=' + QString(300, u'а');
    const Range own = ws->Cells(1, 1), text = ws->Cells(2, 1);
    forming::PutChangeCell(own, izml, QStringLiteral("5"));
    forming::PutChangeCell(text, izml, lookalike);
    EXPECT_TRUE(own.HasFormula());
    EXPECT_FALSE(text.HasFormula());
    EXPECT_EQ(ws->CellText(2, 1), lookalike);
}

TEST_F(FormingTest, LinkedChangeEntryShowsOnNextSheetsOnlyForReplacingChanges)
{
    WorksheetPtr spis = book->Add();
    spis->set_Name(QStringLiteral("список"));
    spis->Cells(2, 5).set_Value(QStringLiteral("7"));
    spis->Cells(2, 6).set_Value(QStringLiteral("Зам."));
    FillListOfElements(30);
    clsAttDoc d = Record();
    d.set_aIzme(SpisLinkText(2, 5));
    d.set_aIzml(SpisLinkText(2, 6));
    face.Forming(d, ws, {}, 1, true, true, false, false, false, false);
    EXPECT_EQ(T(ws, "C30"), u"7"); // the first sheet always shows it
    EXPECT_EQ(T(ws, "C69"), u"7"); // the next sheet: the change replaces sheets
    spis->Cells(2, 6).set_Value(QStringLiteral("Нов."));
    EXPECT_EQ(T(ws, "C69"), u"");
    EXPECT_EQ(T(ws, "D30"), u"Нов.");
}

// ---- Title page texts ------------------------------------------------------------------------

TEST_F(FormingTest, UpperCaseTextsNeverBreakTheirFormula)
{
    struct Case {
        QString v;
        bool formula;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("Утверждаю"), true, QStringLiteral("УТВЕРЖДАЮ")},
        {QStringLiteral("ООО \"Рога\""), true, QStringLiteral("ООО \"РОГА\"")},
        {QStringLiteral("=A1&\"x\""), true, QStringLiteral("=A1&\"X\"")},
        {QString(300, QChar(u'я')), false, QString(300, QChar(u'Я'))},
        {QStringLiteral("две\r\nстроки"), false, QStringLiteral("ДВЕ\nСТРОКИ")},
    };
    for (const Case& c : cases) {
        const Range cell = ws->GetRange(QStringLiteral("D7"));
        kalvex.TitlePageStamp(ws->GetRange(QStringLiteral("D7:O7")), c.v);
        EXPECT_EQ(cell.HasFormula(), c.formula) << c.v.toStdString();
        EXPECT_EQ(cell.Text(), c.shown) << c.v.toStdString();
    }
}

// ---- Multi-line title-block texts ------------------------------------------------------------

TEST_F(FormingTest, TitleBlockTextsPrintAsLines)
{
    // The list of elements with a title page (A4 title block and title page) and the
    // purchased-items list (A3 title block).
    for (const int sod : {ds::PE_EDIT, ds::VPA_EDIT}) {
        SCOPED_TRACE(sod);
        ws = book->Add();
        if (sod == ds::PE_EDIT)
            FillListOfElements(5);
        else
            FillPurchasedItems(6);
        clsAttDoc d = RecordWithLines();
        d.TitYes = sod == ds::PE_EDIT ? QStringLiteral("1") : QString();
        face.Forming(d, ws, {}, 1, true, true, true, false, false, false);
        ASSERT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();

        QStringList names{QStringLiteral("Модуль управления\nпитанием")};
        if (sod == ds::PE_EDIT)
            names << QStringLiteral("МОДУЛЬ УПРАВЛЕНИЯ\nПИТАНИЕМ");
        EXPECT_EQ(TextsHolding(*ws, QStringLiteral("питанием")), names);
        // At most three lines: the third takes the rest, its separator a blank.
        EXPECT_EQ(TextsHolding(*ws, QStringLiteral("Радиоприбор")),
                  QStringList{QStringLiteral("АО «НПП Радиоприбор»\nг. Москва\nул. Шаболовка, 37 корпус 2")});
        // A line left empty at the end is not printed.
        const QStringList kinds = TextsHolding(*ws, QStringLiteral("Перечень элементов"));
        if (sod == ds::PE_EDIT) {
            EXPECT_TRUE(kinds.contains(QStringLiteral("Перечень элементов"))) << kinds.join(u'|').toStdString();
        }
        for (const QString& text : kinds)
            EXPECT_FALSE(text.contains(u'_') || text.endsWith(u'\n')) << text.toStdString();
    }
}

// ---- Logo --------------------------------------------------------------------------------------

TEST_F(FormingTest, LogoIsPlacedOnePercentInsideItsBox)
{
    QTemporaryDir dir;
    const QString file = SaveLogo(dir.path(), 200, 45, Qt::darkBlue);
    ASSERT_FALSE(file.isEmpty());
    kalvex.LogoInsert(*ws, file, 100, 50, 200, 45);
    ASSERT_EQ(ws->Shapes().Count(), 1);
    const Shape logo = ws->Shapes().Item(QStringLiteral("LOGO"));
    EXPECT_NEAR(logo.Left(), 102, 0.01);
    EXPECT_NEAR(logo.Top(), 52, 0.01);
    EXPECT_NEAR(logo.Width(), 196, 0.01);
    EXPECT_NEAR(logo.Height(), 41, 0.01);
    EXPECT_TRUE(prompter.texts().isEmpty());

    kalvex.LogoInsert(*ws, dir.filePath(QStringLiteral("missing.png")), 100, 50, 200, 45);
    kalvex.LogoInsert(*ws, QString(), 100, 50, 200, 45);
    EXPECT_EQ(ws->Shapes().Count(), 1);
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_EQ(prompter.texts().front(), QStringLiteral("Файл логотипа не найден"));
}

TEST_F(FormingTest, LogoKeepsItsPlaceInItsBoxThroughThePrintFit)
{
    // The print fit sizes the title block's rows and columns anew after the logo is placed.
    QTemporaryDir dir;
    const QString file = SaveLogo(dir.path(), 200, 45, Qt::darkBlue);
    ASSERT_FALSE(file.isEmpty());
    struct Case {
        const char* kind;
        std::function<void()> fill;
        const char* box;
    };
    const std::vector<Case> cases{
        {"list of elements", [this] { FillListOfElements(60); }, "S34:Z36"},
        {"purchased items", [this] { FillPurchasedItems(60); }, "AN34:AT36"},
        {"group specification", [this] { FillGroupSpecification(40); }, "Y24:AE26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ws = book->Add();
        c.fill();
        clsAttDoc d = Record();
        face.Forming(d, ws, QStringLiteral("Код"), 1, true, true, true, false, false, false, false, false, false, file);
        ASSERT_EQ(ws->Shapes().Count(), 1);
        const Shape logo = ws->Shapes().Item(QStringLiteral("LOGO"));
        const Range box = ws->GetRange(QString::fromLatin1(c.box));
        // Inside by about 1 % of the box's width on every side, as placed.
        const double d1 = box.Width() * 0.005, d2 = box.Width() * 0.015;
        EXPECT_GE(logo.Left() - box.Left(), d1);
        EXPECT_LE(logo.Left() - box.Left(), d2);
        EXPECT_GE(logo.Top() - box.Top(), d1);
        EXPECT_LE(logo.Top() - box.Top(), d2);
        EXPECT_GE(box.Left() + box.Width() - logo.Left() - logo.Width(), d1);
        EXPECT_LE(box.Left() + box.Width() - logo.Left() - logo.Width(), d2);
        EXPECT_GE(box.Top() + box.Height() - logo.Top() - logo.Height(), d1);
        EXPECT_LE(box.Top() + box.Height() - logo.Top() - logo.Height(), d2);
    }
}

// ---- Sections moved to a new page -----------------------------------------------------------

TEST_F(FormingTest, InstallSectionReferenceNamesTheDocumentsSheet)
{
    struct Case {
        int first;
        bool title;
        const char* want;
    };
    for (const Case& c : {Case{1, false, "См. лист 2"}, Case{3, false, "См. лист 4"}, Case{3, true, "См. лист 5"}}) {
        WorksheetPtr sheet = book->Add();
        kalvex.DocumentBlank(sheet, ds::SPA_EDIT, 10, false);
        sheet->Cells(2, 4).set_Value(QStringLiteral("АБВГ.468332.001Э3"));
        sheet->Cells(2, 5).set_Value(QStringLiteral("Схема"));
        sheet->Cells(2, 7).set_Value(QStringLiteral("Прим."));
        sheet->Cells(4, 4).set_Value(QStringLiteral("Устанавливают по АБВГ.468332.001Э3"));
        sheet->Cells(5, 4).set_Value(QStringLiteral("АБВГ.000"));
        sheet->Cells(5, 5).set_Value(QStringLiteral("Плата"));
        clsAttDoc d = Record();
        d.TitYes = c.title ? QStringLiteral("1") : QString();
        face.Forming(d, sheet, {}, c.first, true, true, false, false, false, false);
        // The reference stands on its own row right under the referenced row's note; the
        // heading begins sheet 2 (its block row 3, below the copied header).
        EXPECT_EQ(T(sheet, "X3"), QString::fromUtf8(c.want)) << c.first << c.title;
        EXPECT_EQ(T(sheet, "G3"), u"") << c.first << c.title;
        EXPECT_EQ(T(sheet, "X2"), u"Прим.") << c.first << c.title;
        EXPECT_EQ(T(sheet, "G40"), u"Устанавливают по АБВГ.468332.001Э3") << c.first << c.title;
    }
}

TEST_F(FormingTest, HeadingDesignationIsMatchedLiterally)
{
    // Wildcard characters of a designation stand for themselves: "#" is no digit here.
    for (const char* row : {"АБВГ.[1]#Э3", "АБВГ.[1]5Э3"}) {
        WorksheetPtr sheet = book->Add();
        kalvex.DocumentBlank(sheet, ds::SPA_EDIT, 10, false);
        sheet->Cells(2, 4).set_Value(QString::fromUtf8(row));
        sheet->Cells(3, 4).set_Value(QStringLiteral("Устанавливают по АБВГ.[1]#Э3"));
        QString prim = QStringLiteral("G");
        face.MovingSectionsOnNewPage(sheet, QStringLiteral("D"), {}, 24, 29, 1, QStringLiteral("Устанавливают "),
                                     &prim);
        const bool literal = QString::fromUtf8(row).contains(u'#');
        EXPECT_EQ(T(sheet, "G2"), literal ? u"См. лист 2" : u"") << row;
    }
}

TEST_F(FormingTest, VariableDataSectionBeginsANewSheet)
{
    FillListOfElements(10);
    ws->Cells(12, 2).set_Value(QStringLiteral("Переменные данные для исполнений"));
    ws->Cells(13, 1).set_Value(QStringLiteral("R99"));
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, false, false, false, false, false, true);
    EXPECT_EQ(T(ws, "G40"), u"Переменные данные для исполнений");
    EXPECT_EQ(ws->GetRange("G40").Font().Underline(), xl::xlUnderlineStyleSingle);
    EXPECT_EQ(T(ws, "C41"), u"R99");
    EXPECT_EQ(T(ws, "Y33"), u"2");
}

// ---- Page-splitter marks ----------------------------------------------------------------------

TEST_F(FormingTest, PageSplitterMarksOnPageEndsAndTheirRemoval)
{
    FillListOfElements(60);
    ws->GetRange(QStringLiteral("A5:C5")).Borders().set_LineStyle(xl::xlContinuous);
    WorksheetPtr sheet = ws;
    bool guard = false;
    face.PageSpliterUpdate(sheet, nullptr, guard);
    const auto isMark = [&](int r) {
        const BorderLine b = ws->ReadEdge(r, 1, kEdgeBottom);
        return b.lineStyle == xl::xlDashDot && b.weight == xl::xlMedium && b.color.value == 10;
    };
    for (int r = 1; r <= 62; ++r)
        EXPECT_EQ(isMark(r), r == 24 || r == 53) << r;
    EXPECT_TRUE(ws->ReadEdge(5, 1, kEdgeLeft).IsNone()); // every other line removed
    face.PageSpliterDelete(ws);
    for (int r = 1; r <= 62; ++r)
        EXPECT_TRUE(ws->ReadEdge(r, 1, kEdgeBottom).IsNone()) << r;
    guard = true;
    face.PageSpliterUpdate(sheet, nullptr, guard);
    EXPECT_FALSE(isMark(24));
}

TEST_F(FormingTest, SplitRecordMovesToTheNextPageWithItsDesignationShown)
{
    kalvex.DocumentBlank(ws, ds::SPA_EDIT, 10, false);
    for (int r = 2; r <= 23; ++r)
        ws->Cells(r, 5).set_Value(QStringLiteral("строка %1").arg(r));
    ws->Cells(24, 3).set_Value(3);
    ws->Cells(24, 4).set_Value(QStringLiteral("АБВГ.1"));
    ws->Cells(24, 5).set_Value(QStringLiteral("Начало имени"));
    ws->Cells(25, 5).set_Value(QStringLiteral("конец имени"));
    ws->Cells(24, 4).Font().set_ColorIndex(3);
    WorksheetPtr sheet = ws;
    bool guard = false;
    face.PageSpliterUpdate(sheet, nullptr, guard, true);
    EXPECT_EQ(T(ws, "D24"), u"");
    EXPECT_EQ(T(ws, "D25"), u"АБВГ.1");
    EXPECT_EQ(T(ws, "E26"), u"конец имени");
    EXPECT_EQ(ws->GetRange("D25").Font().ColorIndex(), xl::xlColorIndexAutomatic);
    EXPECT_FALSE(guard);
}

// The record move on the lists, page end by page end: a table of sheets (rows from the
// first content row, cells split by "|") and where their marked texts land.
TEST_F(FormingTest, ListsMoveRecordsThatPageEndsSplit)
{
    struct Case {
        const char* name;
        int sod;
        std::vector<std::pair<int, QString>> rows;  // row, cells from column A
        std::vector<std::pair<int, QString>> after; // row, the text it shows in column `col`
        int col;
    };
    // 22 one-row records before the page end at row 24 of a list of elements.
    const auto fullPage = [](int last) {
        std::vector<std::pair<int, QString>> rows;
        for (int r = 2; r <= last; ++r)
            rows.emplace_back(r, QStringLiteral("R%1|Резистор %1|1").arg(r));
        return rows;
    };
    const auto with = [](std::vector<std::pair<int, QString>> rows, std::vector<std::pair<int, QString>> more) {
        rows.insert(rows.end(), more.begin(), more.end());
        return rows;
    };
    const std::vector<Case> cases{
        {"name continues on the next page",
         ds::PE_EDIT,
         with(fullPage(23), {{24, "R30|Резистор С2-33Н|1"}, {25, "|0,25 Вт"}, {26, "R31|Резистор|1"}}),
         {{24, ""}, {25, "Резистор С2-33Н"}, {26, "0,25 Вт"}, {27, "Резистор"}},
         2},
        {"note continues on the next page",
         ds::PE_EDIT,
         with(fullPage(23), {{24, "R61|Резистор|1|Не устана-"}, {25, "|||вливается"}}),
         {{24, ""}, {25, "Не устана-"}, {26, "вливается"}},
         4},
        {"designators continue on the next page",
         ds::PE_EDIT,
         with(fullPage(22), {{23, "R1, R2,|Резистор|5"}, {24, "R5...R7,"}, {25, "R9"}}),
         {{23, ""}, {24, ""}, {25, "R1, R2,"}, {26, "R5...R7,"}, {27, "R9"}},
         1},
        {"the group heading right above goes along",
         ds::PE_EDIT,
         with(fullPage(21), {{23, "|Резисторы С2-33Н"}, {24, "R40|100 кОм|1"}, {25, "|± 5 %"}}),
         {{22, ""}, {23, ""}, {24, ""}, {25, "Резисторы С2-33Н"}, {26, "100 кОм"}, {27, "± 5 %"}},
         2},
        {"a heading on the page end goes to the next page",
         ds::PE_EDIT,
         with(fullPage(22), {{24, "|Конденсаторы"}, {25, "C1|К10-17в|1"}}),
         {{23, ""}, {24, ""}, {25, "Конденсаторы"}, {26, "К10-17в"}},
         2},
        {"a record of four rows stays split",
         ds::PE_EDIT,
         with(fullPage(20), {{21, "R50|Резистор|1"}, {22, "|а"}, {23, "|б"}, {24, "|в"}, {25, "|г"}}),
         {{21, "Резистор"}, {24, "в"}, {25, "г"}},
         2},
        {"a whole record on the page end stays",
         ds::PE_EDIT,
         with(fullPage(24), {{25, "R50|Резистор|1"}}),
         {{24, "Резистор 24"}, {25, "Резистор"}},
         2},
        {"a record that ends on the page end stays",
         ds::PE_EDIT,
         with(fullPage(22), {{23, "R50|Резистор|1"}, {24, "|продолжение"}, {25, "R51|Резистор|1"}}),
         {{23, "Резистор"}, {24, "продолжение"}, {25, "Резистор"}},
         2},
        {"a note line of the document notes goes whole",
         ds::PE_EDIT,
         with(fullPage(19), {{22, "|Примечания"}, {23, "|   1 Первое"}, {24, "|   2 Второе"}, {25, "|продолжение"}}),
         {{24, ""}, {25, "   2 Второе"}, {26, "продолжение"}},
         2},
        {"the notes heading goes along with the first note",
         ds::PE_EDIT,
         with(fullPage(20), {{23, "|Примечания"}, {24, "|   1 Первое"}, {25, "|продолжение"}}),
         {{23, ""}, {24, ""}, {25, "Примечания"}, {26, "   1 Первое"}, {27, "продолжение"}},
         2},
        {"list of elements with a zone column",
         ds::PE_EDIT_Z,
         {{23, "|R1|Резистор|1"}, {24, "|R2|Резистор Р1-12|1"}, {25, "||10 кОм"}},
         {{24, ""}, {25, "Резистор Р1-12"}, {26, "10 кОм"}},
         3},
        {"purchased item whose name goes on",
         ds::VPA_EDIT,
         {{24, "|Реле РЭС49|||||1|||1"}, {25, "|Реле РЭС49 А|бК0.347.364 ТУ||АБВГ.1|1|||1"}, {26, "|РС4.569.421-01"}},
         {{25, ""}, {26, "Реле РЭС49 А"}, {27, "РС4.569.421-01"}},
         2},
        {"purchased item with its further use and total",
         ds::VPA_EDIT,
         {{24, "|Микросхема|||||2|||2"}, {25, "||||||3|||3"}, {26, "|||||||||5"}},
         {{24, ""}, {25, ""}, {26, "Микросхема"}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorksheetPtr sheet = book->Add();
        kalvex.DocumentBlank(sheet, c.sod, 10, false);
        for (const auto& [r, cells] : c.rows) {
            const QStringList parts = cells.split(u'|');
            for (int k = 0; k < parts.size(); ++k)
                if (!parts[k].isEmpty())
                    sheet->Cells(r, k + 1).set_Value(parts[k]);
        }
        bool guard = false;
        face.PageSpliterUpdate(sheet, nullptr, guard, true);
        for (const auto& [r, text] : c.after)
            EXPECT_EQ(sheet->CellText(r, c.col), text) << "row " << r;
        const int end = c.sod == ds::VPA_EDIT ? 25 : 24;
        const BorderLine mark = sheet->ReadEdge(end, 1, kEdgeBottom);
        EXPECT_EQ(mark.lineStyle, xl::xlDashDot); // the page end is marked where it was
    }
}

// Printed, the records of a list stay whole on both sides of a variable-data section that
// forming moves to a sheet of its own, and the section still begins its sheet.
TEST_F(FormingTest, FormingMovesSplitRecordsAroundTheMovedSection)
{
    kalvex.DocumentBlank(ws, ds::PE_EDIT, 10, false);
    const auto put = [&](int r, const QString& poz, const QString& naim) {
        if (!poz.isEmpty()) {
            ws->Cells(r, 1).set_Value(poz);
            ws->Cells(r, 3).set_Value(1);
        }
        ws->Cells(r, 2).set_Value(naim);
    };
    for (int r = 2; r <= 23; ++r)
        put(r, QStringLiteral("R%1").arg(r), QStringLiteral("Резистор"));
    put(24, QStringLiteral("R24"), QStringLiteral("Перед разделом"));
    put(25, {}, QStringLiteral("конец перед разделом"));
    ws->Cells(27, 2).set_Value(QStringLiteral("Переменные данные для исполнений"));
    // Once the section begins its sheet, row 54 is the last of that sheet.
    for (int r = 28; r <= 53; ++r)
        put(r, QStringLiteral("R%1").arg(r), QStringLiteral("Резистор"));
    put(54, QStringLiteral("R54"), QStringLiteral("После раздела"));
    put(55, {}, QStringLiteral("конец после раздела"));
    put(56, QStringLiteral("R56"), QStringLiteral("Последний"));
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, true, false, false, false, true, true);

    const std::vector<int> breaks = ws->ManualBreaks();
    const auto where = [&](const QString& text) {
        const Area used = ws->UsedArea();
        for (int r = 1; r <= used.r2; ++r)
            for (int col = 1; col <= 26; ++col)
                if (ws->CellText(r, col) == text)
                    return r;
        return 0;
    };
    const auto sheetOf = [&](int row) {
        return 1 + int(std::count_if(breaks.begin(), breaks.end(), [row](int b) { return b <= row; }));
    };
    for (const auto& [first, last] :
         {std::pair{"Перед разделом", "конец перед разделом"}, std::pair{"После раздела", "конец после раздела"}}) {
        const int r1 = where(QString::fromUtf8(first)), r2 = where(QString::fromUtf8(last));
        ASSERT_GT(r1, 0) << first;
        EXPECT_EQ(r2, r1 + 1) << first;
        EXPECT_EQ(sheetOf(r1), sheetOf(r2)) << first;
    }
    // The section heading is the second content row of its sheet, below one empty row.
    const int heading = where(QStringLiteral("Переменные данные для исполнений"));
    EXPECT_EQ(sheetOf(heading), sheetOf(heading - 1));
    EXPECT_NE(sheetOf(heading), sheetOf(heading - 3));
    EXPECT_EQ(sheetOf(where(QStringLiteral("После раздела"))), sheetOf(heading) + 1);
}

} // namespace
} // namespace zk::test
