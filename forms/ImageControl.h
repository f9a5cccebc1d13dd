#pragma once

#include "Layout.h"

#include <QImage>
#include <QWidget>

namespace forms {

// An Image control: a picture, at its natural size from the top left or already scaled to fill
// the box, with an optional two-pixel sunken edge. A click in its box is its Click.
class ImageControl final : public QWidget {
    Q_OBJECT

public:
    ImageControl(QImage picture, Border border, QWidget* parent);

    // Gives the control its picture, for a control made before its picture was decoded.
    void setPicture(QImage picture);
    // Hands the picture's pixels over, for a control whose screen is being unloaded: from then on
    // it draws none.
    QImage takePicture();

    // The rectangle inside the border, where the picture is drawn.
    static QRect pictureArea(QRect box, Border border);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool coversBox() const;

    QImage picture_;
    Border border_;
    bool pressed_ = false;
};

} // namespace forms
