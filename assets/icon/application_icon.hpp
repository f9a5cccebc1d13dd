#pragma once

#include <QIcon>

namespace olvenitique {

// The icon every window of the program shows: 32 and 16 pixel images.
QIcon applicationIcon();

} // namespace olvenitique
