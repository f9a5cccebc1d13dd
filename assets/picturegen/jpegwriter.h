#pragma once

#include <QByteArray>
#include <QImage>

enum class JpegColour {
    Colour, // three components, 4:2:0
    Grey,   // one component
};

struct JpegOptions {
    JpegColour colour = JpegColour::Colour;
    int dotsPerInch = 300;
    // Written as an APP3 segment right after the JFIF header when not empty.
    QByteArray app3;
};

// A baseline, Huffman-coded JFIF 1.01 file with no restart markers.
// libjpeg reports its own errors and exits, which fails the build.
QByteArray encodeJpeg(const QImage &image, const JpegOptions &options);
