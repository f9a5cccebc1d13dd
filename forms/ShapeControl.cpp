/*
 * Draws a rectangle from the outline colour and back style fixed at construction, looking the
 * colours up in the widget's palette at each paint.
 */
#include "ShapeControl.h"

#include "SystemColors.h"

#include <QPainter>

namespace forms {

ShapeControl::ShapeControl(SystemColor outline, BackStyle backStyle, QWidget* parent)
    : QWidget(parent)
    , outline_(outline)
    , backStyle_(backStyle)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (backStyle_ == BackStyle::Opaque)
        painter.fillRect(rect(), systemColor(palette(), SystemColor::WindowBackground));
    painter.setPen(systemColor(palette(), outline_));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel past the rectangle's size, so a 100x50 widget needs 99x49 to
    // keep its right and bottom lines visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace forms
