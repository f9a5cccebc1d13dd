#pragma once
#include <QImage>
#include <QSize>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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
// than its own is shrunk as its rows are decoded, with no copy at full size; one drawn larger is
// scaled smoothly from the whole.
QImage decodePicture(std::string_view name, std::span<const unsigned char> file, QSize size,
                     const ReadProgress& progress = {});
}
