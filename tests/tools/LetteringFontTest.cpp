// The lettering font the build makes in place of ISOCPEUR (bin/zorvik-lettering.ttf): every
// Cyrillic letter drawn, and each at its height, so that "Перечень" and "зона" do not print
// with a capital inside.
#include <QDir>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

const QString kFontFile = QStringLiteral(ZK_BINARY_DIR "/bin/zorvik-lettering.ttf");
constexpr qreal kEm = 1000; // pixels per em: every length below is in thousandths of the em
constexpr qreal kTolerance = 20;

QString cyrillic(char16_t first, char16_t last, char16_t yo)
{
    QString letters;
    for (char16_t c = first; c <= last; ++c)
        letters += QChar(c);
    return letters + QChar(yo);
}

QPainterPath outline(const QRawFont& font, QChar letter)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(letter));
    return glyphs.isEmpty() || glyphs[0] == 0 ? QPainterPath() : font.pathForGlyph(glyphs[0]);
}

// `lines` in the font, one under the other, black on white.
QImage picture(const QRawFont& font, const QStringList& lines)
{
    const qreal lineHeight = font.ascent() + font.descent();
    QList<QGlyphRun> runs;
    qreal width = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(font.glyphIndexesForString(lines[i]));
        QList<QPointF> positions;
        QPointF pen(10, 10 + font.ascent() + lineHeight * i);
        for (const QPointF& advance : font.advancesForGlyphIndexes(run.glyphIndexes())) {
            positions << pen;
            pen += advance;
        }
        run.setPositions(positions);
        runs << run;
        width = qMax(width, pen.x() + 10);
    }
    QImage image(int(width), int(lineHeight * lines.size() + 20), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QGlyphRun& run : runs)
        painter.drawGlyphRun(QPointF(), run);
    return image;
}

class LetteringFont : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(font.isValid()) << kFontFile.toStdString(); }
    QRawFont font{kFontFile, kEm};
};

// Debian's osifont has placeholder boxes for "Э", "э", "Ё" and "ё".
TEST_F(LetteringFont, DrawsEveryCyrillicLetter)
{
    for (QChar letter : cyrillic(0x410, 0x44F, 0x401) + QChar(0x451)) {
        const QPainterPath path = outline(font, letter);
        EXPECT_GT(path.elementCount(), 5) << "a box, or nothing, for " << QString(letter).toStdString();
    }
}

// Small letters stand at the x-height and capitals at the capital height, but for those
// that have an ascender or a mark in GOST 2.304 lettering. osifont draws "ь" as the capital
// and "з" a fifth of the x-height above it.
TEST_F(LetteringFont, EveryCyrillicLetterStandsAtItsHeight)
{
    const struct {
        QString letters, higher;
        qreal height;
    } kinds[] = {
        {cyrillic(0x430, 0x44F, 0x451), QStringLiteral("бфёй"), font.xHeight()},
        {cyrillic(0x410, 0x42F, 0x401), QStringLiteral("ЁЙ"), font.capHeight()},
    };
    for (const auto& kind : kinds) {
        ASSERT_GT(kind.height, kEm / 3);
        for (QChar letter : kind.letters) {
            const qreal top = -outline(font, letter).boundingRect().top();
            if (kind.higher.contains(letter))
                EXPECT_GT(top, kind.height + kTolerance) << QString(letter).toStdString();
            else
                EXPECT_NEAR(top, kind.height, kTolerance) << QString(letter).toStdString();
        }
    }

    const QRawFont small(kFontFile, 90);
    const QString folder = QStringLiteral(ZK_BINARY_DIR "/test-artifacts/lettering");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(
        picture(small, {QStringLiteral("Перечень элементов Модуль зона ьъыз"), kinds[0].letters, kinds[1].letters})
            .save(folder + QStringLiteral("/cyrillic-letters.png")));
}

} // namespace
