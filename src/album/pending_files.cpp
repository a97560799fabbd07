/*
 * Keeps the file changes and exports in two album tables. A batch of files is written as one
 * compact JSON array and unpacked by SQLite's json_each, so each call is a single statement. At a
 * start, finishPendingFiles walks the records in the order they were written and checks whether a
 * photo row keeps each one. It hands every record to finish and deletes only the records that
 * finish reports done. Paths are stored relative to the program folder and made full again when
 * they are read.
 */
#include "album/pending_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/file_operations.h"
#include "platform/logging.h"
#include "platform/program_folder.h"

namespace tresko {

namespace {

// These texts are what the Action column holds, and finish compares against the same words.
QString actionName(PendingAction action) {
    switch (action) {
    case PendingAction::Remove: return QStringLiteral("remove");
    case PendingAction::Place: return QStringLiteral("place");
    case PendingAction::Replace: return QStringLiteral("replace");
    }
    return {};
}

// Recorded relative to the program folder, which the user may move.
QString relative(const ProgramFolder& folder, const QString& path) {
    // An empty path stays empty, so an absent temp reaches the JSON as "" and nullif then stores
    // it as NULL.
    return path.isEmpty() ? QString() : QDir(folder.root()).relativeFilePath(path);
}

QString full(const ProgramFolder& folder, const QString& path) {
    return path.isEmpty() ? QString() : QDir(folder.root()).filePath(path);
}

bool exists(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

// Two names of one file: a placing killed between the link and the removal of the half-made name.
bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

QString renameOver(const QString& from, const QString& to) {
    // On a POSIX system rename replaces an existing target, so a replacement goes over the photo's
    // file in one step. On failure the system's message is returned as the reason.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Finishes one recorded change; empty when it is done, else why not.
QString finish(const QString& action, bool kept, const QString& file, const QString& temp) {
    // A temp that is already gone means its rename was done before the stop, so the record counts
    // as finished.
    if (action == QLatin1String("replace")) return exists(temp) ? renameOver(temp, file) : QString();
    if (action == QLatin1String("place")) {
        // With its row the placing was complete: at most its half-made name is left over.
        if (kept) return temp.isEmpty() ? QString() : removeFileReason(temp);
        // The name was already another file's when the placing was stopped: that file stays.
        const bool ours = temp.isEmpty() || !exists(temp) || !exists(file) || sameFile(temp, file);
        // The temp goes first; if it cannot, the record stays and the target is not touched.
        const QString tempReason = temp.isEmpty() ? QString() : removeFileReason(temp);
        if (!tempReason.isEmpty()) return tempReason;
        return ours ? removeFileReason(file) : QString();
    }
    // Remove: the file stays as long as a row keeps it, and the record is dropped either way.
    return kept ? QString() : removeFileReason(file);
}

}  // namespace

void recordPendingFiles(db::Connection& album, const ProgramFolder& folder, PendingAction action,
                        const std::vector<PendingFile>& files) {
    QJsonArray rows;
    for (const PendingFile& file : files)
        rows.append(QJsonArray{relative(folder, file.file), file.keptBy, relative(folder, file.temp)});
    album.execute(QStringLiteral("INSERT INTO PendingFiles (File, KeptBy, Action, Temp) "
                                 "SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]'), ?, "
                                 "nullif(json_extract(value, '$[2]'), '') FROM json_each(?)"),
                  {actionName(action), QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))});
}

void clearPendingFiles(db::Connection& album, const ProgramFolder& folder, PendingAction action, const QStringList& files) {
    QStringList names;
    for (const QString& file : files) names << relative(folder, file);
    // Only records of this action match, and the names are made relative exactly as they were
    // recorded.
    album.execute(QStringLiteral("DELETE FROM PendingFiles WHERE Action = ? AND File IN (SELECT value FROM json_each(?))"),
                  {actionName(action), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact))});
}

QStringList finishPendingFiles(db::Connection& album, const ProgramFolder& folder) {
    QStringList problems;
    QVariantList done;
    {
        db::Statement pending(album, QStringLiteral(
            "SELECT rowid, Action, File, Temp, EXISTS (SELECT 1 FROM PhotoAlbum WHERE PictureID IN "
            "(KeptBy, 'HD' || KeptBy, 'CD' || KeptBy)) FROM PendingFiles ORDER BY rowid"));
        while (pending.step()) {
            const QString file = full(folder, pending.column(2).toString());
            const QString reason = finish(pending.column(1).toString(), pending.column(4).toInt() != 0, file,
                                          full(folder, pending.column(3).toString()));
            if (reason.isEmpty()) {
                done << pending.column(0);
            } else {
                qCWarning(logAlbum).noquote() << "An unfinished change to" << file << "is left for the next start:" << reason;
                problems << notRemovedLine(file, reason);
            }
        }
    }
    if (done.isEmpty()) return problems;  // a start with nothing to finish writes nothing
    // Only the rowids collected as done are deleted; the records that failed stay for the next
    // start.
    album.execute(QStringLiteral("DELETE FROM PendingFiles WHERE rowid IN (SELECT value FROM json_each(?))"),
                  {QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(done)).toJson(QJsonDocument::Compact))});
    return problems;
}

QStringList pendingTemps(db::Connection& album, const ProgramFolder& folder) {
    QStringList temps;
    db::Statement rows(album, QStringLiteral("SELECT Temp FROM PendingFiles WHERE Temp IS NOT NULL"));
    while (rows.step()) temps << full(folder, rows.column(0).toString());
    return temps;
}

void recordPendingExport(db::Connection& album, const QString& place) {
    album.execute(QStringLiteral("INSERT INTO PendingExports (Place) VALUES (?)"), {place});
}

void clearPendingExport(db::Connection& album, const QString& place) {
    // Every record of the place goes, repeated ones included.
    album.execute(QStringLiteral("DELETE FROM PendingExports WHERE Place = ?"), {place});
}

QStringList pendingExports(db::Connection& album) {
    QStringList places;
    // A place recorded more than once is listed once, in the order it was first recorded.
    db::Statement rows(album, QStringLiteral("SELECT Place FROM PendingExports GROUP BY Place ORDER BY min(rowid)"));
    while (rows.step()) places << rows.column(0).toString();
    return places;
}

}  // namespace tresko
