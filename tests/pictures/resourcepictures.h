#pragma once

#include <QByteArray>
#include <QString>

// The bytes of :/pictures/<name>, empty when there is no such picture.
QByteArray builtInPicture(const QString &name);
