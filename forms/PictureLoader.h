#pragma once

#include "Layout.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <functional>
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
// cores. The result holds one image per request, in order; those brought to a size are marked as
// drawn at the given device pixel ratio. Meanwhile, if given, runs on the calling thread while the
// pictures decode, before the calling thread takes its own share. Throws PictureError, or what
// meanwhile throws.
std::vector<QImage> loadPictures(const std::vector<PictureRequest>& requests, double devicePixelRatio = 1.0,
                                 const std::function<void()>& meanwhile = {});

// The pixels of an unloaded screen, offered to the next load: a picture shrunk to the size of one of
// them is decoded into it, in memory that is already the program's, and the unloaded screen's
// pixels are not given back while the next screen's pictures are decoded. Pictures still shared
// elsewhere are never written into. Whatever a load does not take is given back (on a pool thread)
// as the load starts, and all that is offered by releaseOfferedPixels(). On the user-interface
// thread only.
void offerPixels(std::vector<QImage> pixels);
void releaseOfferedPixels();
// How many pictures are offered and not yet taken or given back.
std::size_t offeredPixels();

// The bytes of a built-in picture, or empty when there is none of that name.
QByteArray builtInPicture(const QString& file);

} // namespace forms
