// The program reads its window icon itself; it must read it as Qt's own ico plugin does.
#include "forms/IconReader.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Empty when the resource cannot be opened, which then fails the first assertion of either test.
Bytes programIcon()
{
    QFile file(QStringLiteral(":/icon/olvenitique.ico"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return Bytes(bytes.begin(), bytes.end());
}

QIcon read(const Bytes& file)
{
    return forms::readIcon(std::span(file.data(), file.size()));
}

// app comes last because members are made in order and QGuiApplication keeps using argc and argv,
// which must live as long as it does.
struct App {
    int argc = 1;
    char name[16] = "resources_test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app {argc, argv};
};

TEST(IconReader, ReadsTheProgramIconAsQtsPluginDoesTakingTheMostColoursOfEachSize)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const App app;
    const QIcon icon = read(programIcon());
    ASSERT_FALSE(icon.isNull());
    // The two 32s count once, and order matters to the comparison: 16 before 32, though the file
    // has it last.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize> {QSize(16, 16), QSize(32, 32)}));

    // The file holds a black-and-white 32, then a 16-colour 32 and a 16-colour 16.
    QImageReader reader(QStringLiteral(":/icon/olvenitique.ico"));
    ASSERT_EQ(reader.imageCount(), 3);
    // Image 0, the black-and-white 32, is left out: the reader is to drop it for the 16-colour one
    // of the same size.
    for (const int index : {1, 2}) {
        ASSERT_TRUE(reader.jumpToImage(index));
        const QImage qt = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(qt.isNull()) << reader.errorString().toStdString();
        const QImage ours = icon.pixmap(qt.size()).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(ours.size(), qt.size());
        int clear = 0;
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x) {
                SCOPED_TRACE(std::to_string(qt.width()) + " at " + std::to_string(x) + "," + std::to_string(y));
                // Alpha has to match everywhere, colour only where the pixel shows: a
                // premultiplied pixmap keeps no colour under alpha 0.
                ASSERT_EQ(qAlpha(ours.pixel(x, y)), qAlpha(qt.pixel(x, y)));
                if (qAlpha(qt.pixel(x, y)) == 0)
                    ++clear;
                else
                    ASSERT_EQ(ours.pixel(x, y), qt.pixel(x, y));
            }
        EXPECT_GT(clear, 0) << "the surround is transparent";
    }
}

// Anything else is left to Qt (a null icon here): damaged files, and kinds of entry it does not read.
TEST(IconReader, ANullIconForADamagedFileOrAnEntryOfAnotherKind)
{
    const Bytes good = programIcon();
    ASSERT_GT(good.size(), 100u);
    // The first directory entry starts at 6 and its image offset is 12 bytes in, at 18 to 21, low
    // byte first.
    const auto firstImage = std::size_t(good[18] | good[19] << 8 | good[20] << 16 | good[21] << 24);
    const auto poke = [&](std::size_t at, unsigned char value) {
        return [at, value](Bytes& b) { b.at(at) = value; };
    };
    // Each case breaks one thing in a good file. Bytes 2 and 4 start the directory's type and
    // count; offsets from firstImage fall in the bitmap header: 4 width, 8 height, 14 bits per
    // pixel, 16 compression, 32 colours used. 0x7F in byte 21, the top byte of the image offset,
    // sends the image far beyond the end; 3 colours exceed the two that 1 bit can tell apart.
    const std::vector<std::pair<std::string, std::function<void(Bytes&)>>> cases = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"cut in the directory", [](Bytes& b) { b.resize(10); }},
        {"a cursor, not an icon", poke(2, 2)},
        {"no images", [](Bytes& b) { b[4] = 0; b[5] = 0; }},
        {"an image beyond the end", poke(21, 0x7F)},
        {"cut in the last mask", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"a PNG entry", [&](Bytes& b) { b.at(firstImage) = 0x89; b.at(firstImage + 1) = 'P'; }},
        {"32 bits per pixel", poke(firstImage + 14, 32)},
        {"compressed", poke(firstImage + 16, 1)},
        {"width 0", [&](Bytes& b) { for (int i = 0; i < 4; ++i) b.at(firstImage + 4 + std::size_t(i)) = 0; }},
        {"an odd height", poke(firstImage + 8, 33)},
        {"more palette entries than its bits hold", poke(firstImage + 32, 3)},
    };
    // A fresh copy each time, so damages do not add up.
    for (const auto& [what, damage] : cases) {
        Bytes file = good;
        damage(file);
        EXPECT_TRUE(read(file).isNull()) << what;
    }
}

} // namespace
