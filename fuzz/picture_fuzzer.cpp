#include "forms/PictureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const QImage image = forms::decodePicture("fuzz input", std::span(data, size));
        if (image.isNull() || image.format() != QImage::Format_RGB32)
            std::abort(); // decodePicture must either give a whole RGB32 picture or raise PictureError
    } catch (const forms::PictureError&) {
    }
    return 0;
}
