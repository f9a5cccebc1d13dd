/*
 * Walks a JPEG's markers into a list of segments, then takes the size and components from the
 * first start-of-frame in that list. The lookup methods search the finished list, and readJfif
 * parses a payload taken from it. Broken structure gives nullopt.
 */
#include "jpegfile.h"

namespace {

int be16(const QByteArray &bytes, qsizetype at)
{
    return (std::uint8_t(bytes[at]) << 8) | std::uint8_t(bytes[at + 1]);
}

bool isRestart(std::uint8_t marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

} // namespace

bool JpegFile::has(std::uint8_t marker) const
{
    return indexOf(marker) >= 0;
}

int JpegFile::indexOf(std::uint8_t marker) const
{
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].marker == marker)
            return int(i);
    }
    return -1;
}

const JpegFile::Segment *JpegFile::first(std::uint8_t marker) const
{
    const int at = indexOf(marker);
    return at < 0 ? nullptr : &segments[std::size_t(at)];
}

std::optional<JpegFile> readJpegMarkers(const QByteArray &bytes)
{
    JpegFile file;
    const qsizetype size = bytes.size();
    if (size < 4)
        return std::nullopt;
    file.startsWithSoi = std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xD8;
    // A missing SOI is not nullopt: the caller gets an empty result with startsWithSoi false.
    if (!file.startsWithSoi)
        return file;

    qsizetype pos = 2;
    while (pos + 1 < size) {
        if (std::uint8_t(bytes[pos]) != 0xFF)
            return std::nullopt; // stray bytes between segments
        while (pos + 1 < size && std::uint8_t(bytes[pos + 1]) == 0xFF)
            ++pos; // fill bytes
        const auto marker = std::uint8_t(bytes[pos + 1]);
        pos += 2;
        if (marker == 0xD9) {
            // pos is already past the marker, so bytes after EOI leave this false. EOI itself is
            // not listed as a segment.
            file.endsWithEoi = pos == size;
            break;
        }
        // These markers have no length field, so reading one would swallow the bytes that follow.
        if (isRestart(marker) || marker == 0x01) {
            file.segments.push_back({marker, {}});
            continue;
        }
        if (pos + 2 > size)
            return std::nullopt;
        const int length = be16(bytes, pos);
        // The length counts its own two bytes: 17 means a payload of 15.
        if (length < 2 || pos + length > size)
            return std::nullopt;
        file.segments.push_back({marker, bytes.mid(pos + 2, length - 2)});
        pos += length;

        if (marker == jpegmarker::sos) {
            // Skip the entropy-coded data up to the next marker that is not a
            // stuffed zero or a restart marker.
            while (pos + 1 < size) {
                if (std::uint8_t(bytes[pos]) == 0xFF) {
                    const auto next = std::uint8_t(bytes[pos + 1]);
                    if (next != 0x00 && !isRestart(next))
                        break;
                    // Restart markers inside the scan are listed too, after their SOS segment; a
                    // stuffed zero is only skipped.
                    if (isRestart(next))
                        file.segments.push_back({next, {}});
                    pos += 2;
                    continue;
                }
                ++pos;
            }
        }
    }

    for (const JpegFile::Segment &segment : file.segments) {
        if (!jpegmarker::isStartOfFrame(segment.marker))
            continue;
        const QByteArray &p = segment.payload;
        if (p.size() < 6)
            return std::nullopt;
        file.precision = std::uint8_t(p[0]);
        file.height = be16(p, 1);
        file.width = be16(p, 3);
        const int count = std::uint8_t(p[5]);
        // Six fixed bytes, then three for each component: three components need 15.
        if (p.size() < 6 + 3 * count)
            return std::nullopt;
        for (int c = 0; c < count; ++c) {
            // One byte holds both factors: 0x21 is 2 horizontal and 1 vertical.
            const auto sampling = std::uint8_t(p[6 + 3 * c + 1]);
            file.components.push_back({std::uint8_t(p[6 + 3 * c]), std::uint8_t(sampling >> 4),
                                       std::uint8_t(sampling & 0x0F)});
        }
        break;
    }
    return file;
}

std::optional<JfifHeader> readJfif(const QByteArray &payload)
{
    // The explicit length 5 keeps the closing zero byte in the comparison. Twelve bytes cover the
    // last read, at 10 and 11.
    if (payload.size() < 12 || !payload.startsWith(QByteArray("JFIF\0", 5)))
        return std::nullopt;
    return JfifHeader{std::uint8_t(payload[5]), std::uint8_t(payload[6]), std::uint8_t(payload[7]),
                      be16(payload, 8), be16(payload, 10)};
}
