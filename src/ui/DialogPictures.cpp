/*
 * Paints the program's pictures with QPainter at run time: a circuit-board scene for the load
 * dialog, a night sky with gold stars, a star button icon, and short-text icons. Each function
 * builds its own pixmap and painter, so no state is shared between calls. starPath supplies the
 * ten-point outline used by both the sky and the star icon.
 */
#include "ui/DialogPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>

namespace zk {
namespace {

// Ten vertices 36 degrees (pi/5) apart alternate between the outer and inner radius, starting at
// pi/2 so the first tip points straight up; y is subtracted because screen y grows downward.
// Example: centre (11, 11.5), outer 10 gives a first tip at (11, 1.5).
QPainterPath starPath(QPointF centre, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = M_PI / 2 + i * M_PI / 5;
        const QPointF p(centre.x() + r * std::cos(a), centre.y() - r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

} // namespace

QPixmap LoadDialogPicture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A board: solder mask, copper traces, a chip and passives, the program's name.
    QLinearGradient bg(0, 0, size.width(), size.height());
    bg.setColorAt(0, QColor(20, 84, 52));
    bg.setColorAt(1, QColor(10, 52, 34));
    // A new pixmap's pixels are undefined, so the gradient must cover the whole rectangle before
    // anything else is drawn.
    p.fillRect(pm.rect(), bg);

    const QColor copper(212, 160, 72);
    p.setPen(QPen(copper, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const int w = size.width(), h = size.height();
    // Six traces start at the left edge at y = h/8 + i*h/10 (integer maths; for h = 200 that is
    // 25, 45, 65...). Each runs right, steps down h/14 on a diagonal and ends in a pad at 0.38w,
    // just left of the chip.
    for (int i = 0; i < 6; ++i) {
        const int y = h / 8 + i * h / 10;
        QPainterPath trace;
        trace.moveTo(0, y);
        trace.lineTo(w * 0.18 + i * 6, y);
        trace.lineTo(w * 0.26 + i * 6, y + h / 14);
        trace.lineTo(w * 0.38, y + h / 14);
        p.drawPath(trace);
        p.setBrush(copper);
        p.drawEllipse(QPointF(w * 0.38, y + h / 14), 3.5, 3.5);
        // The brush is cleared again because drawPath also fills an open path with the current
        // brush, which would flood the next trace's outline.
        p.setBrush(Qt::NoBrush);
    }
    const QRectF chip(w * 0.40, h * 0.12, w * 0.22, h * 0.52);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 34));
    p.drawRoundedRect(chip, 4, 4);
    p.setBrush(QColor(190, 190, 196));
    for (int i = 0; i < 6; ++i) {
        // Six pins per side run evenly from 8 px below the chip's top to 8 px above its bottom.
        // The -2 centres each 4 px pin on its line; for a 104 px chip the step is (104-16)/5 =
        // 17.6.
        const double y = chip.top() + 8 + i * (chip.height() - 16) / 5.0 - 2;
        p.drawRect(QRectF(chip.left() - 6, y, 6, 4));
        p.drawRect(QRectF(chip.right(), y, 6, 4));
    }
    for (int i = 0; i < 3; ++i) {
        const QRectF part(w * 0.72, h * 0.16 + i * h * 0.17, w * 0.16, h * 0.08);
        p.setBrush(i == 1 ? QColor(150, 110, 60) : QColor(60, 60, 66));
        p.drawRect(part);
        p.setBrush(copper);
        p.drawRect(QRectF(part.left() - 5, part.top(), 5, part.height()));
        p.drawRect(QRectF(part.right(), part.top(), 5, part.height()));
    }
    p.setPen(QColor(240, 236, 220));
    QFont title = p.font();
    // Both font sizes scale with the picture height: h = 200 gives a 22 pt title and a 10 pt
    // subtitle.
    title.setPointSizeF(h * 0.11);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(0, h * 0.68, w, h * 0.18), Qt::AlignCenter, QStringLiteral("Зорвик"));
    QFont sub = title;
    sub.setBold(false);
    sub.setPointSizeF(h * 0.05);
    p.setFont(sub);
    p.drawText(QRectF(0, h * 0.85, w, h * 0.12), Qt::AlignCenter,
               QStringLiteral("компоненты проекта и документы ЕСКД"));
    return pm;
}

QPixmap StarrySkyPicture(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(6, 10, 40));
    sky.setColorAt(1, QColor(34, 30, 88));
    p.fillRect(pm.rect(), sky);
    QRandomGenerator rng(20261214); // the same sky every time
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const QPointF c(rng.bounded(size.width()), rng.bounded(size.height()));
        // bounded(n) returns 0..n-1, so each star's red and green are 170..254 and its blue is
        // 216..255.
        const int shade = 170 + int(rng.bounded(85));
        p.setBrush(QColor(shade, shade, 255 - int(rng.bounded(40))));
        p.drawEllipse(c, 0.8, 0.8);
    }
    p.setBrush(QColor(255, 220, 110));
    for (int i = 0; i < 5; ++i) {
        // Five stars sit at x = 0.12w to 0.88w in 0.19w steps. (i*7)%4 yields 0, 3, 2, 1, 0,
        // giving heights 0.30, 0.66, 0.54, 0.42 and 0.30 of the sky. Their radii cycle through
        // 7/3, 9/4 and 11/5.
        const QPointF c(size.width() * (0.12 + 0.19 * i), size.height() * (0.3 + 0.12 * ((i * 7) % 4)));
        p.drawPath(starPath(c, 7 + (i % 3) * 2, 3 + (i % 3)));
    }
    return pm;
}

QIcon AsteriskButtonIcon()
{
    QPixmap pm(22, 22);
    // The pixmap is cleared to transparent first so the star's antialiased edges blend onto
    // nothing rather than onto undefined pixels.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 100, 0), 1));
    p.setBrush(QColor(255, 200, 40));
    p.drawPath(starPath(QPointF(11, 11.5), 10, 4));
    return QIcon(pm);
}

// A picture drawn by the program: a short text on a coloured ground.
QIcon GlyphIcon(const QString& text, const QColor& ground, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ground);
    p.setPen(ground.darker(140));
    // The half-pixel inset with size-1 puts the 1 px border on pixel centres, so no edge is
    // clipped.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 3, 3);
    QFont f = p.font();
    f.setBold(true);
    // Longer text gets a smaller font. At size 16, one character is 10 px (5/8), two are 7 px
    // (9/20), and three or more are 5 px (a third).
    f.setPixelSize(text.size() > 2 ? size / 3 : (text.size() > 1 ? size * 9 / 20 : size * 5 / 8));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
    return QIcon(pm);
}

} // namespace zk
