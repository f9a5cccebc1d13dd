#pragma once
#include <QImage>

#include <cstring>

namespace fixtures {

// The pixel's 32 bits as they lie in the image's memory; QImage::pixel() would hide a wrong fourth byte.
inline QRgb storedPixel(const QImage& image, int x, int y)
{
    QRgb value;
    std::memcpy(&value, image.constScanLine(y) + x * sizeof(QRgb), sizeof value);
    return value;
}

} // namespace fixtures
