#include "forms/PictureDecoder.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImageReader>

#include <cstddef>
#include <span>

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

#else

TEST(BuiltInPictures, EachDecodesToItsStatedSize)
{
    GTEST_SKIP() << "olvenitique_assets is not part of this build";
}

#endif

} // namespace
