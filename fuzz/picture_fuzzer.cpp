#include "forms/PictureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

// Whether the input decodes; decodePicture must either give a whole RGB32 picture of the asked size
// or raise PictureError.
bool decodes(std::span<const std::uint8_t> file, QSize size)
{
    try {
        const QImage image = forms::decodePicture("fuzz input", file, size);
        if (image.isNull() || image.format() != QImage::Format_RGB32 || (!size.isEmpty() && image.size() != size))
            std::abort();
        return true;
    } catch (const forms::PictureError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span file(data, size);
    // Shrunk as it is decoded, a picture is accepted or refused just as at its own size.
    if (decodes(file, QSize()) != decodes(file, QSize(3, 2)))
        std::abort();
    return 0;
}
