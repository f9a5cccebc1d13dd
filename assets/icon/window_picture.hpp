#pragma once

#include <vector>

namespace olvenitique::icon {

// What each pixel of the icon shows.
enum class Region { Outside, Outline, TitleBar, Client };

// A square raster of regions, row by row from the top.
struct WindowPicture {
    int size = 0;
    std::vector<Region> pixels;

    Region at(int x, int y) const { return pixels[static_cast<std::size_t>(y * size + x)]; }
};

// A plain application window seen slightly from its right: the left edge is
// near and tall, the right edge far and short, so the frame is a trapezoid.
WindowPicture drawWindow(int size);

} // namespace olvenitique::icon
