/*
 * Checks the built icon byte by byte against a table of the three images it should hold, from the
 * directory down to palettes, pixels and masks, and that the generator reproduces it. The expected
 * sizes and offsets are computed from that table by the DIB layout: header, palette, colour rows,
 * then mask rows. The tests share one parsed icon, and Dib finds its pixels by the same layout.
 */
#include "bytes.hpp"
#include "ico_file.hpp"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

struct ExpectedImage {
    int size;
    int colours;
    int bits;
};

// In file order: a black-and-white 32, a 16-colour 32, a 16-colour 16. The tests index it
// alongside the directory entries.
constexpr std::array<ExpectedImage, 3> expectedImages{{{32, 2, 1}, {32, 16, 4}, {16, 16, 4}}};

// Rows are padded to whole 32-bit words. 16 pixels of 4 bits make 64 bits, (64 + 31) / 32 = 2
// words, 8 bytes; 16 mask bits still take one word, 4 bytes.
constexpr std::uint32_t rowBytes(int width, int bits) { return static_cast<std::uint32_t>((width * bits + 31) / 32 * 4); }
constexpr std::uint32_t colourBitmapBytes(const ExpectedImage& e) { return rowBytes(e.size, e.bits) * e.size; }
constexpr std::uint32_t maskBytes(const ExpectedImage& e) { return rowBytes(e.size, 1) * e.size; }
// For the first image: 40 header + 8 palette + 128 colour + 128 mask = 304 bytes. The second comes
// to 744 and the third to 296.
constexpr std::uint32_t dibBytes(const ExpectedImage& e)
{
    return 40 + 4 * static_cast<std::uint32_t>(e.colours) + colourBitmapBytes(e) + maskBytes(e);
}

// Static, so the spans that image() returns stay valid for the whole run.
const IcoFile& builtIcon()
{
    static const IcoFile ico = parseIco(readFile(OLVENITIQUE_ICO_FILE));
    return ico;
}

// Reads the pixels of one image, rows counted from the top.
class Dib {
public:
    Dib(std::span<const std::uint8_t> bytes, const ExpectedImage& e) : bytes_(bytes), e_(e) {}

    // Rows are stored bottom up, hence size - 1 - y. The leftmost pixel sits in the highest bits
    // of its byte: at 4 bits a pixel, x = 1 gives bit 4 and shift 0, the low half of byte 0.
    int colourIndex(int x, int y) const
    {
        const std::size_t row = 40 + 4 * static_cast<std::size_t>(e_.colours)
                                + rowBytes(e_.size, e_.bits) * static_cast<std::size_t>(e_.size - 1 - y);
        const int bit = x * e_.bits;
        return (u8At(bytes_, row + bit / 8) >> (8 - e_.bits - bit % 8)) & ((1 << e_.bits) - 1);
    }

    // The mask follows the colour bitmap at one bit a pixel; a set bit lets the screen show
    // through.
    bool transparent(int x, int y) const
    {
        const std::size_t row = 40 + 4 * static_cast<std::size_t>(e_.colours) + colourBitmapBytes(e_)
                                + rowBytes(e_.size, 1) * static_cast<std::size_t>(e_.size - 1 - y);
        return (u8At(bytes_, row + x / 8) >> (7 - x % 8)) & 1;
    }

private:
    std::span<const std::uint8_t> bytes_;
    ExpectedImage e_;
};

} // namespace

TEST(IcoFile, DirectoryListsThreeImagesBackToBack)
{
    const IcoFile& ico = builtIcon();
    EXPECT_EQ(ico.reserved, 0);
    EXPECT_EQ(ico.type, 1);
    ASSERT_EQ(ico.entries.size(), expectedImages.size());

    // The images start right after the directory, at 6 + 48 = 54, and each begins where the one
    // before ends: 54, 358, 1102, with the file ending at 1398.
    std::uint32_t offset = 6 + 16 * expectedImages.size();
    for (std::size_t i = 0; i < expectedImages.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        const IcoEntry& entry = ico.entries[i];
        const ExpectedImage& e = expectedImages[i];
        EXPECT_EQ(entry.width, e.size);
        EXPECT_EQ(entry.height, e.size);
        EXPECT_EQ(entry.colourCount, e.colours);
        EXPECT_EQ(entry.reserved, 0);
        EXPECT_EQ(entry.planes, 1);
        EXPECT_EQ(entry.bitCount, e.bits);
        EXPECT_EQ(entry.size, dibBytes(e));
        EXPECT_EQ(entry.offset, offset);
        offset += dibBytes(e);
    }
    EXPECT_EQ(ico.bytes.size(), offset);
}

