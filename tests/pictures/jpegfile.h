#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// The marker structure of a JPEG file, walked from its bytes without decoding.
struct JpegFile {
    struct Segment {
        std::uint8_t marker; // the byte after 0xFF
        QByteArray payload;  // without the length field
    };
    struct Component {
        std::uint8_t id;
        std::uint8_t horizontal;
        std::uint8_t vertical;
    };

    bool startsWithSoi = false;
    bool endsWithEoi = false; // EOI is the file's last two bytes
    std::vector<Segment> segments;

    // From the first start-of-frame segment.
    int precision = 0;
    int width = 0;
    int height = 0;
    std::vector<Component> components;

    bool has(std::uint8_t marker) const;
    int indexOf(std::uint8_t marker) const; // -1 when absent
    const Segment *first(std::uint8_t marker) const;
};

namespace jpegmarker {
constexpr std::uint8_t sof0 = 0xC0;
constexpr std::uint8_t dht = 0xC4;
constexpr std::uint8_t sos = 0xDA;
constexpr std::uint8_t dri = 0xDD;
constexpr std::uint8_t app0 = 0xE0;
constexpr std::uint8_t app3 = 0xE3;

// Start-of-frame markers of every coding process: C0-CF less DHT, JPG and DAC.
constexpr bool isStartOfFrame(std::uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
} // namespace jpegmarker

// Nothing when a segment runs past the end of the file.
std::optional<JpegFile> readJpegMarkers(const QByteArray &bytes);

// The JFIF header fields of an APP0 payload.
struct JfifHeader {
    int major = 0;
    int minor = 0;
    int units = 0;
    int xDensity = 0;
    int yDensity = 0;
};
std::optional<JfifHeader> readJfif(const QByteArray &app0Payload);
