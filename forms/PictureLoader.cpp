#include "PictureLoader.h"

#include "PictureDecoder.h"

#include <QResource>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <optional>

namespace forms {

namespace {

struct Job {
    PictureRequest request;
    QImage image;
    std::optional<PictureError> error;
};

void runJob(Job& job)
{
    const QString& file = job.request.file;
    try {
        const QByteArray bytes = builtInPicture(file);
        if (bytes.isEmpty())
            throw PictureError(file.toStdString(), "no such built-in picture");
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        QImage image = decodePicture(file.toStdString(), {data, static_cast<std::size_t>(bytes.size())});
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
    const QResource resource(QStringLiteral(":/pictures/") + file);
    if (!resource.isValid())
        return {};
    return resource.uncompressedData();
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
