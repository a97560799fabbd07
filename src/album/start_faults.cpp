#include "album/start_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <unistd.h>

#include "platform/program_folder.h"

namespace tresko {

namespace {

bool allowed(const QString& path, int mode) {
    return ::access(QFile::encodeName(path).constData(), mode) == 0;
}

// The nearest folder that exists, at or above the path.
QString existingFolder(const QString& path) {
    QFileInfo info(path);
    while (!info.isDir() && info.absoluteFilePath() != info.absolutePath()) info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

QString whatIsWrong(const ProgramFolder& folder, const QString& file, const QString& technical, int code) {
    const QString shown = QDir::toNativeSeparators(file);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return QStringLiteral("Another program is using your photo album (%1) and keeps it locked.\n"
                              "Close that program (an SQLite browser or a backup program, say) and start Tresko again.")
            .arg(shown);
    if (code == SQLITE_FULL || technical.contains(QLatin1String("No space left"), Qt::CaseInsensitive))
        return QStringLiteral("The disk that holds Tresko's folder (%1) is full.\nMake room on it and start Tresko again.")
            .arg(QDir::toNativeSeparators(folder.root()));
    const QFileInfo info(file);
    if (info.exists() && !info.isDir() && !allowed(file, R_OK))
        return QStringLiteral("Tresko is not allowed to read your photo album file %1.\n"
                              "Allow reading and writing it (or ask whoever owns it to) and start Tresko again.")
            .arg(shown);
    const QString parent = info.isDir() ? info.absoluteFilePath() : existingFolder(info.absolutePath());
    if (!allowed(parent, W_OK))
        return QStringLiteral("Tresko cannot write in the folder %1, where it keeps your photo album.\n"
                              "Give yourself the right to write in it (or run Tresko from a folder you can write in) "
                              "and start Tresko again.")
            .arg(QDir::toNativeSeparators(parent));
    if (info.exists() && !allowed(file, W_OK))
        return QStringLiteral("Your photo album file %1 is read-only.\nAllow writing to it and start Tresko again.").arg(shown);
    if (!info.exists())
        return QStringLiteral("Your photo album file %1 is missing.\nPut it back, or restore it from a backup, and start Tresko again.")
            .arg(shown);
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        return QStringLiteral("Your photo album file %1 is damaged.\nRestore it from a backup and start Tresko again.").arg(shown);
    return QStringLiteral("Your photo album file %1 could not be opened.").arg(shown);
}

}  // namespace

QString startFaultText(const ProgramFolder& folder, const QString& file, const QString& technical, int sqliteCode) {
    return QStringLiteral("%1\n\nTechnical reason: %2\n\nTresko Could Not Continue!")
        .arg(whatIsWrong(folder, file, technical, sqliteCode), technical);
}

}  // namespace tresko
