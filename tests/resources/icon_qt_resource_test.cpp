/*
 * Checks the icon as Qt sees it in the embedded resources: once as the QIcon the program uses,
 * once image by image through QImageReader.
 */
#include "application_icon.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

TEST(IconQtResource, ApplicationIconHasThe32And16PixelImages)
{
    // The platform is chosen when QGuiApplication is made, so this has to come first; a value set
    // from outside is kept. Offscreen lets the test run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "resources_test";
    char* argv[] = {name, nullptr};
    const QGuiApplication app(argc, argv);

    const QIcon icon = olvenitique::applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
}

// QIcon reads the resource through QImageReader and Qt's ico plugin.
TEST(IconQtResource, ImagesDecodeAsAnOpaqueWindowOnClearCorners)
{
    QImageReader reader(QStringLiteral(":/icon/olvenitique.ico"));
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    ASSERT_EQ(reader.imageCount(), 3);
    for (const int size : {32, 32, 16}) {
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(image.pixelColor(size - 1, size - 1).alpha(), 0);
        EXPECT_EQ(image.pixelColor(size / 2, size / 2).alpha(), 255);
        // read() stays on the same image of an ico file, so the loop has to step on itself.
        reader.jumpToNextImage();
    }
}
