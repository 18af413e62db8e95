/*
 * Fills the title page of a document on the given range. Merged fields take the document's
 * attribute values by member name, and three pairs of approval blocks take a stamp, post,
 * signature line, surname and date each. A pair grows by one row when either of its posts holds a
 * line break. Rows 2 to 31 get alternating row heights, and the print-fit note is set. The title
 * block, the accounting-field borders and the outer frame come last.
 */
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

using forming::Member;
using forming::PutValue;

namespace {

// A cell whose Text() gives no value counts as empty here, the same as a cell showing an empty
// string.
bool ShowsText(const Range& cell) { return !cell.Text().value_or(QString()).isEmpty(); }

// The merged field of the title page with its value in its first cell.
Range Field(const Range& block, const char* address, int halign)
{
    // Alignment is set on every cell before the merge, and callers write into Cells(1, 1), the
    // cell the merged area shows.
    const Range r = block.GetRange(QString::fromLatin1(address));
    r.set_HorizontalAlignment(halign);
    r.Merge();
    return r;
}

} // namespace

void clsKalvexForming::TitlePage(const Range& oRange, clsAttDoc& oAD, int nFirstPageNumber, int lastRow,
                                 bool bAccoFields, bool bTitleBlock)
{
    const auto B = [&oRange](const QString& a) { return oRange.GetRange(a); };
    const auto M = [&oAD](const QString& name) { return Member(oAD, name); };

    // Every row of the page takes 14 points first, then row 1 goes back down to 11.
    B(QStringLiteral("1:%1").arg(lastRow)).Font().set_Size(14);
    B(QStringLiteral("1:1")).Font().set_Size(11);

    Range r = Field(oRange, "D2:Y3", xl::xlCenter);
    PutValue(r.Cells(1, 1), M(QStringLiteral("TitDepa")));
    r.set_VerticalAlignment(xl::xlCenter);
    r.set_WrapText(true);
    r = Field(oRange, "D5:P5", xl::xlLeft);
    PutValue(r.Cells(1, 1), M(QStringLiteral("ObozLU")));
    r.set_VerticalAlignment(xl::xlBottom);
    // D4 is filled only after D5 has been written, so "Утвержден" appears only when the approval
    // designation in D5 actually shows text.
    r = Field(oRange, "D4:P4", xl::xlLeft);
    if (ShowsText(B(QStringLiteral("D5"))))
        r.Cells(1, 1).set_Value(QStringLiteral("Утвержден"));
    r.set_VerticalAlignment(xl::xlCenter);
    r = Field(oRange, "D6:P6", xl::xlLeft);
    PutValue(r.Cells(1, 1), M(QStringLiteral("TitCode")));
    r.set_VerticalAlignment(xl::xlCenter);
    r = Field(oRange, "Q6:Y6", xl::xlLeft);
    PutValue(r.Cells(1, 1), M(QStringLiteral("TitMark")));
    r.set_VerticalAlignment(xl::xlCenter);

    // The approval blocks: heading, post, signature line, surname, date.
    struct Block {
        int k;
        const char *stamp, *post, *posts, *postf, *postd;
    };
    // Each k picks the attribute suffix, so k = 0 reads Stamp0, Post0, Postf0 and Postd0. Entries
    // come in pairs, right block then left, which means pair 1 draws k = 2 at Q19 and k = 4 at
    // D19.
    static const Block kBlocks[] = {
        {0, "Q7:Z7", "Q8:Z8", "Q9:R9", "S9:Z9", "Q10:R10"},
        {1, "D7:O7", "D8:O8", "D9:H9", "I9:P9", "D10:H10"},
        {2, "Q19:Z19", "Q20:Z20", "Q21:R21", "S21:Z21", "Q22:R22"},
        {4, "D19:O19", "D20:O20", "D21:H21", "I21:P21", "D22:H22"},
        {3, "Q25:Z25", "Q26:Z26", "Q27:R27", "S27:Z27", "Q28:R28"},
        {5, "D25:O25", "D26:O26", "D27:H27", "I27:P27", "D28:H28"},
    };
    struct Pair {
        const char *testRight, *testLeft;
        int insertRow;
        const char *mergeRight, *mergeLeft;
    };
    // When a pair's post cell holds a line break, a row is inserted at insertRow and each side's
    // post is merged over two rows.
    static const Pair kPairs[] = {{"Q8", "D8", 9, "Q8:Z9", "D8:O9"},
                                  {"Q20", "D20", 21, "Q20:Z21", "D20:O21"},
                                  {"Q25", "D25", 26, "Q25:Z26", "D25:O26"}};
    const auto drawPair = [&](int pair) {
        for (int i = 0; i < 2; ++i) {
            // Pair p draws kBlocks[2p] and then kBlocks[2p + 1].
            const Block& b = kBlocks[pair * 2 + i];
            const QString k = QString::number(b.k);
            const auto R = [&](const char* a) { return B(QString::fromLatin1(a)); };
            TitlePageOfficialAdd(R(b.stamp), M(QStringLiteral("Stamp") + k), R(b.post), M(QStringLiteral("Post") + k),
                                 R(b.posts), R(b.postf), M(QStringLiteral("Postf") + k), R(b.postd),
                                 M(QStringLiteral("Postd") + k));
        }
        const Pair& p = kPairs[pair];
        const auto hasBreak = [&](const char* a) {
            return B(QString::fromLatin1(a)).Text().value_or(QString()).contains(u'\n');
        };
        // A break on either side inserts the one row for both, so the right and left blocks keep
        // sharing the same rows.
        if (hasBreak(p.testRight) || hasBreak(p.testLeft)) {
            B(QStringLiteral("%1:%1").arg(p.insertRow)).Insert();
            TitlePagePostRangeMegre(B(QString::fromLatin1(p.mergeRight)));
            TitlePagePostRangeMegre(B(QString::fromLatin1(p.mergeLeft)));
        }
    };

    drawPair(0);
    r = Field(oRange, "D13:Y14", xl::xlCenter);
    const QString naim = M(QStringLiteral("aNaim"));
    // A value that forming::IsLink accepts is written unchanged; any other value passes through
    // forming::TitleBlockLines first.
    forming::PutUpper(r.Cells(1, 1), forming::IsLink(naim) ? naim : forming::TitleBlockLines(naim));
    r.set_VerticalAlignment(xl::xlBottom);
    r.set_WrapText(true);
    r = Field(oRange, "D15:Y15", xl::xlCenter);
    forming::PutLines(r.Cells(1, 1), M(QStringLiteral("aTdoc")));
    r.set_VerticalAlignment(xl::xlBottom);
    r.set_WrapText(true);
    r = Field(oRange, "D16:Y16", xl::xlCenter);
    forming::PutUpper(r.Cells(1, 1), M(QStringLiteral("aOboz")));
    drawPair(1);
    drawPair(2);
    r = Field(oRange, "D31:Y31", xl::xlCenter);
    PutValue(r.Cells(1, 1), M(QStringLiteral("TitYear")));
    r.set_VerticalAlignment(xl::xlCenter);
    // Rows 2 to 31, thirty in all, get 26.5 points on even rows and 25.5 on odd ones.
    // titlePageStart in rollback finds the title page by thirty rows inside its 24.5 to 29 band
    // that are not table-row heights, so these heights must stay within it.
    for (int i = 2; i <= 31; ++i)
        B(QStringLiteral("%1:%1").arg(i)).set_RowHeight(i % 2 == 0 ? 26.5 : 25.5);
    // The page's texts print whole in their fields, by the rule of the title blocks.
    NoteTitleBlockToFit(B(QStringLiteral("C2:Z31")), kPaperA4);

    if (bTitleBlock)
        TitleBlockA4Next(oRange, nFirstPageNumber, oAD, true);
    // With lastRow 40, the accounting fields are A22:B39, the eighteen rows just above the last
    // row.
    if (bAccoFields)
        B(QStringLiteral("A%1:B%2").arg(lastRow - 18).arg(lastRow - 1)).Borders().set_LineStyle(xl::xlContinuous);
    CopyFormatInput(B(QStringLiteral("%1:%1").arg(lastRow)));
    // The frame runs from C2 down to the row above lastRow, on all four outer edges.
    const Range frame = B(QStringLiteral("C2:Z%1").arg(lastRow - 1));
    for (int edge : {xl::xlEdgeTop, xl::xlEdgeBottom, xl::xlEdgeRight, xl::xlEdgeLeft})
        frame.Borders(edge).set_LineStyle(xl::xlContinuous);
}

