#pragma once

#include "Layout.h"
#include "LoadedScreen.h"

#include <QString>

#include <functional>

namespace forms {

class ScreenWindow;

// Builds a screen's window and controls from its layout, its pictures decoded at the size at
// which they are drawn. `clickOf` gives the Click handler bound to a control, if any; `closed`
// is called when the user closes the window.
struct ScreenBuilder {
    std::function<std::function<void()>(const QString& control)> clickOf;
    std::function<void()> closed;

    LoadedScreen build(const FormLayout& layout) const; // throws PictureError
};

} // namespace forms
