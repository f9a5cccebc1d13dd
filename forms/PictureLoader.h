#pragma once

#include "Layout.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace forms {

// One picture as a screen draws it: a built-in picture file, and the size in device pixels to
// which it is scaled, or an empty size for its natural size.
struct PictureRequest {
    QString file;
    QSize size;

    friend bool operator==(const PictureRequest&, const PictureRequest&) = default;
};

// What an Image control draws: its picture at its natural size, or scaled to fill the inside of
// its border, at the given device pixel ratio.
PictureRequest pictureRequest(const Control& image, double devicePixelRatio);

// Decodes and scales the requested pictures, each distinct request once, in parallel across the
// cores. The result holds one image per request, in order. Throws PictureError.
std::vector<QImage> loadPictures(const std::vector<PictureRequest>& requests);

// The bytes of a built-in picture, or empty when there is none of that name.
QByteArray builtInPicture(const QString& file);

} // namespace forms
