// Decodes uuencoded text with uudecode from sharutils, as a mail reader would.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

namespace tresko::test {

// The bytes of the text's first block; nullopt when uudecode refuses it or is missing
// (scripts/deps installs sharutils).
inline std::optional<QByteArray> uudecoded(const QByteArray& text) {
    QTemporaryDir dir;
    QFile input(dir.filePath(QStringLiteral("in.uu")));
    if (!input.open(QIODevice::WriteOnly) || input.write(text) != text.size()) return std::nullopt;
    input.close();
    const QString output = dir.filePath(QStringLiteral("out"));
    QProcess uudecode;
    uudecode.start(QStringLiteral("uudecode"), {QStringLiteral("-o"), output, input.fileName()});
    if (!uudecode.waitForFinished(10000) || uudecode.exitStatus() != QProcess::NormalExit || uudecode.exitCode() != 0)
        return std::nullopt;
    QFile decoded(output);
    if (!decoded.open(QIODevice::ReadOnly)) return std::nullopt;
    return decoded.readAll();
}

// The blocks of a text, each from its "begin" line to its "end" line and line break.
inline QList<QByteArray> uuencodedBlocks(const QByteArray& text) {
    QList<QByteArray> blocks;
    for (qsizetype at = text.indexOf("begin 664 "); at >= 0; at = text.indexOf("begin 664 ", at + 1))
        blocks << text.mid(at, text.indexOf("\r\nend\r\n", at) + 7 - at);
    return blocks;
}

}  // namespace tresko::test
