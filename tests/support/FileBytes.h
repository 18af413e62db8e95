#pragma once
// A file's whole content, for comparing what a save left byte for byte; empty when the file
// cannot be read.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace zk::test {

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace zk::test
