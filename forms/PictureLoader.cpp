#include "PictureLoader.h"

#include "AreaShrinker.h"
#include "HelperThreads.h"
#include "ImageControl.h"
#include "MemoryPages.h"
#include "PictureDecoder.h"

#include <QHash>
#include <QResource>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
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
    // A large BMP shrunk to size is decoded a band per task.
    std::unique_ptr<BandedPicture> banded;
    QByteArray bytes;    // its file, once looked up
    bool mapped = false; // the bytes are the program's own, not an inflated copy
    QImage into;         // offered pixels of its size, to decode into
};

// One piece of work for a thread: a whole picture, or one band of one.
struct Task {
    Job* job;
    int band; // or -1 for the whole picture
    std::exception_ptr error;
};

// How much of a BMP's file one band reads, about: a page of the title pages is five bands.
constexpr qsizetype kBandBytes = 256 * 1024;

// A picture's file is read straight from the program's image when it is stored uncompressed. The
// pages already decoded need not stay resident: they come back from the file if it is decoded again.
// Only the pages that hold nothing but this file are let go, a stretch at a time as decoding goes on,
// so that a screen's files are not all resident at once while its pictures decode.
class FilePages {
public:
    explicit FilePages(std::span<const unsigned char> file) : file_(file), releasedUpTo_(pageAbove(file.data())) {}

    void releaseBefore(const unsigned char* upTo)
    {
#ifdef Q_OS_UNIX
        const std::uintptr_t end = pageBelow(std::min(upTo, file_.data() + file_.size()));
        if (end >= releasedUpTo_ + kStretch || (upTo == file_.data() + file_.size() && end > releasedUpTo_)) {
            madvise(reinterpret_cast<void*>(releasedUpTo_), end - releasedUpTo_, MADV_DONTNEED);
            releasedUpTo_ = end;
        }
#else
        Q_UNUSED(upTo);
#endif
    }
    void releaseAll() { releaseBefore(file_.data() + file_.size()); }

private:
    static constexpr std::uintptr_t kStretch = 256 * 1024;

    std::span<const unsigned char> file_;
    std::uintptr_t releasedUpTo_;
};

// What unloaded screens offer to the next load.
std::vector<QImage>& offered()
{
    static std::vector<QImage> pixels;
    return pixels;
}

// Giving a screen of pictures back to the system takes about a millisecond; a pool thread does it
// while the program goes on.
void releaseOnPool(std::vector<QImage> pixels)
{
    if (!pixels.empty())
        QThreadPool::globalInstance()->start([pixels = std::move(pixels)]() mutable { pixels.clear(); });
}

// Each job that shrinks its picture takes offered pixels of its size, if there are any.
void takeOffered(std::vector<Job>& jobs)
{
    std::vector<QImage>& pixels = offered();
    for (Job& job : jobs) {
        if (job.request.size.isEmpty())
            continue;
        const auto fit = std::find_if(pixels.begin(), pixels.end(),
                                      [&](const QImage& p) { return AreaShrinker::fitsAsTarget(p, job.request.size); });
        if (fit == pixels.end())
            continue;
        job.into = std::move(*fit);
        pixels.erase(fit);
    }
    releaseOnPool(std::exchange(pixels, {}));
}

// Where each built-in picture file stored uncompressed lies in the program's read-only data, and
// the stretch that holds them all, found once.
struct PictureIndex {
    std::span<const unsigned char> all;
    QHash<QString, std::span<const unsigned char>> files;
};

// Set once the index is built, in the first load's meanwhile: loads are planned from it from then
// on, and the first one does not wait for it.
std::atomic<bool> pictureIndexFound = false;

const PictureIndex& pictureIndex()
{
    // A resource directory's entries, without the file system layer of QDir (twice as quick).
    struct ResourceDir : QResource {
        using QResource::QResource;
        using QResource::children;
    };
    static const PictureIndex index = [] {
        PictureIndex found;
        const QString dir = QStringLiteral(":/pictures/");
        const unsigned char* low = nullptr;
        const unsigned char* high = nullptr;
        for (const QString& name : ResourceDir(dir).children()) {
            const QResource file(dir + name);
            const auto* data = file.data();
            if (!data || file.compressionAlgorithm() != QResource::NoCompression)
                continue;
            found.files.insert(name, std::span(data, std::size_t(file.size())));
            low = !low ? data : std::min(low, data);
            high = std::max(high, data + file.size());
        }
        found.all = low ? std::span(low, high) : std::span<const unsigned char>();
        return found;
    }();
    pictureIndexFound.store(true, std::memory_order_release);
    return index;
}

QResource resourceOf(const QString& file)
{
    return QResource(QStringLiteral(":/pictures/") + file);
}

QByteArray bytesOf(const QResource& resource)
{
    return resource.isValid() ? resource.uncompressedData() : QByteArray();
}

// The picture's file, looked up once, on the calling thread, as the load is planned. Looking a
// file up in the program's resources reads its length, stored before its bytes, and the system then
// maps the pages around that too: once the index is there, planning a load reads no file.
std::span<const unsigned char> fileOf(Job& job)
{
    if (job.bytes.isNull() && pictureIndexFound.load(std::memory_order_acquire)) {
        const auto& files = pictureIndex().files;
        if (const auto it = files.constFind(job.request.file); it != files.constEnd()) {
            job.bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(it->data()), qsizetype(it->size()));
            job.mapped = true;
        }
    }
    if (job.bytes.isNull()) {
        const QResource resource = resourceOf(job.request.file);
        job.bytes = bytesOf(resource);
        job.mapped = resource.compressionAlgorithm() == QResource::NoCompression;
    }
    return {reinterpret_cast<const unsigned char*>(job.bytes.constData()), std::size_t(job.bytes.size())};
}

