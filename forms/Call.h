#pragma once

#include <QString>

namespace forms {

// One call that a handler makes on the runtime.
struct Call {
    enum class Op { ReadCaption, WriteCaption, WriteVisible, Show, Unload, End };

    Call(Op op, QString screen, QString target = {}, QString text = {}, bool visible = false)
        : op(op), screen(std::move(screen)), target(std::move(target)), text(std::move(text)), visible(visible)
    {
    }

    Op op;
    QString screen;  // the screen whose handler makes the call
    QString target;  // the control, or the screen shown or unloaded
    QString text;    // Caption read or written
    bool visible = false;

    QString describe() const;
    friend bool operator==(const Call&, const Call&) = default;
};

} // namespace forms
