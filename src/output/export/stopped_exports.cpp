/*
 * Clears the album's records of web exports once nothing of them is left: settleExport drops a
 * record after its export ends, and finishStoppedExports, at the start, runs WholeFolder recovery
 * for each recorded place and drops the record only after a recovery that succeeds.
 */
#include "output/export/stopped_exports.h"

#include <QFileInfo>

#include "album/pending_files.h"
#include "output/export/whole_folder.h"
#include "platform/db/db_error.h"
#include "platform/logging.h"

namespace tresko {

void settleExport(db::Connection& album, const QString& place) {
    // While leftBeside reports something still beside the place, the record stays for the next
    // start to recover.
    if (!WholeFolder(place).leftBeside()) clearPendingExport(album, place);
}

void finishStoppedExports(db::Connection& album) {
    try {
        for (const QString& place : pendingExports(album)) {
            // Its drive unplugged, the leftovers are out of reach, not gone: a later start clears them.
            if (!QFileInfo(QFileInfo(place).absolutePath()).isDir()) {
                qCInfo(logOutput) << "the stopped export to" << place << "is cleared when its folder is there again";
                continue;
            }
            QString error;
            if (!WholeFolder(place).recover(&error)) {
                qCWarning(logOutput).noquote() << "a stopped export is left for the next start:" << error;
                continue;
            }
            clearPendingExport(album, place);
        }
    } catch (const db::DbError& error) {
        qCWarning(logOutput).noquote() << "the record of stopped exports could not be read; they wait for the next start:"
                                       << error.message();
    }
}

}  // namespace tresko
