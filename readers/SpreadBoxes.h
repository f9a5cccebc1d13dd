#pragma once

#include "forms/Layout.h"

namespace readers {

// The two page boxes of a two-page spread, side by side.
inline constexpr forms::Box leftBox {120, 120, 5640, 7500};
inline constexpr forms::Box rightBox {6000, 120, 5640, 7500};

} // namespace readers
