#pragma once
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
namespace forms {
// Raised when a built-in picture cannot be turned into pixels; what() names the picture and the fault.
class PictureError : public std::runtime_error {
public:
    PictureError(std::string_view picture, std::string_view fault);
    const std::string& picture() const noexcept;
private:
    std::string picture_;
};
// Decodes one complete BMP or JPEG file, recognised by its first bytes. The image is Format_RGB32.
QImage decodePicture(std::string_view name, std::span<const unsigned char> file);
// Told, as decoding goes on, that the bytes of the file before upTo will not be read again.
using ReadProgress = std::function<void(const unsigned char* upTo)>;
// The same, brought to size (an empty size keeps the natural one). A picture no larger either way
// than its own is shrunk as its rows are decoded, with no copy at full size, into `into` where that
// is a Format_RGB32 image of the size (it must not be shared: its pixels are written over); one
// drawn larger is scaled smoothly from the whole.
QImage decodePicture(std::string_view name, std::span<const unsigned char> file, QSize size,
                     const ReadProgress& progress = {}, QImage into = {});

// A BMP shrunk to a smaller size, decoded a band of its rows at a time on several threads at once,
// into one image that comes out as decodePicture makes it: a BMP's rows lie at known places in
// its file, so each band reads only its own.
class BandedPicture {
public:
    // The plan for decoding the picture in up to `bands` bands, or null when it is not a BMP that
    // shrinks to size, or is too small to split (decodePicture then decodes it whole). Throws
    // PictureError, as decodePicture would, for a BMP that cannot be read or when there is no
    // memory for the image. The image is `into` where decodePicture would take it.
    static std::unique_ptr<BandedPicture> plan(std::string_view name, std::span<const unsigned char> file,
                                               QSize size, int bands, QImage into = {});

    int bands() const;
    // The bytes of the file that a band reads.
    std::span<const unsigned char> bytesOf(int band) const;
    // Decodes one band. Different bands may be decoded at once on different threads, each once.
    void decode(int band, const ReadProgress& progress = {});
    // The picture, once every band is decoded.
    QImage take();

private:
    BandedPicture() = default;
    std::pair<int, int> storedRowsOf(int band) const;

    QImage image_;
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    QSize natural_;
    QSize size_;
    std::size_t stride_ = 0;
    const unsigned char* rows_ = nullptr;
    std::vector<int> firstRows_; // each band's first target row, in the order made, then the end
};
}
