#pragma once

#include "Layout.h"

#include <QHash>
#include <QString>

class QWidget;

namespace forms {

class ScreenWindow;

struct LoadedControl {
    QWidget* widget = nullptr;
    Kind kind = Kind::Label;
};

// What exists of a screen while it is loaded: its window and its controls by name (the members
// of a control array are not reachable by name).
struct LoadedScreen {
    ScreenWindow* window = nullptr;
    QHash<QString, LoadedControl> controls;
};

} // namespace forms
