/*
 * Paints a group box by hand: the background, two offset rectangles that make the etched edge,
 * then the caption over a gap in the top line.
 */
#include "FrameControl.h"

#include "SystemColors.h"

#include <QPainter>

namespace forms {

namespace {
constexpr int captionIndent = 8;
constexpr int captionPadding = 2;
} // namespace

FrameControl::FrameControl(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void FrameControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& p = palette();
    const QColor face = systemColor(p, SystemColor::ButtonFace);
    painter.fillRect(rect(), face);

    const QFontMetrics metrics(font());
    // The top line runs through the middle of the caption's height: at a font height of 14 it lies
    // at y = 7.
    const QRect edge = rect().adjusted(0, metrics.height() / 2, -1, -1);
    painter.setPen(p.color(QPalette::Dark));
    // drawRect reaches one pixel past the rectangle's width: in a box 100 wide, the dark lines
    // span x 0 to 98 and the light ones 1 to 99.
    painter.drawRect(edge.adjusted(0, 0, -1, -1));
    painter.setPen(p.color(QPalette::Light));
    painter.drawRect(edge.adjusted(1, 1, 0, 0));

    const QString caption = title();
    const QRect text(captionIndent, 0, metrics.horizontalAdvance(caption) + 2 * captionPadding, metrics.height());
    // Clears the line behind the caption, so it must come after both rectangles.
    painter.fillRect(text, face);
    painter.setPen(systemColor(p, SystemColor::ButtonText));
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

} // namespace forms
