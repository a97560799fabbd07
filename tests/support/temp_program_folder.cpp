/*
 * Builds a program folder in a temporary directory: the subfolders, NotFound.gif copied from the
 * sources, and, if asked, the two databases. The build's tool creates those from album.sql and
 * help.sql. A missing temporary folder or a failed tool throws std::runtime_error.
 */
#include "support/temp_program_folder.h"

#include <QDir>
#include <QProcess>

#include <stdexcept>

namespace tresko::test {

TempProgramFolder::TempProgramFolder(bool withDatabases) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    QDir root(dir_.path());
    for (const char* folder : {"Data", "Backup", "Photos", "Thumbnails", "Audio", "Media", "Export", "export/template", "help"})
        root.mkpath(QString::fromLatin1(folder));
    QFile::copy(QStringLiteral(TRESKO_SOURCE_DIR "/resources/Media/NotFound.gif"), root.filePath(QStringLiteral("Media/NotFound.gif")));
    if (withDatabases) createDatabases(dir_.path());
}

QString TempProgramFolder::path(const QString& relative) const {
    return QDir(dir_.path()).filePath(relative);
}

void createDatabases(const QString& programFolder) {
    const int rc = QProcess::execute(QStringLiteral(TRESKO_CREATE_DATABASES),
                                     {programFolder, QStringLiteral(TRESKO_SOURCE_DIR "/resources/album.sql"),
                                      QStringLiteral(TRESKO_SOURCE_DIR "/resources/help.sql")});
    // QProcess::execute gives -2 when the tool cannot start and -1 when it crashes, so both count
    // as failures here.
    if (rc != 0) throw std::runtime_error("tresko-create-databases failed");
}

}  // namespace tresko::test
