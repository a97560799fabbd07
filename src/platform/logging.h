// The program's log: one category a layer, for what is deliberately not shown to the user
// (a failed clean-up after an error already told, a rollback that failed, a file that could
// not be removed at exit). Turn a layer on with QT_LOGGING_RULES="tresko.album.debug=true".
#pragma once

#include <QLoggingCategory>

namespace tresko {

Q_DECLARE_LOGGING_CATEGORY(logPlatform)  // src/platform: database engine, pictures, sound, scanner
Q_DECLARE_LOGGING_CATEGORY(logAlbum)     // src/album
Q_DECLARE_LOGGING_CATEGORY(logShell)     // src/shell and src/app
Q_DECLARE_LOGGING_CATEGORY(logEditing)   // src/editing
Q_DECLARE_LOGGING_CATEGORY(logBrowsing)  // src/browsing
Q_DECLARE_LOGGING_CATEGORY(logMedia)     // src/media
Q_DECLARE_LOGGING_CATEGORY(logOutput)    // src/output: printing, mail, web export, designer

}  // namespace tresko