void clsKalvexForming::TitlePagePostRangeMegre(const Range& oPostRange)
{
    // Lines are counted by splitting the first cell on newlines, before the merge. For example,
    // "a\nb\nc" gives 3, so the font drops to 13 points, while two lines keep the current size.
    const int lines = static_cast<int>(oPostRange.Cells(1, 1).Text().value_or(QString()).split(u'\n').size());
    oPostRange.Merge();
    oPostRange.set_WrapText(true);
    if (lines >= 3)
        oPostRange.Font().set_Size(13);
}

void clsKalvexForming::TitlePageOfficialAdd(const Range& oStamp, const QString& sStamp, const Range& oPost,
                                            const QString& sPost, const Range& oPosts, const Range& oPostf,
                                            const QString& sPostf, const Range& oPostd, const QString& sPostd)
{
    // Each call stands left of ||, so all five always run even after one has shown text. The
    // result is true if any of them did.
    bool shown = TitlePageStamp(oStamp, sStamp);
    shown = TitlePagePost(oPost, sPost) || shown;
    // TitlePagePosts only underlines and merges the signature cells, and it always returns false.
    shown = TitlePagePosts(oPosts, QString()) || shown;
    shown = TitlePagePostf(oPostf, sPostf) || shown;
    shown = TitlePagePostd(oPostd, sPostd) || shown;
    // A block that shows no stamp, post, surname or date loses the signature and date underlines
    // drawn just above.
    if (!shown) {
        oPosts.Borders().set_LineStyle(xl::xlLineStyleNone);
        oPostd.Borders().set_LineStyle(xl::xlLineStyleNone);
    }
}

