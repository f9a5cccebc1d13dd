/*
 * Joins the parts of a failed call into one message, and keeps each part for separate reading.
 */
#include "Error.h"

namespace forms {

// The base is initialised first, so the message is joined before the parameters are moved from.
Error::Error(QString screen, QString handler, QString call, QString reason)
    : std::runtime_error((screen + QLatin1Char('.') + handler + QLatin1String(": ") + call + QLatin1String(": ") + reason)
                             .toStdString())
    , screen_(std::move(screen))
    , handler_(std::move(handler))
    , call_(std::move(call))
    , reason_(std::move(reason))
{
}

QString Error::report() const
{
    return QString::fromStdString(what());
}

} // namespace forms
