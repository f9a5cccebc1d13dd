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
