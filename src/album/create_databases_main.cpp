// tresko-create-databases PROGRAM_FOLDER ALBUM_SQL HELP_SQL
// Creates Data/Photo_Album.db from the album schema when there is none (an existing
// album is never touched), and creates Data/Help.db or brings its help texts up to
// date while keeping the user's e-mail settings.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/file_operations.h"
#include "platform/program_folder.h"

using tresko::db::Connection;
using tresko::db::DbError;

namespace {

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// Builds the database in a temporary file and renames it into place when complete.
void createFromScript(const QString& target, const QString& script) {
    const QString temp = target + QStringLiteral(".creating");
    QFile::remove(temp);
    {
        Connection connection;
        connection.open(temp, Connection::Mode::Create);
        connection.execute(script);
    }
    if (!QFile::rename(temp, target)) throw DbError(QStringLiteral("Cannot create %1").arg(target));
}

void refreshHelpTexts(const QString& helpDatabase, const QString& script) {
    Connection scratch;
    scratch.open(QStringLiteral(":memory:"), Connection::Mode::Create);
    scratch.execute(script);
    Connection help;
    help.open(helpDatabase, Connection::Mode::ReadWrite);
    tresko::db::Transaction transaction(help);
    help.execute(QStringLiteral("DELETE FROM Help"));
    // Copy row by row: the fresh texts live in another connection.
    tresko::db::Statement rows(scratch, QStringLiteral("SELECT HelpID, HelpText FROM Help"));
    while (rows.step()) help.execute(QStringLiteral("INSERT INTO Help (HelpID, HelpText) VALUES (?, ?)"),
                                     {rows.column(0), rows.column(1)});
    transaction.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: tresko-create-databases PROGRAM_FOLDER ALBUM_SQL HELP_SQL\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        const tresko::ProgramFolder program(folder);
        const QString data = QDir(folder).filePath(QStringLiteral("Data"));
        if (const QString reason = tresko::makeFoldersReason(data); !reason.isEmpty())
            throw DbError(QStringLiteral("Cannot make the folder %1: %2").arg(data, reason));
        const QString album = program.albumDatabase();
        const QString help = program.helpDatabase();
        // A missing album with a backup or a damaged copy beside it is the program's to
        // restore at start: an empty album here would be backed up over the user's photos.
        const QFileInfo albumFile(album);
        const bool keptElsewhere = QFileInfo::exists(program.backupDatabase()) ||
                                   !albumFile.dir().entryList({albumFile.fileName() + QStringLiteral(".damaged-*")}).isEmpty();
        if (!albumFile.exists() && !keptElsewhere) createFromScript(album, readText(QString::fromLocal8Bit(argv[2])));
        const QString helpScript = readText(QString::fromLocal8Bit(argv[3]));
        if (!QFileInfo::exists(help)) createFromScript(help, helpScript);
        else refreshHelpTexts(help, helpScript);
    } catch (const DbError& error) {
        std::fprintf(stderr, "tresko-create-databases: %s\n", error.what());
        return 1;
    }
    return 0;
}
