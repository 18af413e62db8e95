#pragma once
// Measures where LibreOffice prints the frames of a workbook's pages (from the PDF's vector
// lines, tests/forming/frame_lines.py) and checks them against GOST 2.104.
#include "support/LibreOfficePrint.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace zk::test {

// The program's standard output; empty when it could not run or failed.
inline QString RunProgram(const QString& program, const QStringList& args, int timeoutMs = 180000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Prints a saved workbook through LibreOffice into `dir` and measures the frame of every
// page (frame tops searched from topBelowMm down); nothing when LibreOffice or poppler is
// missing.
inline std::optional<std::vector<QJsonObject>> PrintAndMeasureFile(const QString& xlsx, const QString& dir,
                                                                   double topBelowMm = 0)
{
    if (!LibreOfficeInstalled() || QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty())
        return std::nullopt;
    const QString pdf = dir + u'/' + QFileInfo(xlsx).completeBaseName() + QStringLiteral(".pdf");
    QFile::remove(pdf);
    PrintToPdf(xlsx, dir);
    std::vector<QJsonObject> pages;
    const QString measured =
        RunProgram(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(ZK_SOURCE_DIR "/tests/forming/frame_lines.py"), pdf, QString::number(topBelowMm)});
    for (const QString& line : measured.split(u'\n', Qt::SkipEmptyParts))
        pages.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
    return pages;
}

inline constexpr double kFrameTolerance = 0.5; // mm

// Where ESKD puts a frame on its paper: distances from the paper's edges and size, mm.
struct PrintedFrame {
    double left, top, right, bottom, width, height;
};

inline void ExpectFrame(const QJsonObject& page, const PrintedFrame& f)
{
    EXPECT_NEAR(page[QStringLiteral("left")].toDouble(), f.left, kFrameTolerance);
    EXPECT_NEAR(page[QStringLiteral("top")].toDouble(), f.top, kFrameTolerance);
    EXPECT_NEAR(page[QStringLiteral("right")].toDouble(), f.right, kFrameTolerance);
    EXPECT_NEAR(page[QStringLiteral("bottom")].toDouble(), f.bottom, kFrameTolerance);
    EXPECT_NEAR(page[QStringLiteral("width")].toDouble(), f.width, kFrameTolerance);
    EXPECT_NEAR(page[QStringLiteral("height")].toDouble(), f.height, kFrameTolerance);
}

// The value of values nearest to wanted.
inline double Nearest(const QJsonArray& values, double wanted)
{
    double best = -1000;
    for (const QJsonValue& v : values)
        if (std::abs(v.toDouble() - wanted) < std::abs(best - wanted))
            best = v.toDouble();
    return best;
}

// A title block 185 mm wide and `height` high at the frame's lower right: a line that high
// above the frame's bottom, and the block's left side 185 mm from the frame's right side.
// On a frame wider than the block that side is a line of its own; on an A4 frame it is the
// frame's left side, and the block's top line begins there.
inline void ExpectTitleBlock(const QJsonObject& page, double height)
{
    if (page[QStringLiteral("width")].toDouble() > 185 + 2 * kFrameTolerance) {
        EXPECT_NEAR(Nearest(page[QStringLiteral("sides")].toArray(), 185), 185, kFrameTolerance)
            << "the title block's left side is not drawn";
    }
    QJsonArray tops, lengths;
    for (const QJsonValue& line : page[QStringLiteral("blocks")].toArray())
        tops.append(line.toArray()[0]);
    const double top = Nearest(tops, height);
    EXPECT_NEAR(top, height, kFrameTolerance);
    for (const QJsonValue& line : page[QStringLiteral("blocks")].toArray())
        if (line.toArray()[0].toDouble() == top)
            lengths.append(line.toArray()[1]);
    QJsonArray sides = page[QStringLiteral("sides")].toArray();
    sides.append(Nearest(lengths, 185));
    EXPECT_NEAR(Nearest(sides, 185), 185, kFrameTolerance);
}

// Every page's frame and title block (height 0: none), one (frame, title-block height)
// per page in order.
inline void ExpectPrintedPages(const std::vector<QJsonObject>& pages,
                               const std::vector<std::pair<PrintedFrame, double>>& sheets)
{
    ASSERT_EQ(pages.size(), sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        const QJsonObject& page = pages[i];
        SCOPED_TRACE(QStringLiteral("page %1: ").arg(i + 1).toStdString()
                     + QJsonDocument(page).toJson(QJsonDocument::Compact).toStdString());
        ExpectFrame(page, sheets[i].first);
        if (sheets[i].second > 0)
            ExpectTitleBlock(page, sheets[i].second);
    }
}

// Every format caption under a frame ("Формат А4", "Формат А3") ends at the frame's right
// side, where pdftotext places the end of its last word; at least one page has one.
inline void ExpectFormatCaptionsEndAtTheFrame(const QString& pdf, const std::vector<QJsonObject>& pages)
{
    const QString xhtml = RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(Формат|А4|А3)</word>)re"));
    constexpr double kMmPerPoint = 25.4 / 72;
    const QStringList texts = xhtml.split(QStringLiteral("<page "), Qt::SkipEmptyParts);
    ASSERT_EQ(static_cast<size_t>(texts.size() - 1), pages.size());
    int captions = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString text = QStringLiteral("<page ") + texts[static_cast<qsizetype>(i) + 1];
        const QRegularExpressionMatch size = page.match(text);
        ASSERT_TRUE(size.hasMatch());
        const double width = size.captured(1).toDouble() * kMmPerPoint;
        const double frameBottom =
            size.captured(2).toDouble() * kMmPerPoint - pages[i][QStringLiteral("bottom")].toDouble();
        const double frameRight = width - pages[i][QStringLiteral("right")].toDouble();
        // The last word after "Формат" on a line below the frame (by the middle of its box).
        double end = -1;
        bool afterFormat = false;
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const bool below = (m.captured(1).toDouble() + m.captured(3).toDouble()) / 2 * kMmPerPoint > frameBottom;
            if (below && afterFormat && m.captured(4) != u"Формат")
                end = std::max(end, m.captured(2).toDouble() * kMmPerPoint);
            afterFormat = below && m.captured(4) == u"Формат";
        }
        if (end < 0)
            continue;
        ++captions;
        EXPECT_NEAR(end, frameRight, kFrameTolerance) << "page " << i + 1;
    }
    EXPECT_GT(captions, 0);
}

} // namespace zk::test
