#pragma once

#include "Layout.h"

#include <QWidget>

namespace forms {

// A Shape control: a rectangle outlined by a one-pixel line, filled with the window background
// when opaque. It takes neither the focus nor clicks.
class ShapeControl final : public QWidget {
    Q_OBJECT

public:
    ShapeControl(SystemColor outline, BackStyle backStyle, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SystemColor outline_;
    BackStyle backStyle_;
};

} // namespace forms
