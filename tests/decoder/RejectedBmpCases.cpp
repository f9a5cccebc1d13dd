/*
 * Builds the table of BMP files that a decoder has to refuse, each paired with words its error
 * must contain. Some cases ask fixtures::makeBmp for a file of a given kind or size; the others
 * take the default valid file and alter a few fields or bytes of it. A case holds a function, not
 * bytes, so the file is built afresh whenever that function is called. Where a file breaks more
 * than one rule, the expected words also settle which fault is reported.
 */
#include "RejectionCase.h"

#include <cstdint>

namespace {

using fixtures::BmpInfoHeader;
using fixtures::BmpLayout;
using fixtures::Bytes;

constexpr int kRowBytes = 112; // a row of the 37-pixel-wide gradient: 111 bytes and one of padding

Bytes validBmp()
{
    return fixtures::makeBmp({});
}

// Overwrites one field and leaves the rest alone, so that the field contradicts the data. A height
// of 24, for example, claims 24 * 112 = 2688 bytes of pixels where the file holds 23 * 112 = 2576.
// Negative values go in as their two's complement pattern.
Bytes withField32(std::size_t offset, std::uint32_t value)
{
    Bytes file = validBmp();
    fixtures::put32(file, offset, value);
    return file;
}

// Drops bytes from the end and makes the size field agree, so that only the pixel array is short.
Bytes shortenedConsistently(std::size_t bytes)
{
    Bytes file = validBmp();
    file.resize(file.size() - bytes);
    // Has to follow the resize, since it records the new length. With the old length left in place
    // the fault would be in the size field, not in the pixels.
    fixtures::put32(file, fixtures::bmp::kFileSize, static_cast<std::uint32_t>(file.size()));
    return file;
}

} // namespace

// The names end up as test names, so they must be unique within this list and keep to letters,
// digits and underscores.
std::vector<RejectionCase> rejectedBmpCases()
{
    namespace bmp = fixtures::bmp;
    return {
        // Other kinds of BMP, each a whole and consistent file of its kind.
        {"bits8_with_palette", [] { return fixtures::makeBmp({.bitsPerPixel = 8, .paletteColours = 256}); },
         "8 bits per pixel"},
        {"bits16", [] { return fixtures::makeBmp({.bitsPerPixel = 16}); }, "16 bits per pixel"},
        {"bits32", [] { return fixtures::makeBmp({.bitsPerPixel = 32}); }, "32 bits per pixel"},
        {"rle8", [] { return fixtures::makeBmp({.bitsPerPixel = 8, .compression = 1, .paletteColours = 256}); },
         "compression 1"},
        {"bitfields32", [] { return fixtures::makeBmp({.bitsPerPixel = 32, .compression = 3}); }, "compression 3"},
        {"rle8_field_on_24_bits", [] { return withField32(bmp::kCompression, 1); }, "compression 1"},
        {"bits24_with_palette", [] { return fixtures::makeBmp({.paletteColours = 256}); }, "palette of 256"},
        {"core_header_12", [] { return fixtures::makeBmp({.infoHeader = BmpInfoHeader::Core12}); },
         "info header of 12 bytes"},
        {"v5_header_124", [] { return fixtures::makeBmp({.infoHeader = BmpInfoHeader::V5_124}); },
         "info header of 124 bytes"},
        {"two_planes", [] { return fixtures::makeBmp({.planes = 2}); }, "2 planes"},
        {"top_down_rows", [] { return fixtures::makeBmp({.height = -23}); }, "height -23"},

        // Sizes that do not match the data.
        {"cut_by_one_byte", [] { Bytes file = validBmp(); file.pop_back(); return file; }, "size field"},
        {"trailing_byte", [] { Bytes file = validBmp(); file.push_back(0); return file; }, "size field"},
        {"size_field_one_larger",
         [] { return withField32(bmp::kFileSize, static_cast<std::uint32_t>(validBmp().size() + 1)); },
         "size field"},
        {"headers_cut_short", [] { Bytes file = validBmp(); file.resize(bmp::kHeadersSize - 1); return file; },
         "shorter than its headers"},
        {"pixels_one_byte_short", [] { return shortenedConsistently(1); }, "bytes of pixels"},
        {"pixels_one_row_short", [] { return shortenedConsistently(kRowBytes); }, "bytes of pixels"},
        {"height_one_more_than_rows", [] { return withField32(bmp::kHeight, 24); }, "bytes of pixels"},
        {"width_one_more_than_rows", [] { return withField32(bmp::kWidth, 38); }, "bytes of pixels"},
        {"pixel_offset_past_end",
         [] { return withField32(bmp::kPixelOffset, static_cast<std::uint32_t>(validBmp().size() + 100)); },
         "pixel offset"},
        {"pixel_offset_inside_headers", [] { return withField32(bmp::kPixelOffset, 50); }, "pixel offset 50"},

        // Sides that are not sane, including those whose products overflow 32 bits.
        {"width_zero", [] { return withField32(bmp::kWidth, 0); }, "width 0"},
        {"width_negative", [] { return withField32(bmp::kWidth, static_cast<std::uint32_t>(-37)); }, "width -37"},
        {"height_zero", [] { return withField32(bmp::kHeight, 0); }, "height 0"},
        {"height_most_negative", [] { return withField32(bmp::kHeight, 0x80000000u); }, "height -2147483648"},
        {"width_over_limit", [] { return fixtures::makeBmp({.width = 16385, .height = 1}); }, "width 16385"},
        {"height_over_limit", [] { return fixtures::makeBmp({.width = 1, .height = 16385}); }, "height 16385"},
        {"width_and_height_2_pow_30",
         [] {
             // The pixel bytes come to 3 * 2^30 * 2^30 = 3 * 2^60, which is 0 in 32 bits, so a
             // wrapped product would seem to fit into the file. Both sides are too large, and the
             // error is expected to name the width.
             Bytes file = withField32(bmp::kWidth, 1u << 30);
             fixtures::put32(file, bmp::kHeight, 1u << 30);
             return file;
         },
         "width 1073741824"},
        // Three bytes a pixel times this width wraps to 2 in 32 bits, and the file holds that one padded row.
        {"row_size_wraps_32_bits",
         [] {
             Bytes file = validBmp();
             file.resize(bmp::kHeadersSize + 4);
             fixtures::put32(file, bmp::kFileSize, static_cast<std::uint32_t>(file.size()));
             fixtures::put32(file, bmp::kWidth, 0x55555556u);
             // With a single row, wrapped arithmetic agrees with the file: 0x100000002 is cut to 2
             // and padded to 4, the four bytes kept above. The refusal therefore has to come from
             // the width.
             fixtures::put32(file, bmp::kHeight, 1);
             return file;
         },
         "width 1431655766"},
    };
}
