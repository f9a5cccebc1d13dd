/*
 * Builds the table of JPEG files that a decoder has to refuse, each paired with words its error
 * must contain. Most cases take a valid file, find a segment by its marker and cut or patch the
 * bytes at a fixed distance from it; others have fixtures::makeJpeg encode an unsupported kind.
 * Several expected texts are libjpeg's own messages, including warnings after which libjpeg itself
 * would carry on decoding.
 */
#include "RejectionCase.h"

#include <cstddef>

namespace {

using fixtures::Bytes;
using fixtures::JpegCoding;
using fixtures::JpegColour;

// Second bytes of the markers; the first is 0xFF. A segment found at offset m thus has its code at
// m + 1, its length at m + 2 and m + 3, and its content from m + 4.
constexpr unsigned char kSof0 = 0xC0;
constexpr unsigned char kDht = 0xC4;
constexpr unsigned char kDqt = 0xDB;
constexpr unsigned char kSos = 0xDA;

Bytes validJpeg()
{
    return fixtures::makeJpeg({});
}

// The length is stored high byte first and counts its own two bytes but not the marker: 0x01 0xA2
// gives 256 + 162 = 418. The next item therefore starts at marker + 2 + length.
std::size_t segmentLength(const Bytes& jpeg, std::size_t marker)
{
    return std::size_t(jpeg[marker + 2]) << 8 | jpeg[marker + 3];
}

// Where the entropy-coded data of the (only) scan begins.
std::size_t scanData(const Bytes& jpeg)
{
    const std::size_t sos = fixtures::jpegMarkerOffset(jpeg, kSos);
    return sos + 2 + segmentLength(jpeg, sos);
}

// The position is worked out on the whole file and becomes the new length. It must not exceed the
// old one, or resize would append zeros. Lambdas passed here cannot capture, as they convert to a
// plain function pointer.
Bytes cutTo(std::size_t (*where)(const Bytes&))
{
    Bytes file = validJpeg();
    file.resize(where(file));
    return file;
}

} // namespace

std::vector<RejectionCase> rejectedJpegCases()
{
    constexpr auto kTruncated = "Premature end of JPEG file";
    return {
        {"cut_after_first_segment", [] { return cutTo([](const Bytes&) -> std::size_t { return 20; }); },
         kTruncated},
        {"cut_inside_huffman_table",
         [] { return cutTo([](const Bytes& f) { return fixtures::jpegMarkerOffset(f, kDht) + 8; }); }, kTruncated},
        {"cut_inside_scan", [] { return cutTo([](const Bytes& f) { return (scanData(f) + f.size()) / 2; }); },
         kTruncated},
        {"cut_just_before_end_marker", [] { return cutTo([](const Bytes& f) { return f.size() - 2; }); },
         kTruncated},
        {"cut_inside_end_marker", [] { return cutTo([](const Bytes& f) { return f.size() - 1; }); }, kTruncated},

        {"frame_length_overwritten",
         [] {
             Bytes file = validJpeg();
             // Raises the low byte of the length. A frame header is 8 bytes plus 3 for each
             // component, 17 for three, and 18 fits no number of components.
             ++file[fixtures::jpegMarkerOffset(file, kSof0) + 3];
             return file;
         },
         "Bogus marker length"},
        {"huffman_table_length_overwritten",
         [] {
             Bytes file = validJpeg();
             // One byte less than the table needs, so its code counts promise more symbols than
             // the segment has room for.
             --file[fixtures::jpegMarkerOffset(file, kDht) + 3];
             return file;
         },
         "Bogus Huffman table"},
        // A run of stuffed 0xFF bytes reads as all-ones bits, which no Huffman code of the standard tables is.
        {"scan_garbled",
         [] {
             Bytes file = validJpeg();
             const std::size_t at = scanData(file) + 40;
             // Four pairs give 32 one-bits, twice the longest Huffman code of 16. The zero after
             // each 0xFF keeps it from being read as a marker.
             for (std::size_t i = 0; i < 8; i += 2) {
                 file[at + i] = 0xFF;
                 file[at + i + 1] = 0x00;
             }
             return file;
         },
         "bad Huffman code"},
        // libjpeg would resynchronise at the next restart marker and fill the gap.
        {"restart_marker_out_of_order",
         [] {
             Bytes file = fixtures::makeJpeg({.restartInterval = 1});
             // Starts at the scan because header bytes could hold the same pair by chance. Restart
             // markers count from 0xD0, so the first one found is the one put out of turn.
             for (std::size_t at = scanData(file); at + 1 < file.size(); ++at)
                 if (file[at] == 0xFF && file[at + 1] == 0xD0) {
                     file[at + 1] = 0xD3;
                     break;
                 }
             return file;
         },
         "Corrupt JPEG data"},
        // libjpeg would skip them.
        {"junk_between_segments",
         [] {
             Bytes file = validJpeg();
             const std::size_t at = fixtures::jpegMarkerOffset(file, kDqt);
             // None of the three bytes is 0xFF, so they cannot pass for the start of a marker.
             file.insert(file.begin() + std::ptrdiff_t(at), {0x12, 0x34, 0x56});
             return file;
         },
         "extraneous bytes"},
        {"no_frame", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xD9}; }, "contains no image"},

        {"progressive", [] { return fixtures::makeJpeg({.coding = JpegCoding::Progressive}); }, "progressive"},
        {"arithmetic_coded", [] { return fixtures::makeJpeg({.coding = JpegCoding::Arithmetic}); },
         "arithmetic-coded"},
        // An extended sequential frame of otherwise baseline content, which libjpeg would decode.
        {"extended_sequential_frame",
         [] {
             Bytes file = validJpeg();
             file[fixtures::jpegMarkerOffset(file, kSof0) + 1] = 0xC1;
             return file;
         },
         "SOF1"},
        {"cmyk", [] { return fixtures::makeJpeg({.colour = JpegColour::Cmyk}); }, "4 colour components"},
        {"rgb_without_ycbcr", [] { return fixtures::makeJpeg({.colour = JpegColour::Rgb}); }, "not stored as YCbCr"},
        {"width_over_limit",
         [] {
             Bytes file = validJpeg();
             const std::size_t sof = fixtures::jpegMarkerOffset(file, kSof0);
             // 20000 is 78 * 256 + 32, high byte first.
             file[sof + 7] = 20000 >> 8; // frame: length, precision, height, width
             file[sof + 8] = 20000 & 0xFF;
             return file;
         },
         "width 20000"},
    };
}