TEST(IcoFile, EachImageIsAPaletteDibWithMask)
{
    const IcoFile& ico = builtIcon();
    ASSERT_EQ(ico.entries.size(), expectedImages.size());
    for (std::size_t i = 0; i < expectedImages.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        const auto dib = ico.image(i);
        const ExpectedImage& e = expectedImages[i];
        EXPECT_EQ(u32At(dib, 0), 40u);                              // BITMAPINFOHEADER
        EXPECT_EQ(u32At(dib, 4), static_cast<std::uint32_t>(e.size));
        EXPECT_EQ(u32At(dib, 8), static_cast<std::uint32_t>(2 * e.size)); // colour bitmap over mask
        EXPECT_EQ(u16At(dib, 12), 1);
        EXPECT_EQ(u16At(dib, 14), e.bits);
        EXPECT_EQ(u32At(dib, 16), 0u); // BI_RGB
        // The format lets an uncompressed image leave this field 0, and likewise the number of
        // colours used, where 0 means the full palette for the bit depth.
        const std::uint32_t imageSize = u32At(dib, 20);
        EXPECT_TRUE(imageSize == 0 || imageSize == colourBitmapBytes(e) + maskBytes(e)) << imageSize;
        const std::uint32_t coloursUsed = u32At(dib, 32);
        EXPECT_TRUE(coloursUsed == 0 || coloursUsed == static_cast<std::uint32_t>(e.colours)) << coloursUsed;
    }
}

TEST(IcoFile, PalettesAreBlackAndWhiteThenTheWindowsSixteenColours)
{
    const std::vector<std::uint32_t> monochrome = {0x000000, 0xFFFFFF};
    const std::vector<std::uint32_t> windows16 = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    const std::array<const std::vector<std::uint32_t>*, 3> expected{&monochrome, &windows16, &windows16};

    const IcoFile& ico = builtIcon();
    ASSERT_EQ(ico.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto dib = ico.image(i);
        std::vector<std::uint32_t> palette;
        for (std::size_t c = 0; c < expected[i]->size(); ++c) {
            const std::size_t at = 40 + 4 * c; // blue, green, red, 0
            EXPECT_EQ(u8At(dib, at + 3), 0) << "image " << i << " colour " << c;
            // Puts the stored blue, green, red back into 0xRRGGBB: bytes 00 00 80 read as
            // 0x800000.
            palette.push_back(std::uint32_t{u8At(dib, at + 2)} << 16 | std::uint32_t{u8At(dib, at + 1)} << 8
                              | u8At(dib, at));
        }
        EXPECT_EQ(palette, *expected[i]) << "image " << i;
    }
}

TEST(IcoFile, WindowIsOpaqueOnATransparentSurround)
{
    const IcoFile& ico = builtIcon();
    ASSERT_EQ(ico.entries.size(), expectedImages.size());
    std::vector<std::vector<bool>> masks;
    for (std::size_t i = 0; i < expectedImages.size(); ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        const ExpectedImage& e = expectedImages[i];
        const Dib dib(ico.image(i), e);
        const int last = e.size - 1;
        EXPECT_TRUE(dib.transparent(0, 0) && dib.transparent(last, 0) && dib.transparent(0, last)
                    && dib.transparent(last, last));
        EXPECT_FALSE(dib.transparent(e.size / 2, e.size / 2));

        std::vector<bool> mask;
        for (int y = 0; y < e.size; ++y) {
            for (int x = 0; x < e.size; ++x) {
                mask.push_back(dib.transparent(x, y));
                // Any other colour there would show through the mask by inverting the screen.
                if (mask.back()) {
                    EXPECT_EQ(dib.colourIndex(x, y), 0) << "at " << x << ',' << y;
                }
            }
        }
        masks.push_back(mask);
    }
    EXPECT_EQ(masks[0], masks[1]) << "the two 32-pixel images differ in shape";
}

// The second run writes to another path, so bytes that varied with the run or the output name
// would show up here.
TEST(IcoFile, RegeneratingGivesTheSameBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString again = dir.filePath("again.ico");
    QProcess icongen;
    icongen.start(QStringLiteral(OLVENITIQUE_ICONGEN), {again});
    ASSERT_TRUE(icongen.waitForFinished(-1)) << icongen.errorString().toStdString();
    ASSERT_EQ(icongen.exitCode(), 0) << icongen.readAllStandardError().toStdString();
    EXPECT_EQ(readFile(again.toStdString()), builtIcon().bytes);
}
