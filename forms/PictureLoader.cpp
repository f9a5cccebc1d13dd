#include "PictureLoader.h"

#include "ImageControl.h"
#include "PictureDecoder.h"

#include <QResource>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace forms {

namespace {

struct Job {
    PictureRequest request;
    QImage image;
    std::exception_ptr error; // what the job raised, raised again on the calling thread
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
        job.image = decodePicture(file.toStdString(), {data, static_cast<std::size_t>(bytes.size())}, job.request.size);
        if (resource.compressionAlgorithm() == QResource::NoCompression)
            releaseFilePages(bytes);
    } catch (...) {
        job.error = std::current_exception();
    }
}

// Runs every job, the calling thread taking its share: as many pool threads help as there are jobs
// left for them, and no more, so a screen of three pictures wakes two threads, not every core's.
void runInParallel(std::vector<Job>& jobs)
{
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();)
            runJob(jobs[i]);
    };
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int helpers = std::min(int(jobs.size()) - 1, std::max(0, pool.maxThreadCount() - 1));
    QSemaphore finished;
    for (int i = 0; i < helpers; ++i)
        pool.start([&] {
            work();
            finished.release();
        });
    work();
    finished.acquire(helpers);
#ifdef __GLIBC__
    // Each helper decoded in a heap of its own; what the decoders used there is free now, but would
    // stay resident (below the trim threshold) in every one of those heaps.
    if (helpers > 0)
        malloc_trim(0);
#endif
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
    runInParallel(jobs);

    std::vector<QImage> images;
    images.reserve(requests.size());
    for (const PictureRequest& request : requests) {
        const Job& job = *std::find_if(jobs.begin(), jobs.end(), [&](const Job& j) { return j.request == request; });
        if (job.error)
            std::rethrow_exception(job.error);
        images.push_back(job.image);
    }
    return images;
}

} // namespace forms
