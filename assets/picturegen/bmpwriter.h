#pragma once

#include <QByteArray>
#include <QImage>

// Pixels-per-metre values written in the BMP info header.
enum class BmpResolution {
    Unset,     // 0 x 0
    Screen,    // 3780 x 3780 (96 dpi)
    Scanner,   // 3790 x 3800
};

// A Windows bitmap: 14-byte file header, 40-byte BITMAPINFOHEADER,
// 24-bit bottom-up rows padded to four bytes, no palette.
QByteArray encodeBmp(const QImage &image, BmpResolution resolution);
