/*
 * Reads a built-in picture whole from Qt's resource tree into memory.
 */
#include "resourcepictures.h"

#include <QFile>

QByteArray builtInPicture(const QString &name)
{
    QFile file(QStringLiteral(":/pictures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