bool clsKalvexForming::TitlePageStamp(const Range& oStampRange, const QString& sStamp)
{
    // An empty stamp returns before any formatting, so its range stays unmerged.
    if (sStamp.isEmpty())
        return false;
    oStampRange.set_HorizontalAlignment(xl::xlLeft);
    oStampRange.Merge();
    forming::PutUpper(oStampRange.Cells(1, 1), sStamp);
    oStampRange.set_VerticalAlignment(xl::xlBottom);
    // The result is read back from the written cell, so a value that leaves the cell empty counts
    // as not shown.
    return ShowsText(oStampRange.Cells(1, 1));
}

bool clsKalvexForming::TitlePagePost(const Range& oPostRange, const QString& sPost)
{
    oPostRange.set_NumberFormat(QStringLiteral("General"));
    oPostRange.set_HorizontalAlignment(xl::xlLeft);
    oPostRange.Merge();
    PutValue(oPostRange.Cells(1, 1), sPost);
    oPostRange.set_VerticalAlignment(xl::xlCenter);
    return ShowsText(oPostRange.Cells(1, 1));
}

bool clsKalvexForming::TitlePagePostf(const Range& oPostfRange, const QString& sPostf)
{
    oPostfRange.set_HorizontalAlignment(xl::xlLeft);
    oPostfRange.Merge();
    PutValue(oPostfRange.Cells(1, 1), sPostf);
    oPostfRange.set_VerticalAlignment(xl::xlBottom);
    oPostfRange.set_WrapText(true);
    return ShowsText(oPostfRange.Cells(1, 1));
}

bool clsKalvexForming::TitlePagePosts(const Range& oPostsRange, const QString&)
{
    oPostsRange.Borders(xl::xlEdgeBottom).set_LineStyle(xl::xlContinuous);
    oPostsRange.set_HorizontalAlignment(xl::xlLeft);
    oPostsRange.Merge();
    oPostsRange.set_VerticalAlignment(xl::xlBottom);
    return false;
}

bool clsKalvexForming::TitlePagePostd(const Range& oPostdRange, const QString& sPostd)
{
    oPostdRange.Borders(xl::xlEdgeBottom).set_LineStyle(xl::xlContinuous);
    oPostdRange.set_HorizontalAlignment(xl::xlCenter);
    oPostdRange.Merge();
    PutValue(oPostdRange.Cells(1, 1), sPostd);
    oPostdRange.set_VerticalAlignment(xl::xlBottom);
    return ShowsText(oPostdRange.Cells(1, 1));
}

} // namespace zk
