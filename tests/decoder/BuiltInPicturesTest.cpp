#include "forms/PictureDecoder.h"
#include "forms/PictureLoader.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QResource>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

namespace {

#ifdef OLVENITIQUE_HAVE_ASSETS

// The stated size is what the file's own header says, as Qt's image reader reads it.
TEST(BuiltInPictures, EachDecodesToItsStatedSize)
{
    int pictures = 0;
    QDirIterator entries(":/pictures", {"*.bmp", "*.jpg", "*.jpeg"}, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        SCOPED_TRACE(path.toStdString());
        ++pictures;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QImageReader reader(path);
        const QSize stated = reader.size();
        if (!stated.isValid()) {
            ADD_FAILURE() << "Qt reads no size: " << reader.errorString().toStdString();
            continue;
        }
        try {
            const QImage image = forms::decodePicture(
                path.toStdString(), std::span(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                              static_cast<std::size_t>(bytes.size())));
            EXPECT_EQ(image.size(), stated);
            EXPECT_EQ(image.format(), QImage::Format_RGB32);
        } catch (const forms::PictureError& error) {
            ADD_FAILURE() << error.what();
        }
    }
    EXPECT_GT(pictures, 0) << "no picture under :/pictures";
}

// Large BMPs are decoded in bands on several threads; whatever the way, each request gets what
// decoding its picture alone to its size gives.
TEST(BuiltInPictures, TheLoaderGivesEachRequestWhatDecodingItAloneGives)
{
    const std::vector<forms::PictureRequest> requests = {
        {"titre-1.bmp", {439, 572}}, {"logo.bmp", {31, 47}},  {"banner.bmp", {273, 49}}, {"intro-01.jpg", {376, 500}},
        {"tile.jpg", {}},            {"next.bmp", {73, 33}},  {"titre-1.bmp", {439, 572}}, {"titre-1.bmp", {200, 300}},
    };
    const std::vector<QImage> images = forms::loadPictures(requests);
    ASSERT_EQ(images.size(), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& [file, size] = requests[i];
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = forms::builtInPicture(file);
        const QImage alone = forms::decodePicture(
            file.toStdString(), std::span(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size())),
            size);
        EXPECT_EQ(images[i], alone);
    }
}

// For a display of twice the density: the pictures brought to a size are marked so, the others not,
// and a picture asked for twice is still one picture.
TEST(BuiltInPictures, TheLoaderMarksSizedPicturesWithTheDevicePixelRatioWithoutCopyingThem)
{
    const std::vector<forms::PictureRequest> requests = {
        {"intro-01.jpg", {752, 1000}}, {"titre-1.bmp", {439, 572}}, {"tile.jpg", {}}, {"intro-01.jpg", {752, 1000}}};
    const std::vector<QImage> images = forms::loadPictures(requests, 2.0);
    ASSERT_EQ(images.size(), requests.size());
    EXPECT_EQ(images[0].devicePixelRatio(), 2.0);
    EXPECT_EQ(images[1].devicePixelRatio(), 2.0);
    EXPECT_EQ(images[2].devicePixelRatio(), 1.0);
    EXPECT_EQ(images[0].constBits(), images[3].constBits());
    EXPECT_EQ(images[0].size(), QSize(752, 1000));
}

QImage decodedAlone(const forms::PictureRequest& request)
{
    const QByteArray bytes = forms::builtInPicture(request.file);
    return forms::decodePicture(
        request.file.toStdString(),
        std::span(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size())), request.size);
}

QImage filled(QSize size, Qt::GlobalColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// An unloaded screen's pixels are decoded into by the next load where the sizes fit, the banded way
// too; pixels still held elsewhere are never written over; what is not taken is given back.
TEST(BuiltInPictures, ALoadDecodesIntoOfferedPixelsOfItsSizesAndLetsTheRestGo)
{
    QImage page = filled({376, 500}, Qt::red);
    QImage title = filled({439, 572}, Qt::red);
    const QImage held = filled({376, 500}, Qt::green);
    const uchar* pageBits = page.constBits();
    const uchar* titleBits = title.constBits();
    std::vector<QImage> pixels;
    pixels.push_back(std::move(page));
    pixels.push_back(title);
    pixels.push_back(std::move(title)); // drawn by two controls: offered once
    pixels.push_back(held);             // still held here
    pixels.push_back(filled({100, 100}, Qt::red));
    forms::offerPixels(std::move(pixels));
    EXPECT_EQ(forms::offeredPixels(), 3u);

    const std::vector<forms::PictureRequest> requests = {
        {"intro-01.jpg", {376, 500}}, {"titre-1.bmp", {439, 572}}, {"intro-02.jpg", {376, 500}}, {"tile.jpg", {}}};
    const std::vector<QImage> images = forms::loadPictures(requests);

    ASSERT_EQ(images.size(), requests.size());
    EXPECT_EQ(images[0].constBits(), pageBits);
    EXPECT_EQ(images[1].constBits(), titleBits);
    EXPECT_NE(images[2].constBits(), pageBits);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].file.toStdString());
        EXPECT_EQ(images[i], decodedAlone(requests[i]));
    }
    EXPECT_EQ(held, filled({376, 500}, Qt::green));
    EXPECT_EQ(forms::offeredPixels(), 0u);
}

