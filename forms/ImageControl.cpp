#include "ImageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <utility>

namespace forms {

namespace {
constexpr int borderWidth = 2;
}

ImageControl::ImageControl(QImage picture, Border border, QWidget* parent)
    : QWidget(parent)
    , picture_(std::move(picture))
    , border_(border)
{
    setFocusPolicy(Qt::NoFocus);
}

// True when every pixel of the box is painted by paintEvent: the border's two rings and an opaque
// picture at least as large as the area inside them. Qt then paints nothing beneath the control.
bool ImageControl::coversBox() const
{
    if (picture_.isNull() || picture_.hasAlphaChannel())
        return false;
    const QSizeF picture = picture_.deviceIndependentSize();
    const QRect area = pictureArea(rect(), border_);
    return picture.width() >= area.width() && picture.height() >= area.height();
}

void ImageControl::resizeEvent(QResizeEvent*)
{
    setAttribute(Qt::WA_OpaquePaintEvent, coversBox());
}

void ImageControl::setPicture(QImage picture)
{
    picture_ = std::move(picture);
    setAttribute(Qt::WA_OpaquePaintEvent, coversBox());
    update();
}

QImage ImageControl::takePicture()
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    return std::exchange(picture_, QImage());
}

QRect ImageControl::pictureArea(QRect box, Border border)
{
    if (border == Border::FixedSingle)
        return box.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
    return box;
}

void ImageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (border_ == Border::FixedSingle)
        qDrawWinPanel(&painter, rect(), palette(), true);
    const QRect area = pictureArea(rect(), border_);
    painter.setClipRect(area);
    // The picture was made at the size at which it is drawn, so this copies pixels.
    painter.drawImage(area.topLeft(), picture_);
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !std::exchange(pressed_, false))
        return;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace forms
