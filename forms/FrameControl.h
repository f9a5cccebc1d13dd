#pragma once

#include <QGroupBox>

namespace forms {

// A Frame control: an etched rectangle whose top edge carries the caption near its left end, its
// inside in the button-face colour, like the labels that stand in it.
class FrameControl final : public QGroupBox {
    Q_OBJECT

public:
    FrameControl(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace forms
