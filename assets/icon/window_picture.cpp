/*
 * Rasterises a window drawn as a trapezoid into regions. areaAt classifies one point against the
 * slanted edges, and drawWindow samples it at pixel centres and compares each pixel with its four
 * neighbours to find the outline.
 */
#include "window_picture.hpp"

namespace olvenitique::icon {
namespace {

// The window's corners on a 32-pixel grid; other sizes are scaled from it.
constexpr double nearX = 2.0, nearTop = 3.0, nearBottom = 29.0;
constexpr double farX = 30.0, farTop = 8.5, farBottom = 24.5;
// Share of the window's height taken by the title bar.
constexpr double titleShare = 0.22;

enum class Area { Outside, TitleBar, Client };

Area areaAt(double x, double y, double scale)
{
    const double left = nearX * scale, right = farX * scale;
    if (x <= left || x >= right)
        return Area::Outside;
    // u runs from 0 at the left edge to 1 at the right and slides both slanted edges along:
    // halfway, at scale 1, top is 5.75 and bottom 26.75.
    const double u = (x - left) / (right - left);
    const double top = (nearTop + u * (farTop - nearTop)) * scale;
    const double bottom = (nearBottom + u * (farBottom - nearBottom)) * scale;
    if (y <= top || y >= bottom)
        return Area::Outside;
    return (y - top) / (bottom - top) < titleShare ? Area::TitleBar : Area::Client;
}

} // namespace

WindowPicture drawWindow(int size)
{
    const double scale = size / 32.0;
    auto area = [&](int x, int y) {
        // Neighbours beyond the raster count as outside, so a shape touching the border still gets
        // its outline.
        if (x < 0 || y < 0 || x >= size || y >= size)
            return Area::Outside;
        return areaAt(x + 0.5, y + 0.5, scale);
    };

    WindowPicture picture;
    picture.size = size;
    picture.pixels.reserve(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Area here = area(x, y);
            const bool onEdge = area(x - 1, y) == Area::Outside || area(x + 1, y) == Area::Outside
                                || area(x, y - 1) == Area::Outside || area(x, y + 1) == Area::Outside;
            // The outline lies inside the shape; the client pixel just under the title bar joins
            // it as the dividing line.
            if (here == Area::Outside)
                picture.pixels.push_back(Region::Outside);
            else if (onEdge || (here == Area::Client && area(x, y - 1) == Area::TitleBar))
                picture.pixels.push_back(Region::Outline);
            else
                picture.pixels.push_back(here == Area::TitleBar ? Region::TitleBar : Region::Client);
        }
    }
    return picture;
}

} // namespace olvenitique::icon
