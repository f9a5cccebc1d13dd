/*
 * Paints three small button pictures with QPainter, each on its own white canvas of fixed pixel
 * size. The drawings share nothing but the canvas helper. Coordinates are absolute pixels, so a
 * change of canvas size means reworking the numbers. Later shapes cover earlier ones, which makes
 * the order of the calls part of the picture.
 */
#include "buttons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage whiteCanvas(int width, int height)
{
    // A new QImage holds uninitialised pixels, so the fill has to come before any painting.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

QImage drawBackButton()
{
    QImage image = whiteCanvas(46, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor orange(246, 142, 28);
    const QColor outline(150, 72, 8);
    p.setPen(QPen(outline, 1.0));

    // Cuff at the wrist.
    p.setBrush(QColor(250, 200, 120));
    // The half-pixel coordinates centre the 1-pixel pen on whole pixels, which keeps the straight
    // edges sharp under antialiasing.
    p.drawRoundedRect(QRectF(36.5, 4.5, 7, 14), 1.5, 1.5);
    p.setBrush(orange);
    // Fist, with the index finger stretched out to the left.
    QPainterPath fist;
    fist.addRoundedRect(QRectF(21.5, 5.5, 16, 13), 4, 4);
    QPainterPath finger;
    finger.addRoundedRect(QRectF(3.5, 5.5, 22, 5), 2.5, 2.5);
    // The finger reaches to x = 25.5 and the fist starts at 21.5. Uniting the paths drops the
    // outlines inside that overlap, so hand and finger read as one shape.
    p.drawPath(fist.united(finger));
    // Thumb lying along the fist under the finger.
    p.drawRoundedRect(QRectF(16.5, 10.0, 11, 4), 2, 2);
    // Folded fingers.
    p.setPen(QPen(outline, 0.9));
    p.drawLine(QPointF(25, 14.5), QPointF(33, 14.5));
    p.drawLine(QPointF(26, 17), QPointF(33, 17));
    p.drawLine(QPointF(30, 11), QPointF(35, 11));
    return image;
}

QImage drawExitButton()
{
    QImage image = whiteCanvas(46, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor navy(22, 52, 140);
    const QColor iris(48, 104, 214);
    const QColor tear(96, 168, 236);

    QPainterPath lids;
    lids.moveTo(5, 13);
    lids.cubicTo(13, 3, 33, 3, 41, 13);
    lids.cubicTo(33, 22, 13, 22, 5, 13);
    lids.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 244, 255));
    p.drawPath(lids);
    p.save();
    p.setClipPath(lids);
    p.setBrush(iris);
    p.drawEllipse(QPointF(23, 12.5), 6, 6);
    p.setBrush(navy);
    p.drawEllipse(QPointF(23, 12.5), 2.6, 2.6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(21.2, 10.8), 1.1, 1.1);
    // Dropping the clip matters for the outline below: its pen is centred on the lid path, and a
    // clip to that path would cut away the outer half of the stroke.
    p.restore();
    p.setPen(QPen(navy, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lids);
    // Brow.
    QPainterPath brow;
    brow.moveTo(8, 5);
    brow.cubicTo(16, 0.5, 30, 0.5, 38, 5);
    p.setPen(QPen(navy, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(brow);

    // Tears running from the inner corner.
    auto drop = [&](QPointF tip, qreal length) {
        QPainterPath path;
        path.moveTo(tip);
        path.cubicTo(tip + QPointF(-length * 0.55, length * 0.7), tip + QPointF(-length * 0.4, length * 1.1),
                     tip + QPointF(0, length * 1.1));
        path.cubicTo(tip + QPointF(length * 0.4, length * 1.1), tip + QPointF(length * 0.55, length * 0.7), tip);
        p.setPen(QPen(navy, 0.8));
        p.setBrush(tear);
        p.drawPath(path);
    };
    drop(QPointF(12, 18.5), 5);
    drop(QPointF(16, 24.5), 4.5);
    drop(QPointF(31, 20), 4.5);
    return image;
}

QImage drawHomeButton()
{
    QImage image = whiteCanvas(41, 25);
    QPainter p(&image);
    const QColor wall(48, 44, 40);
    // Square caps lengthen each open end by half the pen width, so the door gap drawn from x = 6
    // to 13 shows as 7 to 12.
    p.setPen(QPen(wall, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));

    // Outer walls, with the front door gap at the bottom left.
    QPainterPath outer;
    outer.moveTo(13, 23);
    outer.lineTo(39, 23);
    outer.lineTo(39, 2);
    outer.lineTo(2, 2);
    outer.lineTo(2, 23);
    outer.lineTo(6, 23);
    p.drawPath(outer);
    // Inner walls: a hall on the left, two rooms on the right joined by a door.
    p.drawLine(QPointF(17, 2), QPointF(17, 9));
    p.drawLine(QPointF(17, 15), QPointF(17, 23));
    p.drawLine(QPointF(17, 12), QPointF(24, 12));
    p.drawLine(QPointF(30, 12), QPointF(39, 12));

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(wall, 1.0));
    // The swing of the front door.
    p.drawLine(QPointF(7.5, 22), QPointF(7.5, 16.5));
    // Angles are in sixteenths of a degree. The circle is centred on the hinge at (7.5, 22) with
    // radius 5.5, so the quarter arc runs from (13, 22) to the top of the door leaf at (7.5,
    // 16.5).
    p.drawArc(QRectF(2, 16.5, 11, 11), 0, 90 * 16);
    return image;
}