// Runs decode, telling it where the pages of the bytes it reads may be let go as it goes through
// them, when they are the program's own.
template <typename Decode>
void releasingAsRead(const Job& job, std::span<const unsigned char> bytes, Decode decode)
{
    if (!job.mapped) {
        decode(ReadProgress());
        return;
    }
    FilePages pages(bytes);
    decode(ReadProgress([&pages](const unsigned char* upTo) { pages.releaseBefore(upTo); }));
    pages.releaseAll();
}

void runTask(Task& task)
{
    try {
        Job& job = *task.job;
        if (task.band >= 0) {
            releasingAsRead(job, job.banded->bytesOf(task.band),
                            [&](const ReadProgress& progress) { job.banded->decode(task.band, progress); });
            return;
        }
        const std::span<const unsigned char> file = fileOf(job);
        const std::string name = job.request.file.toStdString();
        if (file.empty())
            throw PictureError(name, "no such built-in picture");
        releasingAsRead(job, file, [&](const ReadProgress& progress) {
            job.image = decodePicture(name, file, job.request.size, progress, std::move(job.into));
        });
    } catch (...) {
        task.error = std::current_exception();
    }
}

// A BMP drawn smaller than it is, and large enough, is planned here to be decoded in bands.
void planBands(Job& job)
{
    if (job.request.size.isEmpty() || !job.request.file.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        return;
    const std::span<const unsigned char> file = fileOf(job);
    const int bands = int((qsizetype(file.size()) + kBandBytes / 2) / kBandBytes);
    if (bands < 2)
        return;
    try {
        job.banded = BandedPicture::plan(job.request.file.toStdString(), file, job.request.size, bands, std::move(job.into));
    } catch (...) {
        job.error = std::current_exception();
    }
}

// Runs every task, the calling thread taking its share once it has done `meanwhile`: as many
// helpers take part as there are tasks left for them, and no more.
void runInParallel(std::vector<Task>& tasks, const std::function<void()>& meanwhile)
{
    std::atomic<std::size_t> next = 0;
    const std::function<void()> work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < tasks.size();)
            runTask(tasks[i]);
    };
    static const int cores = std::max(1, QThread::idealThreadCount());
    const int helpers = std::min(int(tasks.size()) - 1, cores - 1);
    std::span<const unsigned char> files;
    HelperThreads::shared().run(helpers, work, [&] {
        // Found while the helpers work, the first time (at start-up).
        files = pictureIndex().all;
        if (meanwhile)
            meanwhile();
    });
    // The kernel maps file pages a block at a time, so decoding one picture can make its
    // neighbours' pages resident too, pictures of other screens among them. None of them need stay
    // resident: they lie in the program's read-only data, whose pages come back from the program's
    // file when they are read again.
    if (!files.empty())
        FilePages(files).releaseAll();
#ifdef __GLIBC__
    // Each helper decoded in a heap of its own; what the decoders used there is free now, but would
    // stay resident (below the trim threshold) in every one of those heaps.
    if (helpers > 0)
        malloc_trim(0);
#endif
}

} // namespace

void offerPixels(std::vector<QImage> pixels)
{
    // A picture that two controls drew comes back twice: once is enough, and is then its only holder.
    std::vector<QImage>& to = offered();
    for (QImage& image : pixels) {
        if (image.isNull())
            continue;
        const bool again = std::any_of(to.begin(), to.end(), [&](const QImage& o) { return o.constBits() == image.constBits(); });
        if (!again)
            to.push_back(std::move(image));
    }
    pixels.clear();
    // Pixels held elsewhere too are not for writing into.
    const auto shared = std::stable_partition(to.begin(), to.end(), [](const QImage& o) { return o.isDetached(); });
    releaseOnPool({std::make_move_iterator(shared), std::make_move_iterator(to.end())});
    to.erase(shared, to.end());
}

void releaseOfferedPixels()
{
    releaseOnPool(std::exchange(offered(), {}));
}

std::size_t offeredPixels()
{
    return offered().size();
}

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

std::vector<QImage> loadPictures(const std::vector<PictureRequest>& requests, double devicePixelRatio,
                                 const std::function<void()>& meanwhile)
{
    std::vector<Job> jobs;
    jobs.reserve(requests.size());
    for (const PictureRequest& request : requests) {
        if (std::none_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.request == request; }))
            jobs.push_back({.request = request});
    }
    takeOffered(jobs);
    // The bands of the large pictures first, then the whole ones from the largest file down, so
    // that no large one is left to the end: the threads woken last, and the calling thread, which
    // takes its share only once it has woken them, are left the small ones.
    std::vector<Task> tasks;
    for (Job& job : jobs) {
        planBands(job);
        for (int band = 0; job.banded && band < job.banded->bands(); ++band)
            tasks.push_back({&job, band, {}});
    }
    const auto firstWhole = std::ptrdiff_t(tasks.size());
    for (Job& job : jobs)
        if (!job.banded && !job.error)
            tasks.push_back({&job, -1, {}});
    std::stable_sort(tasks.begin() + firstWhole, tasks.end(),
                     [](const Task& a, const Task& b) { return fileOf(*a.job).size() > fileOf(*b.job).size(); });
    runInParallel(tasks, meanwhile);
    for (const Task& task : tasks)
        if (task.error && !task.job->error)
            task.job->error = task.error;
    for (Job& job : jobs) {
        if (job.banded && !job.error)
            job.image = job.banded->take();
        // Marked while each picture has one holder: marking a shared image would copy its pixels.
        if (!job.request.size.isEmpty())
            job.image.setDevicePixelRatio(devicePixelRatio);
    }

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
