// A file's bytes read whole or written whole, for fixtures and for comparing files byte for byte.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tresko::test {

// Empty when the file cannot be read.
inline QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace tresko::test
