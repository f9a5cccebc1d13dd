/*
 * Maps each system colour to a palette role at the time of the call, so a caller that asks again
 * follows a palette change.
 */
#pragma once

#include "Layout.h"

#include <QColor>
#include <QPalette>

namespace forms {

// The system colours as the current palette gives them.
inline QColor systemColor(const QPalette& palette, SystemColor color)
{
    switch (color) {
    case SystemColor::Menu:
        return palette.color(QPalette::Window);
    case SystemColor::WindowBackground:
        return palette.color(QPalette::Base);
    case SystemColor::WindowText:
        return palette.color(QPalette::Text);
    case SystemColor::ButtonFace:
        return palette.color(QPalette::Button);
    case SystemColor::ButtonText:
        return palette.color(QPalette::ButtonText);
    }
    // Reached only by a value outside the cases above; the result is an invalid QColor.
    return {};
}

} // namespace forms
