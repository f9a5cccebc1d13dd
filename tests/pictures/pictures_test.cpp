/*
 * Checks the pictures built into the program's resources against pictureTable, from file structure
 * down to pixels. A parameterised test fetches each row's bytes through builtInPicture and sends
 * them to the BMP or JPEG layout check according to the row's format. Two further tests compare
 * the resource directory with the table as a whole and look for duplicate content. The fixture
 * tests at the end decode bitmaps into pixels, and each asks wellFormed about a picture before
 * reading its pixels.
 */
#include "bmpfile.h"
#include "jpegfile.h"
#include "picturetable.h"
#include "resourcepictures.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QStringList>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>

// Names the row in test output instead of dumping its bytes.
void PrintTo(const PictureRow &row, std::ostream *out)
{
    *out << row.name;
}

namespace {

QString nameOf(const PictureRow &row)
{
    return QString::fromLatin1(row.name);
}

// An ASSERT here returns from this helper alone and not from the test that called it, so the
// caller must do no work afterwards that relies on the header having been read.
void expectBmpLayout(const QByteArray &bytes, const PictureRow &row)
{
    const std::optional<BmpFile> bmp = readBmpHeader(bytes);
    ASSERT_TRUE(bmp) << "no 'BM' file header";
    EXPECT_EQ(bmp->fileSize, std::uint32_t(bytes.size()));
    EXPECT_EQ(bmp->reserved, 0u);
    EXPECT_EQ(bmp->pixelOffset, 54u) << "pixels must follow the two headers, with no palette";
    EXPECT_EQ(bmp->infoSize, 40u);
    EXPECT_EQ(bmp->width, row.width);
    EXPECT_EQ(bmp->height, row.height) << "a positive height: rows stored bottom-up";
    EXPECT_EQ(bmp->planes, 1);
    EXPECT_EQ(bmp->bitCount, 24);
    EXPECT_EQ(bmp->compression, 0u);
    EXPECT_EQ(bmp->coloursUsed, 0u);
    EXPECT_EQ(bmp->coloursImportant, 0u);
    // back.bmp is 46 pixels wide: 138 bytes of colour a row, padded to 140, times 22 rows gives
    // 3080 pixel bytes and a file of 3134.
    const std::uint32_t pixelBytes = bmp->rowStride() * std::uint32_t(row.height);
    EXPECT_EQ(bmp->imageSize, pixelBytes);
    EXPECT_EQ(bytes.size(), qsizetype(54 + pixelBytes)) << "rows padded to four bytes, nothing after";

    const std::pair resolution{bmp->xPixelsPerMetre, bmp->yPixelsPerMetre};
    const bool knownResolution = resolution == std::pair{0, 0} || resolution == std::pair{3780, 3780}
        || resolution == std::pair{3790, 3800};
    EXPECT_TRUE(knownResolution) << resolution.first << " x " << resolution.second << " pixels per metre";
}

void expectJpegLayout(const QByteArray &bytes, const PictureRow &row)
{
    const std::optional<JpegFile> jpeg = readJpegMarkers(bytes);
    ASSERT_TRUE(jpeg) << "a segment runs past the end of the file";
    ASSERT_TRUE(jpeg->startsWithSoi);
    EXPECT_TRUE(jpeg->endsWithEoi);
    // Calling front() on an empty vector is undefined, so this has to stop the check first.
    ASSERT_FALSE(jpeg->segments.empty());

    ASSERT_EQ(jpeg->segments.front().marker, jpegmarker::app0) << "JFIF APP0 must follow SOI";
    const std::optional<JfifHeader> jfif = readJfif(jpeg->segments.front().payload);
    ASSERT_TRUE(jfif) << "APP0 is not a JFIF header";
    EXPECT_EQ(jfif->major, 1);
    EXPECT_EQ(jfif->minor, 1);
    EXPECT_EQ(jfif->units, 1) << "density in dots per inch";
    EXPECT_EQ(jfif->xDensity, row.dotsPerInch);
    EXPECT_EQ(jfif->yDensity, row.dotsPerInch);

    int frames = 0;
    int scans = 0;
    int restarts = 0;
    for (const JpegFile::Segment &segment : jpeg->segments) {
        if (jpegmarker::isStartOfFrame(segment.marker)) {
            ++frames;
            EXPECT_EQ(segment.marker, jpegmarker::sof0) << "only baseline frames";
        }
        scans += segment.marker == jpegmarker::sos ? 1 : 0;
        // 0xD0 to 0xD7 are the eight restart markers, RST0 to RST7.
        restarts += segment.marker >= 0xD0 && segment.marker <= 0xD7 ? 1 : 0;
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(scans, 1) << "a sequential file has a single scan";
    EXPECT_EQ(restarts, 0) << "restart markers in the scan";
    EXPECT_TRUE(jpeg->has(jpegmarker::dht)) << "Huffman tables";
    EXPECT_FALSE(jpeg->has(0xCC)) << "arithmetic coding conditioning";
    EXPECT_FALSE(jpeg->has(jpegmarker::dri)) << "restart interval";

    EXPECT_EQ(jpeg->precision, 8);
    EXPECT_EQ(jpeg->width, row.width);
    EXPECT_EQ(jpeg->height, row.height);
    if (row.format == PictureFormat::JpegGrey) {
        ASSERT_EQ(jpeg->components.size(), 1u);
    } else {
        // Colour means luminance sampled at twice the chrominance rate in both directions, so each
        // chroma sample covers a 2 x 2 block of pixels. The count is asserted first because the
        // lines below index the components.
        ASSERT_EQ(jpeg->components.size(), 3u);
        EXPECT_EQ(jpeg->components[0].horizontal, 2);
        EXPECT_EQ(jpeg->components[0].vertical, 2);
        for (std::size_t c = 1; c < 3; ++c) {
            EXPECT_EQ(jpeg->components[c].horizontal, 1) << "component " << c;
            EXPECT_EQ(jpeg->components[c].vertical, 1) << "component " << c;
        }
    }

    if (row.extra == ExtraSegment::App3) {
        const int app3 = jpeg->indexOf(jpegmarker::app3);
        // Stops before a negative index is cast to size_t and used to reach the payload.
        ASSERT_GE(app3, 0) << "APP3 segment";
        EXPECT_GT(app3, jpeg->indexOf(jpegmarker::app0));
        EXPECT_LT(app3, jpeg->indexOf(jpegmarker::sof0));
        EXPECT_FALSE(jpeg->segments[std::size_t(app3)].payload.isEmpty());
    }
}

class BuiltInPicture : public testing::TestWithParam<PictureRow>
{
};

TEST_P(BuiltInPicture, HasTheExpectedFileLayout)
{
    const PictureRow &row = GetParam();
    const QByteArray bytes = builtInPicture(nameOf(row));
    // builtInPicture reports a missing file as empty bytes; catching that here keeps it from
    // showing up as a header failure.
    ASSERT_FALSE(bytes.isEmpty()) << "missing from :/pictures";
    if (row.format == PictureFormat::Bmp)
        expectBmpLayout(bytes, row);
    else
        expectJpegLayout(bytes, row);
}

INSTANTIATE_TEST_SUITE_P(Pictures, BuiltInPicture, testing::ValuesIn(pictureTable),
                         [](const testing::TestParamInfo<PictureRow> &info) {
                             // Test names may hold only letters, digits and underscores, so
                             // titre-4.bmp becomes titre_4_bmp. Two table names that differ only
                             // in punctuation would collide.
                             std::string name = info.param.name;
                             for (char &c : name) {
                                 // The cast matters where char is signed: isalnum is undefined for
                                 // negative values other than EOF.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

TEST(BuiltInPictures, AreExactlyTheTableUnderTheirPrefix)
{
    QStringList found;
    QDirIterator it(QStringLiteral(":/pictures"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Strips the 11-character prefix but keeps any subdirectory, so a nested file can't pass
        // for a table name.
        found << it.filePath().mid(QStringLiteral(":/pictures/").size());
    }
    found.sort();
    QStringList expected;
    for (const PictureRow &row : pictureTable)
        expected << nameOf(row);
    expected.sort();
    // Checked apart from the list comparison, so a picture added to both resources and table still
    // fails until this number is raised.
    EXPECT_EQ(found.size(), 43);
    EXPECT_EQ(found, expected);
}

TEST(BuiltInPictures, AreAllDistinct)
{
    std::map<QByteArray, QString> byDigest;
    for (const PictureRow &row : pictureTable) {
        const QByteArray digest = QCryptographicHash::hash(builtInPicture(nameOf(row)), QCryptographicHash::Sha256);
        // emplace leaves an existing entry alone, so on a repeat at points to the earlier picture
        // with those bytes. Two missing pictures also collide, both being empty.
        const auto [at, inserted] = byDigest.emplace(digest, nameOf(row));
        EXPECT_TRUE(inserted) << row.name << " has the same bytes as " << qPrintable(at->second);
    }
}

class BitmapPictures : public testing::Test
{
protected:
    struct Picture {
        QByteArray bytes;
        BmpFile header;
    };

    // Reports nothing when the header can't be read; the header then keeps its value-initialised
    // fields, and the caller has to ask wellFormed.
    static Picture load(const char *name)
    {
        Picture picture{builtInPicture(QString::fromLatin1(name)), {}};
        if (const std::optional<BmpFile> header = readBmpHeader(picture.bytes))
            picture.header = *header;
        return picture;
    }

    // Guards bmpPixel: it demands 24-bit colour, positive sides and enough bytes for all rows. The
    // height is tested before its cast to unsigned, where a negative value would become huge.
    static bool wellFormed(const Picture &picture)
    {
        return picture.header.bitCount == 24 && picture.header.width > 0 && picture.header.height > 0
            && picture.bytes.size() >= qsizetype(54 + picture.header.rowStride() * std::uint32_t(picture.header.height));
    }
};

TEST_F(BitmapPictures, NextIsBackMirroredLeftToRight)
{
    const Picture back = load("back.bmp");
    const Picture next = load("next.bmp");
    ASSERT_TRUE(wellFormed(back));
    ASSERT_TRUE(wellFormed(next));
    ASSERT_EQ(next.header.width, back.header.width);
    ASSERT_EQ(next.header.height, back.header.height);

    const int w = back.header.width;
    int asymmetric = 0;
    for (int y = 0; y < back.header.height; ++y) {
        for (int x = 0; x < w; ++x) {
            // In a picture 46 wide, column 0 pairs with 45 and column 22 with 23.
            const Rgb mirrored = bmpPixel(back.bytes, back.header, w - 1 - x, y);
            ASSERT_EQ(bmpPixel(next.bytes, next.header, x, y), mirrored) << "at " << x << ", " << y;
            asymmetric += bmpPixel(back.bytes, back.header, x, y) == mirrored ? 0 : 1;
        }
    }
    // A hand that looks the same both ways would make the check above say nothing.
    EXPECT_GT(asymmetric, w);
}

TEST_F(BitmapPictures, StandOnWhite)
{
    const Rgb white{255, 255, 255};
    for (const PictureRow &row : pictureTable) {
        if (row.ground != Ground::White)
            continue;
        SCOPED_TRACE(row.name);
        const Picture button = load(row.name);
        ASSERT_TRUE(wellFormed(button));
        const int right = button.header.width - 1;
        const int bottom = button.header.height - 1;
        EXPECT_EQ(bmpPixel(button.bytes, button.header, 0, 0), white);
        EXPECT_EQ(bmpPixel(button.bytes, button.header, right, 0), white);
        EXPECT_EQ(bmpPixel(button.bytes, button.header, 0, bottom), white);
        EXPECT_EQ(bmpPixel(button.bytes, button.header, right, bottom), white);
        int drawn = 0;
        for (int y = 0; y <= bottom; ++y) {
            for (int x = 0; x <= right; ++x)
                drawn += bmpPixel(button.bytes, button.header, x, y) == white ? 0 : 1;
        }
        // For a 46 x 22 button the integer division gives 101, so at least 102 of its 1012 pixels
        // must differ from white.
        EXPECT_GT(drawn, (right + 1) * (bottom + 1) / 10) << "the button is nearly blank";
    }
}

TEST_F(BitmapPictures, TitlePagesOfOneSizeDifferVisibly)
{
    const Picture dedication = load("titre-4.bmp");
    const Picture contents = load("titre-5.bmp");
    ASSERT_TRUE(wellFormed(dedication));
    ASSERT_TRUE(wellFormed(contents));
    ASSERT_EQ(dedication.header.width, contents.header.width);
    ASSERT_EQ(dedication.header.height, contents.header.height);
    int differing = 0;
    for (int y = 0; y < dedication.header.height; ++y) {
        for (int x = 0; x < dedication.header.width; ++x) {
            const Rgb a = bmpPixel(dedication.bytes, dedication.header, x, y);
            const Rgb b = bmpPixel(contents.bytes, contents.header, x, y);
            // Only green is compared, and a difference of exactly 40 doesn't count.
            differing += std::abs(int(a.green) - int(b.green)) > 40 ? 1 : 0;
        }
    }
    // With 536 x 874 pixels the limit is 468464 / 50 = 9369, so about two per cent of the page
    // must differ.
    EXPECT_GT(differing, dedication.header.width * dedication.header.height / 50);
}

} // namespace