TEST(BuiltInPictures, OfferedPixelsThatNoLoadTakesAreLetGo)
{
    std::vector<QImage> pixels;
    pixels.push_back(filled({376, 500}, Qt::red));
    forms::offerPixels(std::move(pixels));
    ASSERT_EQ(forms::offeredPixels(), 1u);
    forms::releaseOfferedPixels();
    EXPECT_EQ(forms::offeredPixels(), 0u);
}

TEST(BuiltInPictures, AMissingPictureFailsTheLoadInTheNameOfTheFirstMissing)
{
    try {
        forms::loadPictures({{"titre-1.bmp", {439, 572}}, {"nothere.bmp", {10, 10}}, {"gone.jpg", {}}});
        ADD_FAILURE() << "the load went through";
    } catch (const forms::PictureError& error) {
        EXPECT_EQ(error.picture(), "nothere.bmp");
    }
}

#ifdef __linux__

// Whether the page that holds p is mapped into this process now, from /proc/self/pagemap.
bool mappedIn(const unsigned char* p)
{
    static const long page = sysconf(_SC_PAGESIZE);
    FILE* pagemap = std::fopen("/proc/self/pagemap", "rb");
    if (!pagemap)
        return false;
    std::uint64_t entry = 0;
    const bool read = std::fseek(pagemap, long(std::uintptr_t(p) / std::uintptr_t(page) * 8), SEEK_SET) == 0 &&
                      std::fread(&entry, sizeof entry, 1, pagemap) == 1;
    std::fclose(pagemap);
    return read && (entry >> 63) != 0;
}

// A screen's files are needed only while its pictures decode. Decoding one can map in its
// neighbours' pages too, so a load lets every built-in file's pages go, not only its own.
TEST(BuiltInPictures, AfterALoadNoPageOfAnyBuiltInFileStaysMappedIn)
{
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<std::span<const unsigned char>> files;
    QDirIterator entries(":/pictures", QDir::Files);
    while (entries.hasNext()) {
        const QResource file(entries.next());
        ASSERT_EQ(file.compressionAlgorithm(), QResource::NoCompression) << file.fileName().toStdString();
        files.emplace_back(file.data(), std::size_t(file.size()));
    }
    ASSERT_FALSE(files.empty());
    // Every page of every file read, as by a screen that decoded them all.
    unsigned sum = 0;
    for (const auto file : files)
        for (std::size_t i = 0; i < file.size(); i += std::size_t(page))
            sum += *static_cast<const volatile unsigned char*>(&file[i]);
    ASSERT_TRUE(mappedIn(files.front().data() + files.front().size() / 2)) << sum;

    forms::loadPictures({{"titre-1.bmp", {376, 500}}, {"intro-01.jpg", {376, 500}}, {"tile.jpg", {}},
                         {"next.bmp", {40, 40}}});

    int stillMapped = 0;
    for (const auto file : files) {
        const auto first = (std::uintptr_t(file.data()) + std::uintptr_t(page) - 1) & ~std::uintptr_t(page - 1);
        for (auto p = first; p + std::uintptr_t(page) <= std::uintptr_t(file.data() + file.size()); p += std::uintptr_t(page))
            stillMapped += mappedIn(reinterpret_cast<const unsigned char*>(p));
    }
    EXPECT_EQ(stillMapped, 0);
}

#endif

#else

TEST(BuiltInPictures, EachDecodesToItsStatedSize)
{
    GTEST_SKIP() << "olvenitique_assets is not part of this build";
}

#endif

} // namespace
