#include "PictureLoader.h"

#include "ImageControl.h"
#include "PictureDecoder.h"

#include <QResource>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace forms {

namespace {

struct Job {
    PictureRequest request;
    QImage image;
    std::optional<PictureError> error;
};

// A picture's file is read straight from the program's image when it is stored uncompressed. Once
// it is decoded, its pages need not stay resident: they come back from the file if it is decoded
// again. Only the pages that hold nothing but this file are let go.
void releaseFilePages([[maybe_unused]] const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = (std::uintptr_t(bytes.constData()) + page - 1) & ~(page - 1);
    const auto end = (std::uintptr_t(bytes.constData()) + std::uintptr_t(bytes.size())) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#endif
}

QResource resourceOf(const QString& file)
{
    return QResource(QStringLiteral(":/pictures/") + file);
}

QByteArray bytesOf(const QResource& resource)
{
    return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

void runJob(Job& job)
{
    const QString& file = job.request.file;
    try {
        const QResource resource = resourceOf(file);
        const QByteArray bytes = bytesOf(resource);
        if (bytes.isEmpty())
            throw PictureError(file.toStdString(), "no such built-in picture");
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        QImage image = decodePicture(file.toStdString(), {data, static_cast<std::size_t>(bytes.size())});
        if (resource.compressionAlgorithm() == QResource::NoCompression)
            releaseFilePages(bytes);
        const QSize size = job.request.size;
        if (!size.isEmpty() && image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        job.image = std::move(image);
    } catch (const PictureError& e) {
        job.error = e;
    }
}

} // namespace

QByteArray builtInPicture(const QString& file)
{
    return bytesOf(resourceOf(file));
}

PictureRequest pictureRequest(const Control& image, double devicePixelRatio)
{
    if (image.stretch == Stretch::NaturalSize)
        return {image.picture, {}};
    const QRect area = ImageControl::pictureArea(pixelBox(image.box), image.border);
    return {image.picture,
            QSize(int(std::lround(area.width() * devicePixelRatio)), int(std::lround(area.height() * devicePixelRatio)))};
}

std::vector<QImage> loadPictures(const std::vector<PictureRequest>& requests)
{
    std::vector<Job> jobs;
    for (const PictureRequest& request : requests) {
        if (std::none_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.request == request; }))
            jobs.push_back({request, {}, {}});
    }
    if (jobs.size() == 1)
        runJob(jobs.front());
    else
        QtConcurrent::blockingMap(jobs, runJob);

    std::vector<QImage> images;
    images.reserve(requests.size());
    for (const PictureRequest& request : requests) {
        const Job& job = *std::find_if(jobs.begin(), jobs.end(), [&](const Job& j) { return j.request == request; });
        if (job.error)
            throw *job.error;
        images.push_back(job.image);
    }
    return images;
}

} // namespace forms
