// tresko-bench [--album PROGRAM_FOLDER] [--small-album PROGRAM_FOLDER] [--add-album PROGRAM_FOLDER]... [--pictures FOLDER] [CASE...]
// Times Tresko's own work against the same work done the plainest fast way on the same
// files in the same run, so that the ratio says how much the program's layers cost over
// the plain libraries and tools, whatever the machine. Both sides take turns, round after
// round, and the median of the paired rounds counts, with the spread of their ratios.
//   open  Tresko started in a fresh process by the program's own start routine until its
//         main window is painted (the clean exit's mark in place, as after a normal exit),
//         against a minimal Qt Widgets program, in a fresh process too, painting the start
//         page's two pictures in a window as large; both timed from the spawn to the exit.
//         Also the start without the mark, which checks the whole file, and the start on
//         an empty album (the start must not grow with the album)
//   exit  the exit's backup (the album compacted into the backup, copied back, both synced
//         and checked from the disk), against the same work through the SQLite C API: VACUUM
//         INTO a temporary file beside the backup, synced, checked and renamed over it, then
//         the backup copied into the album by the backup API through a synced rollback
//         journal and the album checked; also the MB each side handed to the disk
//   search  the search window's three kinds of search (a word of the description, a
//         person, a range of years): the statement read into rsSearch plus the first
//         page of 24 thumbnails decoded, against the same statement stepped through by the
//         SQLite C API in this process plus libjpeg decoding the same 24 thumbnail files
//   add   adding the pictures of FOLDER (200 JPEGs, 20 PNGs) to a new album, and to a copy
//         of each --add-album (its Photos and Thumbnails full of its files), against
//         vipsthumbnail making their thumbnails plus cp copying them, run as one job per
//         core at once, into folders as full; add-album does only the second part
//   viewer  a page of the viewer: four of those JPEGs decoded at the size their tiles
//         show, against four djpeg at once decoding the same files at the matching libjpeg
//         scale
//   mail  the e-mail window's attachments for 20 of those JPEGs: each shrunk to 320 pixels
//         wide, saved as a JPEG of factor 5 and uuencoded into the message's text, against
//         libvips in this process making the same JPEGs on one thread per core, then
//         uuencoding them into one text
//   subalbum  the sub-album editor on a sub-album of 10,000 photos: its rows read into the
//         grid's photos, the 18 thumbnails in view decoded and every position written
//         again after a full reorder, against the SQLite C API stepping through the same
//         SELECT and executing one prepared UPDATE 10,000 times in one transaction, plus
//         libjpeg decoding the same 18 thumbnail files
//   scan  a letter-size page scanned in colour at 300 dpi from SANE's test backend into a
//         picture, as the open scan window scans it, against the same scan read into
//         memory through the SANE C API in this process, SANE started afresh on both sides
//   export  the album's largest sub-album (2,000 photos) exported for web uploading, its
//         photos those pictures' JPEGs, against vipsthumbnail saving the same photos at the
//         same size and quality plus cp copying the same thumbnails, one job per core
//   keys  finding a photo by its key where the program does it at a change notice, a
//         selection or a double click, the photo first and last: the data editor following
//         another window's change to its photo (and, for the record, a change announced
//         without naming it), over the whole album and over two selected photos, the batch
//         editor's finding of two selected photos (twice), the search's double click putting
//         the zoom's photos on the photo, the batch editor's own Delete of the editor's photo
//         with the editor following, the search's View opening the viewer on two selected
//         photos and the viewer's double click into the zoom through them, and Build Album's
//         first photo without a year; each on --album (Tresko's side) against the same on
//         --small-album (the reference), so the ratio is what the album's size costs
// open, exit, search and subalbum need --album, keys --album and --small-album, add, viewer and mail need --pictures, export both. Each case
// prints "bench CASE: tresko=S reference=S ratio=R spread=LOW-HIGH rounds=N goal<=G" (search
// one per kind of search, "bench search-KIND: ..."; add one per album, "bench add-PHOTOS: ..."
// for a full one) and "bench CASE-memory: peak=MB ...", Tresko's peak memory: that of its
// process for open and add, taken by GNU time, that of this process during the case for the
// others. Other lines starting "bench " add information; anything else on stdout starts with "# ".
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <limits>
#include <optional>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "answer_messages.h"
#include "jpeg_reference.h"
#include "keys_bench.h"
#include "mail_reference.h"
#include "sane_scan_reference.h"
#include "bench_timing.h"
#include "album/search_query.h"
#include "browsing/sub_album_grid.h"
#include "album/sub_album_rows.h"
#include "album/photo_import.h"
#include "output/mail/attachment_preparer.h"
#include "output/mail/mail_picture.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/name_collation.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/imaging/background_decoding.h"
#include "platform/imaging/picture.h"
#include "platform/message_box.h"
#include "platform/scanner/scanner.h"
#include "platform/twips.h"
#include "album/album_compaction.h"
#include "album/clean_exit_mark.h"
#include "album/album_data.h"
#include "album/album_queries.h"
#include "album/web_album_rows.h"
#include "output/export/folder_copy.h"
#include "output/export/web_album_export.h"
#include "output/export/web_album_photo.h"
#include "shell/app_context.h"
#include "app/program_start.h"

extern char** environ;

using tresko::db::DbError;

namespace {

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Exit {
    int status = 0;
    rusage usage{};
    bool succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Starts a program with stdin from /dev/null, stdout into outputPath and stderr into
// errorPath. Spawned directly rather than through QProcess, whose event loop would be
// timed along with the program.
pid_t spawnProcess(const QString& program, const QStringList& arguments, const QString& outputPath,
                   const QString& errorPath) {
    std::vector<std::string> storage;
    storage.push_back(QFile::encodeName(program).toStdString());
    for (const QString& argument : arguments) storage.push_back(argument.toUtf8().toStdString());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    const QByteArray output = QFile::encodeName(outputPath);
    const QByteArray error = QFile::encodeName(errorPath);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, error.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw DbError(QStringLiteral("Cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(rc))));
    return pid;
}

Exit waitForProcess(pid_t pid) {
    Exit exit;
    while (wait4(pid, &exit.status, 0, &exit.usage) < 0 && errno == EINTR) {
    }
    return exit;
}

Exit spawnAndWait(const QString& program, const QStringList& arguments, const QString& outputPath,
                  const QString& errorPath) {
    return waitForProcess(spawnProcess(program, arguments, outputPath, errorPath));
}

// The peak memory of a whole process is its ru_maxrss from wait4, taken by GNU time: a
// process spawned from this one would carry this one's peak over (Linux keeps the larger
// of the two across the exec), GNU time's own is a megabyte or two. The command line that
// runs the program so and leaves its peak in kB in peakPath.
QStringList peakMeasured(const QString& peakPath, const QString& program, const QStringList& arguments) {
    return QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), peakPath, program} + arguments;
}

const QString kTimeTool = QStringLiteral("/usr/bin/time");

double peakMbIn(const QString& peakPath) {
    QFile file(peakPath);
    const QList<QByteArray> lines = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().split('\n') : QList<QByteArray>();
    bool ok = false;
    const double kb = lines.value(lines.size() - 1).trimmed().toDouble(&ok);
    if (!ok) throw DbError(QStringLiteral("%1 did not leave a peak memory in %2").arg(kTimeTool, peakPath));
    return kb / 1024.0;
}

// This process's peak memory since the last resetPeak(), for the cases Tresko runs in it.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        throw DbError(QStringLiteral("Cannot reset the peak memory through /proc/self/clear_refs"));
}

double peakMbNow() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    throw DbError(QStringLiteral("No VmHWM in /proc/self/status"));
}


// Runs any other program; only its exit status tells failure.
void runProgram(const QString& program, const QStringList& arguments, const QString& errorPath) {
    const Exit exit = spawnAndWait(program, arguments, QStringLiteral("/dev/null"), errorPath);
    if (!exit.succeeded())
        throw DbError(QStringLiteral("%1 failed (status %2): %3").arg(program).arg(exit.status).arg(readFile(errorPath).trimmed()));
}

QStringList canonicalPaths(const QStringList& paths) {
    QStringList out;
    for (const QString& path : paths) out << QFileInfo(path).canonicalFilePath();
    return out;
}

// The album opened as the program opens it at start.
void openAsProgram(tresko::AlbumData& data, const QString& album) {
    data.AlbumDB.open(album, tresko::db::Connection::Mode::ReadWrite);
    data.AlbumDB.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    data.AlbumDB.execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

// The bytes this process has handed to be written to storage so far.
qint64 bytesWritten() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (io.open(QIODevice::ReadOnly))
        for (const QByteArray& line : io.readAll().split('\n'))
            if (line.startsWith("write_bytes:")) return line.mid(12).trimmed().toLongLong();
    throw DbError(QStringLiteral("No write_bytes in /proc/self/io"));
}

// A descriptor of a file, closed when it goes out of scope; -1 when the file could not be opened.
struct OpenDescriptor {
    explicit OpenDescriptor(const QString& path) : fd(::open(QFile::encodeName(path).constData(), O_RDONLY)) {}
    ~OpenDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    OpenDescriptor(const OpenDescriptor&) = delete;
    OpenDescriptor& operator=(const OpenDescriptor&) = delete;
    const int fd;
};

// The file written to disk and the system's copy of its pages dropped, so that what reads
// it next reads the disk.
void syncAndDropCached(const QString& path) {
    const OpenDescriptor file(path);
    if (file.fd < 0 || ::fsync(file.fd) != 0) throw DbError(QStringLiteral("Cannot sync %1 to disk").arg(path));
    ::posix_fadvise(file.fd, 0, 0, POSIX_FADV_DONTNEED);
}

// A connection through the SQLite C API alone, for the references that must not go
// through Tresko's layers.
class PlainSqlite {
public:
    explicit PlainSqlite(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) fail("open");
        execute("PRAGMA synchronous=NORMAL");
        // The album's own SQL functions and collation, which the program's statements name.
        tresko::db::registerAlbumTextRules(db_);
    }
    ~PlainSqlite() { sqlite3_close_v2(db_); }
    PlainSqlite(const PlainSqlite&) = delete;
    PlainSqlite& operator=(const PlainSqlite&) = delete;

    // Steps through every row of a SELECT with its parameters (whole numbers or texts),
    // reading each column as text; the first column of every row.
    QStringList readAll(const QByteArray& sql, const QVariantList& params = {}) {
        sqlite3_stmt* statement = prepare(sql.constData());
        for (int k = 0; k < params.size(); ++k) {
            const QByteArray text = params[k].toString().toUtf8();
            if (params[k].typeId() == QMetaType::Int || params[k].typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(statement, k + 1, params[k].toLongLong());
            else
                sqlite3_bind_text(statement, k + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        QStringList first;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) sqlite3_column_text(statement, column);
            first << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) fail("select");
        return first;
    }

    // The exit's work on this album and its backup, step for step as the program does it,
    // through the C API alone: the album held in rollback mode with full syncs; VACUUM INTO
    // a temporary file beside the backup, synced, checked from the disk and renamed over the
    // backup; the backup copied back into the album in one transaction through the rollback
    // journal, the album synced and checked from the disk. `album` is a descriptor of this
    // album opened before the connection and closed after it: closing one while the
    // connection is open would give up its locks.
    void compactIntoAndBack(const QString& backup, const OpenDescriptor& album) {
        if (album.fd < 0) throw DbError(QStringLiteral("Cannot open the album to sync it"));
        // Full syncs before the album leaves WAL mode, as on the program's connection, which
        // keeps SQLite's own setting.
        execute("PRAGMA synchronous=FULL");
        execute("PRAGMA locking_mode=EXCLUSIVE");
        execute("PRAGMA journal_mode=DELETE");
        execute("BEGIN EXCLUSIVE");
        execute("COMMIT");
        const QString temp = backup + QStringLiteral(".compacting");
        sqlite3_stmt* vacuum = prepare("VACUUM INTO ?");
        const QByteArray path = QFile::encodeName(temp);
        sqlite3_bind_text(vacuum, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(vacuum);
        sqlite3_finalize(vacuum);
        if (rc != SQLITE_DONE) fail("VACUUM INTO");
        syncAndDropCached(temp);
        if (PlainSqlite(temp).readAll("PRAGMA quick_check") != QStringList{QStringLiteral("ok")})
            throw DbError(QStringLiteral("%1 did not pass quick_check").arg(temp));
        if (std::rename(path.constData(), QFile::encodeName(backup).constData()) != 0)
            throw DbError(QStringLiteral("Cannot rename %1 to %2").arg(temp, backup));
        const OpenDescriptor folder(QFileInfo(backup).absolutePath());
        if (folder.fd >= 0) ::fsync(folder.fd);
        {
            PlainSqlite from(backup);
            sqlite3_backup* copy = sqlite3_backup_init(db_, "main", from.db_, "main");
            if (!copy) fail("backup");
            sqlite3_backup_step(copy, -1);
            if (sqlite3_backup_finish(copy) != SQLITE_OK) fail("backup");
        }
        if (::fsync(album.fd) != 0) throw DbError(QStringLiteral("Cannot sync the album to disk"));
        ::posix_fadvise(album.fd, 0, 0, POSIX_FADV_DONTNEED);
        sqlite3_db_release_memory(db_);
        if (readAll("PRAGMA quick_check") != QStringList{QStringLiteral("ok")})
            throw DbError(QStringLiteral("The album written back did not pass quick_check"));
    }

    // The sub-album's positions given anew in this order: one prepared UPDATE per photo, in one transaction.
    void writeOrder(int albumId, const QStringList& order) {
        execute("BEGIN IMMEDIATE");
        sqlite3_stmt* update = prepare("UPDATE SubAlbumPhotos SET \"Index\" = ? WHERE AlbumID = ? AND PhotoID = ?");
        for (int index = 0; index < order.size(); ++index) {
            const QByteArray photo = order[index].toUtf8();
            sqlite3_bind_int(update, 1, index);
            sqlite3_bind_int(update, 2, albumId);
            sqlite3_bind_text(update, 3, photo.constData(), int(photo.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(update) != SQLITE_DONE) fail("update");
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        execute("COMMIT");
    }

private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) fail(sql);
        return statement;
    }
    void execute(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
    }
    [[noreturn]] void fail(const char* what) {
        throw DbError(QStringLiteral("sqlite3 %1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db_))));
    }

    sqlite3* db_ = nullptr;
};

// A program folder holding a new, empty album, as tresko-create-databases makes it.
void createEmptyProgramFolder(const QString& folder, const QString& errors) {
    QDir root(folder);
    for (const char* sub : {"Data", "Backup", "Photos", "Thumbnails"})
        if (!root.mkpath(QLatin1String(sub))) throw DbError(QStringLiteral("Cannot create %1/%2").arg(folder, QLatin1String(sub)));
    runProgram(QStringLiteral(TRESKO_CREATE_DATABASES),
               {folder, QStringLiteral(TRESKO_ALBUM_SQL), QStringLiteral(TRESKO_HELP_SQL)}, errors);
}

// The start page draws on the installation's Media folder: a program folder the benchmark
// starts gets a link to the build's, so that its start reads what an installed one reads.
void useInstalledMedia(const QString& folder) {
    const QString media = QDir(folder).filePath(QStringLiteral("Media"));
    if (QFileInfo::exists(media)) return;
    const QString installed = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../Media"));
    if (!QFile::link(QDir::cleanPath(installed), media)) throw DbError(QStringLiteral("Cannot link %1 to %2").arg(media, installed));
}

class Bench {
public:
    explicit Bench(const QString& folder)
        : folder_(folder),
          album_(QDir(folder).filePath(QStringLiteral("Data/Photo_Album.db"))),
          // Beside the album, so that writing and syncing cost what they cost there.
          scratch_(QDir(folder).filePath(QStringLiteral("bench-scratch-XXXXXX"))) {
        if (!QFileInfo::exists(album_)) throw DbError(QStringLiteral("%1 does not exist").arg(album_));
        if (!scratch_.isValid()) throw DbError(QStringLiteral("Cannot make a scratch folder in %1").arg(folder));
        errors_ = scratch_.filePath(QStringLiteral("errors.txt"));
    }

    // The start as whole processes, each timed from its spawn to its exit: Tresko started
    // on the album until its main window is painted (tresko-bench-start), against the
    // floor of any Qt Widgets program showing the start page's two pictures in a window of
    // the same size (tresko-bench-qt-floor). The start takes the clean exit's mark, so each
    // of its rounds puts one in place first; one more measurement without the mark times
    // the start that checks the whole file, and one on an empty album shows whether the
    // start grows with the album.
    void open() {
        const QString emptyFolder = scratch_.filePath(QStringLiteral("empty"));
        createEmptyProgramFolder(emptyFolder, errors_);
        for (const QString& folder : {folder_, emptyFolder}) useInstalledMedia(folder);

        QSize window;
        auto tresko = [&] { return startSeconds(folder_, true, &window); };
        tresko();
        const QStringList floorArguments{QDir(folder_).filePath(QStringLiteral("Media")), QString::number(window.width()),
                                         QString::number(window.height())};
        auto floor = [&] {
            const auto start = Clock::now();
            runStarter(QStringLiteral(TRESKO_BENCH_QT_FLOOR), floorArguments);
            return secondsSince(start);
        };
        progress(QStringLiteral("open: Tresko's start until its window of %1 x %2 is painted, against a minimal Qt Widgets program "
                                "showing the start page's two pictures in a window as large; median of %3")
                     .arg(window.width()).arg(window.height()).arg(repeats()));
        report("open", measure(QStringLiteral("open"), tresko, floor), 1.5, "the reference is the minimal Qt program");
        report("open-checked", measure(QStringLiteral("open-checked"), [&] { return startSeconds(folder_, false); }, floor), 0,
               "the start after an exit that left no mark, against the minimal Qt program");
        report("open-empty", measure(QStringLiteral("open-empty"), tresko, [&] { return startSeconds(emptyFolder, true); }), 1.2,
               "the reference is the start on an empty album");

        const QString peak = scratch_.filePath(QStringLiteral("open.peak"));
        tresko::writeCleanExitMark(album_);
        runStarter(kTimeTool, peakMeasured(peak, QStringLiteral(TRESKO_BENCH_START), {folder_}));
        const double treskoPeak = peakMbIn(peak);
        runStarter(kTimeTool, peakMeasured(peak, QStringLiteral(TRESKO_BENCH_QT_FLOOR), floorArguments));
        std::printf("bench open-memory: peak=%.1f goal<=80 (the minimal Qt program %.1f)\n", treskoPeak, peakMbIn(peak));
        std::fflush(stdout);
    }

    // Each round of either side starts from the same files: the album as the program leaves
    // it when it closes it at exit (in WAL mode, on the disk and in the system's cache, as
    // after a session), and a backup of the same album from an earlier exit, on the disk only.
    void exit() {
        QDir scratch(scratch_.path());
        for (const char* sub : {"tresko/Data", "tresko/Backup", "reference/Data", "reference/Backup"}) scratch.mkpath(QLatin1String(sub));
        const auto layOut = [&](const QString& side) {
            const QString data = scratch.filePath(side + QStringLiteral("/Data/Photo_Album.db"));
            const QString backup = scratch.filePath(side + QStringLiteral("/Backup/Photo_Album.db"));
            for (const QString& file : {data, backup})
                for (const char* suffix : {"", "-journal", "-wal", "-shm", ".compacting"}) QFile::remove(file + QLatin1String(suffix));
            copyAlbum(data);
            copyAlbum(backup);
            PlainSqlite(data).readAll("PRAGMA journal_mode=WAL");
            syncAndDropCached(backup);
            const OpenDescriptor album(data);
            if (album.fd < 0 || ::fsync(album.fd) != 0) throw DbError(QStringLiteral("Cannot sync %1 to disk").arg(data));
            // Nothing of the last round of either side left to write (the files it removed).
            ::sync();
            return std::pair(data, backup);
        };
        progress(QStringLiteral("exit: album of %1 MB, median of %2").arg(QFileInfo(album_).size() / 1e6, 0, 'f', 1).arg(repeats()));

        double treskoWritten = 0;
        double referenceWritten = 0;
        const auto timed = [](double& written, const std::function<void()>& work) {
            const qint64 before = bytesWritten();
            const auto start = Clock::now();
            work();
            const double seconds = secondsSince(start);
            written = double(bytesWritten() - before) / 1e6;
            return seconds;
        };
        auto tresko = [&] {
            const auto [data, backup] = layOut(QStringLiteral("tresko"));
            return timed(treskoWritten, [&] { tresko::compactAlbumAndBack(data, backup, {}); });
        };
        auto reference = [&] {
            const auto [data, backup] = layOut(QStringLiteral("reference"));
            return timed(referenceWritten, [&] {
                const OpenDescriptor album(data);
                PlainSqlite(data).compactIntoAndBack(backup, album);
            });
        };
        report("exit", measure(QStringLiteral("exit"), tresko, reference), 1.0);
        std::printf("bench exit-written: tresko=%.1f reference=%.1f (MB handed to the disk in the last round)\n", treskoWritten,
                    referenceWritten);
        std::fflush(stdout);
    }

    // One line per kind of search, each a search the search window could be asked for on
    // this album: a word found in about 7% of the descriptions, a person in about 1.2% of
    // the photos, a decade holding about 15% of them. All sorted by year, as by default.
    void search() {
        answerMessagesOnStderr();
        // The program as it runs: the album opened at start; the shared recordsets play no
        // part in a search.
        tresko::AppContext context(folder_);
        if (!context.store.start(tresko::askWith(nullptr))) throw DbError(QStringLiteral("search: the album of %1 did not open").arg(folder_));

        tresko::SearchCriteria description;
        description.description = QStringLiteral("harbour");
        tresko::SearchCriteria person;
        person.people << tresko::ChosenEntry{17, QStringLiteral("Person 17")};
        tresko::SearchCriteria years;
        years.fromYear = QStringLiteral("1990");
        years.toYear = QStringLiteral("1999");

        searchKind(context, "search-description", description);
        searchKind(context, "search-person", person);
        searchKind(context, "search-years", years);
        context.state.rsSearch.close();
    }

    // The sub-album editor at its heaviest: the user chooses a sub-album of 10,000 photos,
    // drags them into a new order and closes the editor.
    // Tresko: the album's rows read into the grid's photos,
    // the thumbnails of the rows in view decoded at the size of a cell, then every position
    // written again in one transaction. Each round writes the reverse of the order it read,
    // so the rows alternate between two orders and every write changes all of them.
    // The reference: the SQLite C API alone on a copy of its own in the same state, its
    // connection open beforehand as the program's is: the same SELECT stepped through every
    // row, then one prepared UPDATE executed once per photo in one transaction; plus the
    // same 18 thumbnail files decoded by libjpeg, as in the search case. Both connections have the
    // program's journal (WAL, kept by the copies) and synchronous setting.
    void subalbum() {
        QDir scratch(scratch_.path());
        scratch.mkpath(QStringLiteral("subalbum"));
        const QString copy = scratch.filePath(QStringLiteral("subalbum/tresko.db"));
        const QString referenceCopy = scratch.filePath(QStringLiteral("subalbum/reference.db"));
        copyAlbum(copy);
        copyAlbum(referenceCopy);
        const int albumId = makeSubAlbum(copy);
        if (makeSubAlbum(referenceCopy) != albumId)
            throw DbError(QStringLiteral("subalbum: the two copies gave the new sub-album different AlbumIDs"));

        const QString sql = tresko::subAlbumQuery(albumId);
        // The stored order, from the start to the end: Tresko's rounds read it and its reverse in turn.
        const QStringList stored = listRows(referenceCopy, QStringLiteral("SELECT SubAlbumPhotos.PhotoID") + sql.mid(sql.indexOf(QStringLiteral(" FROM "))));
        const QStringList reversed(stored.rbegin(), stored.rend());
        const int inView = std::min<int>(kSubAlbumCellsInView, int(stored.size()));

        tresko::AlbumData data;
        openAsProgram(data, copy);
        const tresko::ProgramFolder programFolder(folder_);
        const tresko::PhotoPaths paths(programFolder);
        QStringList read;   // the photos as the last round read them
        QStringList shown;  // the thumbnail files it decoded
        int decoded = 0;
        auto tresko = [&] {
            const auto start = Clock::now();
            const std::vector<tresko::SubAlbumPhoto> photos = tresko::readSubAlbumPhotos(data.AlbumDB, albumId, tresko::SubAlbumOrder::Stored);
            QStringList pictureFiles;
            int pictures = 0;
            for (int cell = 0; cell < std::min<int>(kSubAlbumCellsInView, int(photos.size())); ++cell) {
                const QString path = paths.thumbnailFile(photos[cell].tag);
                if (QFileInfo::exists(path) && !tresko::SubAlbumGrid::cellPicture(path).isNull()) ++pictures;
                pictureFiles << path;
            }
            QStringList order;
            order.reserve(qsizetype(photos.size()));
            for (auto photo = photos.rbegin(); photo != photos.rend(); ++photo) order << photo->tag;
            tresko::writeSubAlbumOrder(data, albumId, order);
            const double seconds = secondsSince(start);
            read = QStringList(order.rbegin(), order.rend());
            shown = pictureFiles;
            decoded = pictures;
            return seconds;
        };

        // [0] reads the stored order and writes its reverse, [1] reads the reverse and
        // writes the stored order back.
        const QStringList orders[2] = {reversed, stored};
        const QDir thumbnails(QDir(folder_).filePath(QStringLiteral("Thumbnails")));
        QStringList files[2];
        for (int k = 0; k < inView; ++k) {
            files[0] << thumbnails.filePath(stored[k].mid(2) + QStringLiteral(".jpg"));
            files[1] << thumbnails.filePath(reversed[k].mid(2) + QStringLiteral(".jpg"));
        }
        PlainSqlite plain(referenceCopy);
        const QByteArray select = sql.toUtf8();
        int referenceRounds = 0;
        auto reference = [&] {
            const int turn = referenceRounds++ % 2;
            const auto start = Clock::now();
            plain.readAll(select);
            plain.writeOrder(albumId, orders[turn]);
            const qint64 pixels = decodeJpegs(files[turn]);
            const double seconds = secondsSince(start);
            if (pixels <= 0) throw DbError(QStringLiteral("subalbum: the reference could not decode the thumbnails"));
            return seconds;
        };

        // Both sides must read the same photos in the same order and show the same files,
        // and after one round each both copies must hold the same new order.
        tresko();
        if (read != stored)
            throw DbError(QStringLiteral("subalbum: Tresko read %1 photos, the SQLite C API %2, or not in the same order").arg(read.size()).arg(stored.size()));
        if (decoded != inView) throw DbError(QStringLiteral("subalbum: Tresko decoded %1 of %2 thumbnails").arg(decoded).arg(inView));
        if (canonicalPaths(shown) != canonicalPaths(files[0]))
            throw DbError(QStringLiteral("subalbum: Tresko showed other thumbnail files than %1...").arg(files[0].value(0)));
        reference();
        const QString orderNow = QStringLiteral("SELECT PhotoID FROM SubAlbumPhotos WHERE AlbumID = %1 ORDER BY \"Index\"").arg(albumId);
        if (listRows(copy, orderNow) != reversed || listRows(referenceCopy, orderNow) != reversed)
            throw DbError(QStringLiteral("subalbum: after one round the two copies do not both hold the reversed order"));

        const int photos = recordsIn();
        progress(QStringLiteral("subalbum: album of %1 photos, sub-album of %2 photos%3, %4 thumbnails in view, median of %5")
                     .arg(photos)
                     .arg(stored.size())
                     .arg(photos < kSubAlbumPhotos ? QStringLiteral(" (all of them: the album holds fewer than %1)").arg(kSubAlbumPhotos) : QString())
                     .arg(inView)
                     .arg(repeats()));
        report("subalbum", measure(QStringLiteral("subalbum"), tresko, reference), 1.5);
    }

    // Finding photos by their keys on this album against the album of smallFolder.
    void keys(const QString& smallFolder) { keysBench(folder_, smallFolder, scratch_.path()); }

private:
    // One start of Tresko on a program folder, in seconds from the spawn to the exit; with
    // the clean exit's mark put in place first, or taken away. `window` gets the size of
    // the main window it painted.
    double startSeconds(const QString& folder, bool marked, QSize* window = nullptr) const {
        const QString album = QDir(folder).filePath(QStringLiteral("Data/Photo_Album.db"));
        if (marked) tresko::writeCleanExitMark(album);
        else QFile::remove(tresko::cleanExitMarkPath(album));
        if (marked != QFileInfo::exists(tresko::cleanExitMarkPath(album)))
            throw DbError(QStringLiteral("open: the clean exit's mark of %1 could not be %2")
                              .arg(album, marked ? QStringLiteral("written") : QStringLiteral("removed")));
        const auto start = Clock::now();
        const QStringList said = runStarter(QStringLiteral(TRESKO_BENCH_START), {folder});
        const double seconds = secondsSince(start);
        if (QFileInfo::exists(tresko::cleanExitMarkPath(album))) throw DbError(QStringLiteral("open: the start left the mark of %1 in place").arg(album));
        if (window) *window = QSize(said.value(1).toInt(), said.value(2).toInt());
        return seconds;
    }

    // Runs a program that starts and says "started ..." when its window is painted; the
    // words it said.
    QStringList runStarter(const QString& program, const QStringList& arguments) const {
        const QString output = scratch_.filePath(QStringLiteral("start.out"));
        const QString errors = scratch_.filePath(QStringLiteral("start.err"));
        const Exit exit = spawnAndWait(program, arguments, output, errors);
        const QStringList said = readFile(output).simplified().split(u' ');
        if (!exit.succeeded() || said.value(0) != QLatin1String("started"))
            throw DbError(QStringLiteral("open: %1 did not start (status %2): %3").arg(program).arg(exit.status).arg(readFile(errors).trimmed()));
        return said;
    }

    static constexpr int kSearchPage = 24;
    static constexpr int kSubAlbumPhotos = 10000;
    // Choosing an album gives pictures to these cells only, however large the album.
    static constexpr int kSubAlbumCellsInView = tresko::SubAlbumGrid::kColumns * tresko::SubAlbumGrid::kRowsInView;

    // A new sub-album of the album's first photos by PictureID, at most kSubAlbumPhotos,
    // made in one transaction. Returns its AlbumID.
    static int makeSubAlbum(const QString& path) {
        tresko::db::Connection album;
        album.open(path, tresko::db::Connection::Mode::ReadWrite);
        tresko::db::Transaction transaction(album);
        album.execute(QStringLiteral("INSERT INTO SubAlbums (AlbumName, Description) VALUES ('Bench 10000', 'Made by tresko-bench')"));
        const int albumId = int(album.lastInsertRowId());
        album.execute(QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") "
                                     "SELECT ?, PictureID, row_number() OVER (ORDER BY PictureID) - 1 FROM PhotoAlbum ORDER BY PictureID LIMIT ?"),
                      {albumId, kSubAlbumPhotos});
        transaction.commit();
        return albumId;
    }

    // Tresko: the search window's statement opened in rsSearch, then its first page of
    // thumbnails decoded at the size the page shows them (no widgets).
    // The reference: the same statement with the same parameters stepped through every row
    // by the SQLite C API on a connection of this process opened beforehand, as Tresko's
    // album is open whenever the user searches, then the same 24 thumbnail files decoded by
    // libjpeg itself: a page that shows thumbnails has to have their pixels.
    void searchKind(tresko::AppContext& context, const char* name, const tresko::SearchCriteria& criteria) {
        const tresko::SearchStatement statement = tresko::buildSearchStatement(criteria);
        tresko::db::Recordset& results = context.state.rsSearch;

        QStringList shown;  // the thumbnail files of the first page, as Tresko chose them
        int decoded = 0;
        auto tresko = [&] {
            const auto start = Clock::now();
            results.open(statement.sql, statement.params);
            const int page = std::min(kSearchPage, results.recordCount());
            shown.clear();
            decoded = 0;
            for (int index = 0; index < page; ++index) {
                const QString path = context.paths.shownThumbnail(results.valueAt(index, QStringLiteral("PictureID")).toString());
                if (!tresko::loadPictureInBox(path, QSize(tresko::kThumbnailSide, tresko::kThumbnailSide)).isNull()) ++decoded;
                shown << path;
            }
            return secondsSince(start);
        };
        PlainSqlite plain(album_);
        const QByteArray sql = statement.sql.toUtf8();
        QStringList files;
        QStringList listed;
        auto reference = [&] {
            const auto start = Clock::now();
            listed = plain.readAll(sql, statement.params);
            const qint64 pixels = decodeJpegs(files);
            const double seconds = secondsSince(start);
            if (pixels < 0 || (pixels == 0 && !files.isEmpty()))
                throw DbError(QStringLiteral("%1: the reference could not decode the thumbnails").arg(QLatin1String(name)));
            return seconds;
        };

        // Both sides must find the same photos in the same order, and show the same files.
        tresko();
        reference();
        if (decoded != shown.size())
            throw DbError(QStringLiteral("%1: Tresko decoded %2 of %3 thumbnails").arg(QLatin1String(name)).arg(decoded).arg(shown.size()));
        QStringList found;
        for (int index = 0; index < results.recordCount(); ++index) found << results.valueAt(index, QStringLiteral("PictureID")).toString();
        if (listed != found || found.isEmpty())
            throw DbError(QStringLiteral("%1: Tresko found %2 photos, the SQLite C API %3, or not the same ones")
                              .arg(QLatin1String(name)).arg(found.size()).arg(listed.size()));
        const QDir thumbnails(QDir(folder_).filePath(QStringLiteral("Thumbnails")));
        for (int index = 0; index < std::min<int>(kSearchPage, int(listed.size())); ++index)
            files << thumbnails.filePath(listed[index].mid(2) + QStringLiteral(".jpg"));
        if (canonicalPaths(shown) != canonicalPaths(files))
            throw DbError(QStringLiteral("%1: Tresko showed other thumbnail files than %2...").arg(QLatin1String(name), files.value(0)));
        progress(QStringLiteral("%1: %2 of %3 photos found, first page of %4 thumbnails, median of %5")
                     .arg(QLatin1String(name)).arg(found.size()).arg(recordsIn()).arg(shown.size()).arg(repeats()));

        report(name, measure(QString::fromLatin1(name), tresko, reference), 1.5);
    }

    // The first column of a statement's rows on a database.
    static QStringList listRows(const QString& database, const QString& sql) {
        return PlainSqlite(database).readAll(sql.toUtf8());
    }

    int recordsIn() const {
        tresko::db::Connection connection;
        connection.open(album_, tresko::db::Connection::Mode::ReadOnly);
        return connection.scalar(QStringLiteral("SELECT count(*) FROM PhotoAlbum")).toInt();
    }

    void copyAlbum(const QString& target) const {
        QFile::remove(target);
        if (!QFile::copy(album_, target)) throw DbError(QStringLiteral("Cannot copy %1 to %2").arg(album_, target));
    }

    QString folder_;
    QString album_;
    QTemporaryDir scratch_;
    QString errors_;
};

// ---- add ----------------------------------------------------------------------------

constexpr int kAddJpegs = 200;
constexpr int kAddPngs = 20;
// Rounds of each side; other work on the machine can slow any one of them by half.
constexpr int kAddRounds = 3;
const QString kImportChild = QStringLiteral("--import-child");

QString vipsthumbnailTool() {
    const QString chosen = qEnvironmentVariable("TRESKO_BENCH_VIPSTHUMBNAIL");
    return chosen.isEmpty() ? QStringLiteral("vipsthumbnail") : chosen;
}

// The pictures the add case imports, in name order as a file dialog lists them.
QStringList addInputs(const QString& folder) {
    const QDir dir(folder);
    QStringList files;
    const QStringList jpegs = dir.entryList({QStringLiteral("photo-*.jpg")}, QDir::Files, QDir::Name);
    const QStringList pngs = dir.entryList({QStringLiteral("picture-*.png")}, QDir::Files, QDir::Name);
    if (jpegs.size() != kAddJpegs || pngs.size() != kAddPngs)
        throw DbError(QStringLiteral("%1 holds %2 JPEGs and %3 PNGs instead of %4 and %5; run tresko-bench-pictures")
                          .arg(folder).arg(jpegs.size()).arg(pngs.size()).arg(kAddJpegs).arg(kAddPngs));
    for (const QString& name : jpegs + pngs) files << dir.filePath(name);
    files.sort();
    return files;
}

int countFiles(const QString& folder, const QString& pattern) {
    return int(QDir(folder).entryList({pattern}, QDir::Files).size());
}

// The child process: starts the album of PROGRAM_FOLDER as the program does, reads the
// whole album as the data editor holds it when its Add From File runs, and adds the
// pictures, then prints "SECONDS ADDED". Only importPhotos is timed.
int importChild(const QString& programFolder, const QString& pictures) {
    answerMessagesOnStderr();
    try {
        const QStringList sources = addInputs(pictures);
        tresko::AppContext context(programFolder);
        if (!context.store.start(tresko::askWith(nullptr))) return 1;
        context.data.openSharedRecordsets();
        context.data.openWholeAlbum();

        tresko::ImportCallbacks callbacks;
        callbacks.failed = [](const tresko::NotAdded& notAdded) {
            std::fprintf(stderr, "not added: %s: %s\n", qPrintable(notAdded.source), qPrintable(notAdded.reason));
        };
        callbacks.stopped = [](const QString& message) { std::fprintf(stderr, "stopped: %s\n", qPrintable(message)); };
        const auto start = Clock::now();
        const int added = tresko::importPhotos(context.data, context.paths, sources, tresko::ImportOptions{}, callbacks);
        const double seconds = secondsSince(start);
        std::printf("%.6f %d\n", seconds, added);
        return 0;
    } catch (const DbError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

int cores() {
    return std::max(1, int(::sysconf(_SC_NPROCESSORS_ONLN)));
}

// Adding the pictures of a folder to an album: a new, empty one, or a copy of a generated
// album whose Photos and Thumbnails folders hold its files (hard links, made before the
// clock starts), since adding to a full folder costs more than to an empty one. The
// reference writes into folders holding as many files.
class AddBench {
public:
    AddBench(const QString& pictures, const QString& base)
        : pictures_(pictures),
          inputs_(addInputs(pictures)),
          base_(base),
          // Beside the base album, so that its files can be linked.
          scratch_((base.isEmpty() ? QDir::tempPath() : QFileInfo(base).absolutePath()) + QStringLiteral("/tresko-bench-add-XXXXXX")) {
        if (!scratch_.isValid()) throw DbError(QStringLiteral("Cannot make a scratch folder for %1").arg(scratch_.path()));
        if (!base_.isEmpty()) {
            baseFiles_ = countFiles(QDir(base_).filePath(QStringLiteral("Photos")), QStringLiteral("*"));
            if (baseFiles_ != countFiles(QDir(base_).filePath(QStringLiteral("Thumbnails")), QStringLiteral("*")))
                throw DbError(QStringLiteral("add: %1 holds different numbers of photos and thumbnails").arg(base_));
        }
        name_ = base_.isEmpty() ? QStringLiteral("add") : QStringLiteral("add-%1").arg(baseFiles_);
    }

    void run() {
        warmCache();
        double peakMb = 0;
        double referencePeakMb = 0;
        const auto tresko = [&] {
            const Side side = treskoRound();
            peakMb = std::max(peakMb, side.peakMb);
            return side.seconds;
        };
        const auto reference = [&] {
            const Side side = referenceRound();
            referencePeakMb = std::max(referencePeakMb, side.peakMb);
            return side.seconds;
        };
        const QByteArray name = name_.toLatin1();
        report(name.constData(), measure(name_, tresko, reference, kAddRounds, false), 1.0);
        std::printf("bench %s-memory: peak=%.1f goal<=120 (largest reference process %.1f)\n", name.constData(), peakMb, referencePeakMb);
        std::fflush(stdout);
    }

private:
    struct Side {
        double seconds = 0;
        double peakMb = 0;
    };

    // Both sides read the pictures from memory, not from the disk as the first would.
    void warmCache() const {
        qint64 bytes = 0;
        for (const QString& input : inputs_) {
            QFile file(input);
            if (!file.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Cannot read %1").arg(input));
            while (!file.atEnd()) bytes += file.read(8 << 20).size();
        }
        progress(QStringLiteral("%1: %2 pictures (%3 JPEGs, %4 PNGs), %5 MB, into an album of %6 photos; the reference runs %7 jobs at once; "
                                "median of %8")
                     .arg(name_).arg(inputs_.size()).arg(kAddJpegs).arg(kAddPngs).arg(bytes / 1e6, 0, 'f', 0)
                     .arg(baseFiles_).arg(cores()).arg(kAddRounds));
    }

    // Writes from the previous side must not be flushed while this one is timed.
    static void settle() { ::sync(); }

    // A folder holding the base album's files of one kind, or an empty one.
    void fillLike(const QString& kind, const QString& target) const {
        if (base_.isEmpty()) {
            if (!QDir().mkpath(target)) throw DbError(QStringLiteral("Cannot create %1").arg(target));
            return;
        }
        runProgram(QStringLiteral("cp"), {QStringLiteral("-al"), QDir(base_).filePath(kind), target}, errors());
    }

    QString errors() const { return scratch_.filePath(QStringLiteral("add.err")); }

    Side treskoRound() {
        QTemporaryDir folder(QDir(scratch_.path()).filePath(QStringLiteral("program-XXXXXX")));
        if (!folder.isValid()) throw DbError(QStringLiteral("Cannot make a program folder in %1").arg(scratch_.path()));
        QDir root(folder.path());
        if (base_.isEmpty()) {
            createEmptyProgramFolder(folder.path(), errors());
        } else {
            for (const char* sub : {"Data", "Backup"}) root.mkpath(QLatin1String(sub));
            for (const char* database : {"Data/Photo_Album.db", "Data/Help.db"})
                if (!QFile::copy(QDir(base_).filePath(QLatin1String(database)), root.filePath(QLatin1String(database))))
                    throw DbError(QStringLiteral("Cannot copy %1 of %2").arg(QLatin1String(database), base_));
            fillLike(QStringLiteral("Photos"), root.filePath(QStringLiteral("Photos")));
            fillLike(QStringLiteral("Thumbnails"), root.filePath(QStringLiteral("Thumbnails")));
        }
        settle();

        const QString output = scratch_.filePath(QStringLiteral("tresko.out"));
        const QString peak = scratch_.filePath(QStringLiteral("tresko.peak"));
        const Exit exit = spawnAndWait(kTimeTool, peakMeasured(peak, QCoreApplication::applicationFilePath(), {kImportChild, folder.path(), pictures_}),
                                       output, errors());
        const QStringList fields = readFile(output).trimmed().split(u' ');
        if (!exit.succeeded() || fields.size() != 2)
            throw DbError(QStringLiteral("%1: the importing process failed (status %2): %3").arg(name_).arg(exit.status).arg(readFile(errors()).trimmed()));
        const int added = fields[1].toInt();
        const int photos = countFiles(root.filePath(QStringLiteral("Photos")), QStringLiteral("*.jpg"));
        const int thumbnails = countFiles(root.filePath(QStringLiteral("Thumbnails")), QStringLiteral("*.jpg"));
        const int expected = baseFiles_ + int(inputs_.size());
        if (added != inputs_.size() || photos != expected || thumbnails != expected)
            throw DbError(QStringLiteral("%1: Tresko added %2 of %3 pictures (%4 photos, %5 thumbnails): %6")
                              .arg(name_).arg(added).arg(inputs_.size()).arg(photos).arg(thumbnails).arg(readFile(errors()).trimmed()));
        return Side{fields[0].toDouble(), peakMbIn(peak)};
    }

    // vipsthumbnail making the thumbnails, then cp copying the pictures, each run by xargs
    // as one job per core at once, every job given its share of the pictures in two
    // halves so that a job of slow pictures does not hold up the rest.
    Side referenceRound() {
        QTemporaryDir round(QDir(scratch_.path()).filePath(QStringLiteral("reference-XXXXXX")));
        if (!round.isValid()) throw DbError(QStringLiteral("Cannot make a folder in %1").arg(scratch_.path()));
        const QString thumbnails = round.filePath(QStringLiteral("Thumbnails"));
        const QString copies = round.filePath(QStringLiteral("Photos"));
        fillLike(QStringLiteral("Thumbnails"), thumbnails);
        fillLike(QStringLiteral("Photos"), copies);
        const QString list = round.filePath(QStringLiteral("pictures.list"));
        {
            QFile file(list);
            if (!file.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("Cannot write %1").arg(list));
            for (const QString& input : inputs_) file.write(QFile::encodeName(input) + '\0');
        }
        const QString jobs = QString::number(cores());
        const QString perJob = QString::number(std::max<qsizetype>(1, (inputs_.size() + 2 * cores() - 1) / (2 * cores())));
        const QString script = QStringLiteral(
            "xargs -0 -P %1 -n %2 \"$0\" --size=73 -o \"$1/%s.jpg\" < \"$3\" && xargs -0 -P %1 -n %2 cp -t \"$2\" -- < \"$3\"")
                                   .arg(jobs, perJob);
        const QString peak = scratch_.filePath(QStringLiteral("reference.peak"));
        settle();

        const auto start = Clock::now();
        const Exit exit = spawnAndWait(kTimeTool, peakMeasured(peak, QStringLiteral("sh"), {QStringLiteral("-c"), script, vipsthumbnailTool(), thumbnails, copies, list}),
                                       QStringLiteral("/dev/null"), errors());
        const double seconds = secondsSince(start);
        if (!exit.succeeded())
            throw DbError(QStringLiteral("%1: the reference failed (status %2): %3").arg(name_).arg(exit.status).arg(readFile(errors()).trimmed()));

        const int expected = baseFiles_ + int(inputs_.size());
        const int made = countFiles(thumbnails, QStringLiteral("*.jpg"));
        const int copied = countFiles(copies, QStringLiteral("*"));
        if (made != expected || copied != expected)
            throw DbError(QStringLiteral("%1: vipsthumbnail made %2 and cp copied %3 of %4 files").arg(name_).arg(made).arg(copied).arg(expected));
        return Side{seconds, peakMbIn(peak)};
    }

    QString pictures_;
    QStringList inputs_;
    QString base_;
    int baseFiles_ = 0;
    QString name_;
    QTemporaryDir scratch_;
};

// ---- viewer -------------------------------------------------------------------------

constexpr int kViewerPage = 4;
// A photo tile of the viewer, in twips: 225 pixels square.
constexpr double kViewerPhotoBox = 3375;

QString djpegTool() {
    const QString chosen = qEnvironmentVariable("TRESKO_BENCH_DJPEG");
    return chosen.isEmpty() ? QStringLiteral("djpeg") : chosen;
}

// libjpeg decodes at M/8 of the stored size, M from 1 to 16, scaling inside the inverse
// DCT, which costs far less than decoding every pixel and shrinking afterwards. The
// reference decodes at the smallest such scale that still covers the tile on the longer
// side: what libjpeg itself would decode at before the picture is smoothed down to the
// tile, so both sides ask libjpeg for the same work and the ratio shows what Tresko adds
// around it (reading the size first, the final scaling, the image reader's layers). For
// the 4000 x 3000 pictures that is 1/8, giving 500 x 375 for a 225 x 168 tile.
int djpegEighths(QSize picture, int tile) {
    const int longer = std::max(picture.width(), picture.height());
    for (int eighths = 1; eighths < 8; ++eighths)
        if ((longer * eighths + 7) / 8 >= tile) return eighths;
    return 8;
}

// The width and height in the header of a binary PPM or PGM file; invalid otherwise.
QSize pnmSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray header;
    for (const QByteArray& line : file.read(128).split('\n'))
        if (!line.startsWith('#')) header += line + ' ';  // a comment line may stand in the header
    const QList<QByteArray> fields = header.simplified().split(' ');
    if (fields.size() < 3 || (fields[0] != "P6" && fields[0] != "P5")) return {};
    return QSize(fields[1].toInt(), fields[2].toInt());
}

// Tresko: one page of the viewer as it fills its four tiles, each photo's size read
// from its header, scaled into the tile keeping its proportions, and the photo decoded
// at that size, the four side by side as the viewer decodes them (turning the images
// into pixmaps needs a screen and is left out).
// The reference: djpeg run once per file, the four at once, writing to /dev/null.
void viewerBench(const QString& pictures) {
    const QStringList files = addInputs(pictures).mid(0, kViewerPage);
    const int tile = tresko::twipsToPixels(kViewerPhotoBox);

    qint64 bytes = 0;
    QList<QSize> stored;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Cannot read %1").arg(path));
        bytes += file.readAll().size();  // from memory on both sides, not from the disk
        stored << tresko::pictureSize(path);
    }
    const int eighths = djpegEighths(stored.value(0), tile);
    for (const QSize& size : stored)
        if (size != stored.value(0)) throw DbError(QStringLiteral("viewer: the four pictures are not all of one size"));
    const QString scale = QStringLiteral("%1/8").arg(eighths);

    QList<QSize> decoded;
    auto tresko = [&] {
        QImage shownImages[kViewerPage];
        const auto start = Clock::now();
        {
            tresko::PictureDecoder decoder(kViewerPage);
            std::future<tresko::BoxedPicture> pictures[kViewerPage];
            for (int k = 0; k < kViewerPage; ++k) pictures[k] = decoder.inBox(files[k], QSize(tile, tile));
            for (int k = 0; k < kViewerPage; ++k) shownImages[k] = pictures[k].get().image;
        }
        const double seconds = secondsSince(start);
        decoded.clear();
        for (const QImage& image : shownImages) decoded << image.size();
        return seconds;
    };
    QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("tresko-bench-viewer-XXXXXX")));
    if (!scratch.isValid()) throw DbError(QStringLiteral("Cannot make a scratch folder in %1").arg(QDir::tempPath()));
    const QString errors = scratch.filePath(QStringLiteral("djpeg.err"));
    auto reference = [&] {
        const auto start = Clock::now();
        std::vector<pid_t> running;
        for (const QString& path : files)
            running.push_back(spawnProcess(djpegTool(), {QStringLiteral("-scale"), scale, QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path},
                                           QStringLiteral("/dev/null"), errors));
        bool succeeded = true;
        for (const pid_t pid : running) succeeded = waitForProcess(pid).succeeded() && succeeded;
        const double seconds = secondsSince(start);
        if (!succeeded) throw DbError(QStringLiteral("viewer: djpeg failed: %1").arg(readFile(errors).trimmed()));
        return seconds;
    };

    // Tresko must show each photo at its tile's size, and djpeg must decode at the scale
    // chosen for it, or the two sides are not doing the same page.
    tresko();
    for (int k = 0; k < kViewerPage; ++k) {
        const QSize shown = stored[k].scaled(tile, tile, Qt::KeepAspectRatio);
        if (decoded.value(k) != shown)
            throw DbError(QStringLiteral("viewer: Tresko decoded %1 at %2 x %3 instead of %4 x %5")
                              .arg(files[k]).arg(decoded.value(k).width()).arg(decoded.value(k).height()).arg(shown.width()).arg(shown.height()));
    }
    const QString check = scratch.filePath(QStringLiteral("check.ppm"));
    runProgram(djpegTool(), {QStringLiteral("-scale"), scale, QStringLiteral("-outfile"), check, files[0]}, errors);
    const QSize scaled = pnmSize(check);
    // libjpeg rounds a scaled side up.
    const QSize expected((stored[0].width() * eighths + 7) / 8, (stored[0].height() * eighths + 7) / 8);
    if (scaled != expected)
        throw DbError(QStringLiteral("viewer: djpeg -scale %1 gave %2 x %3 for a tile of %4").arg(scale).arg(scaled.width()).arg(scaled.height()).arg(tile));
    progress(QStringLiteral("viewer: %1 pictures of %2 x %3, %4 MB; tiles of %5 x %6; djpeg -scale %7 gives %8 x %9; median of %10")
                 .arg(files.size()).arg(stored[0].width()).arg(stored[0].height()).arg(bytes / 1e6, 0, 'f', 1)
                 .arg(decoded[0].width()).arg(decoded[0].height()).arg(scale).arg(scaled.width()).arg(scaled.height()).arg(repeats()));

    report("viewer", measure(QStringLiteral("viewer"), tresko, reference), 1.0);
}

// ---- mail -------------------------------------------------------------------------

constexpr int kMailPhotos = 20;

// Tresko: the e-mail window's Send preparing its attachments from the first 20 of those
// JPEGs, from the start until the text of the blocks is whole: each photo decoded at its
// mail size on the worker threads, then in order saved as a JPEG copy of factor 5, uuencoded
// a hundred lines per turn of the event loop, and the copy deleted.
// The reference: libvips in this process making 320-pixel-wide JPEGs of the same quality from
// the same files in memory, the files shared out over one thread per core, then uuencoding
// them into one text in the same order. A process per picture would time libvips' own start
// twenty times over, which Tresko, with its threads already running, does not pay.
void mailBench(const QString& pictures) {
    const QStringList files = addInputs(pictures).mid(0, kMailPhotos);
    QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("tresko-bench-mail-XXXXXX")));
    if (!scratch.isValid()) throw DbError(QStringLiteral("Cannot make a scratch folder in %1").arg(QDir::tempPath()));
    const QString media = scratch.filePath(QStringLiteral("Media"));
    if (!QDir().mkpath(media)) throw DbError(QStringLiteral("Cannot create %1").arg(media));
    qint64 bytes = 0;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("Cannot read %1").arg(path));
        bytes += file.readAll().size();  // from memory on both sides, not from the disk
    }

    QByteArray blocks;
    tresko::AttachmentPreparer preparer(media);
    auto tresko = [&] {
        QEventLoop loop;
        bool failed = false;
        const QMetaObject::Connection done = QObject::connect(&preparer, &tresko::AttachmentPreparer::finished, [&](const QByteArray& text) {
            blocks = text;
            loop.quit();
        });
        const QMetaObject::Connection stopped = QObject::connect(&preparer, &tresko::AttachmentPreparer::failed, [&] {
            failed = true;
            loop.quit();
        });
        const auto start = Clock::now();
        preparer.start(files);
        loop.exec();
        const double seconds = secondsSince(start);
        QObject::disconnect(done);
        QObject::disconnect(stopped);
        if (failed) throw DbError(QStringLiteral("mail: Tresko could not prepare the photos"));
        return seconds;
    };

    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(QFile::encodeName(file).toStdString());
    const int quality = tresko::jpegQualityForFactor(tresko::kMailPictureFactor);
    MailAttachments made;
    auto reference = [&] {
        const auto start = Clock::now();
        made = mailAttachments(paths, tresko::kMailPictureWidth, quality, cores());
        const double seconds = secondsSince(start);
        if (!made.error.empty()) throw DbError(QStringLiteral("mail: libvips failed: %1").arg(QString::fromStdString(made.error)));
        return seconds;
    };

    // Both sides must have made as many blocks of pictures of the same size, and Tresko must
    // have deleted its copies.
    tresko();
    reference();
    // Lower-case letters never stand in encoded lines: every "begin" opens a block.
    const qsizetype treskoBlocks = blocks.count("begin 664 ");
    const qsizetype referenceBlocks = QByteArray::fromStdString(made.text).count("begin 644 ");
    const QSize shrunk(made.width, made.height);
    const QSize expected = tresko::mailPictureSize(tresko::pictureSize(files[0])).value_or(QSize());
    if (treskoBlocks != kMailPhotos || referenceBlocks != kMailPhotos || shrunk != expected || !QDir(media).isEmpty())
        throw DbError(QStringLiteral("mail: Tresko made %1 blocks, the reference %2; libvips made %3 x %4 for %5 x %6")
                          .arg(treskoBlocks).arg(referenceBlocks).arg(shrunk.width()).arg(shrunk.height())
                          .arg(expected.width()).arg(expected.height()));
    progress(QStringLiteral("mail: %1 pictures of %2 x %3, %4 MB, shrunk to %5 x %6 at quality %7; the reference shares them out "
                            "over %8 threads; median of %9")
                 .arg(files.size()).arg(tresko::pictureSize(files[0]).width()).arg(tresko::pictureSize(files[0]).height())
                 .arg(bytes / 1e6, 0, 'f', 1).arg(expected.width()).arg(expected.height()).arg(quality).arg(cores()).arg(repeats()));

    report("mail", measure(QStringLiteral("mail"), tresko, reference), 1.0);
}

// ---- export -----------------------------------------------------------------------

constexpr int kExportOptimisation = 1;  // web uploading: 500 x 320 pixels, JPEG factor 10
constexpr int kExportSide = 500;        // the longer side of a landscape photo saved for it

// A hard link, so that thousands of photos cost no room; a copy where the folders lie apart.
void linkFile(const QString& from, const QString& to) {
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0 && !QFile::copy(from, to))
        throw DbError(QStringLiteral("Cannot link %1 to %2").arg(from, to));
}

// Tresko: the largest sub-album of the album (2,000 photos in the generated one) exported
// optimised for web uploading, as the Export Sub-Album dialog runs it: the album's rows and
// people read, then the export with the dialog's picture of each photo. Its photos are the
// 12-megapixel JPEGs of --pictures, linked under the photos' numbers into a program folder
// of the benchmark's own beside the album, with the album's thumbnails and the installed
// page template.
// The reference: vipsthumbnail saving the same photo files at the same size and quality
// (500 pixels on the longer side, quality 75) and cp copying the same thumbnails, each run
// by xargs as one job per core, every job given its share of the files in two halves.
void exportBench(const QString& albumFolder, const QString& pictures) {
    tresko::db::Connection album;
    album.open(QDir(albumFolder).filePath(QStringLiteral("Data/Photo_Album.db")), tresko::db::Connection::Mode::ReadOnly);
    const int albumId = album.scalar(QStringLiteral("SELECT AlbumID FROM SubAlbumPhotos GROUP BY AlbumID "
                                                    "ORDER BY count(*) DESC, AlbumID LIMIT 1")).toInt();
    const QString albumName = album.scalar(QStringLiteral("SELECT AlbumName FROM SubAlbums WHERE AlbumID = ?"), {albumId}).toString();
    const std::vector<tresko::WebAlbumPhoto> photos = tresko::readWebAlbumPhotos(album, albumId);
    if (photos.empty()) throw DbError(QStringLiteral("export: the album of %1 has no sub-album with photos").arg(albumFolder));

    QTemporaryDir scratch(QDir(albumFolder).filePath(QStringLiteral("bench-export-XXXXXX")));
    if (!scratch.isValid()) throw DbError(QStringLiteral("Cannot make a scratch folder in %1").arg(albumFolder));
    const QDir root(scratch.path());
    for (const char* sub : {"program/Photos", "program/Thumbnails", "program/Audio"}) root.mkpath(QLatin1String(sub));
    QString error;
    if (!tresko::copyFolderInto(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../export/template")),
                                root.filePath(QStringLiteral("program/export/template")), &error))
        throw DbError(QStringLiteral("export: ") + error);
    QStringList jpegs;
    for (const QString& input : addInputs(pictures))
        if (input.endsWith(QLatin1String(".jpg"))) jpegs << input;
    QStringList photoFiles;
    QStringList thumbnailFiles;
    qint64 bytes = 0;
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const QString name = photos[i].pictureId.mid(2) + QStringLiteral(".jpg");
        photoFiles << root.filePath(QStringLiteral("program/Photos/") + name);
        thumbnailFiles << root.filePath(QStringLiteral("program/Thumbnails/") + name);
        linkFile(jpegs[qsizetype(i) % jpegs.size()], photoFiles.back());
        linkFile(QDir(albumFolder).filePath(QStringLiteral("Thumbnails/") + name), thumbnailFiles.back());
    }
    // Both sides read the photos from memory, not from the disk as the first would.
    for (const QString& jpeg : jpegs) {
        QFile file(jpeg);
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
    }
    const QString lists[2] = {root.filePath(QStringLiteral("photos.list")), root.filePath(QStringLiteral("thumbnails.list"))};
    for (int k = 0; k < 2; ++k) {
        QFile list(lists[k]);
        if (!list.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("Cannot write %1").arg(lists[k]));
        for (const QString& file : k == 0 ? photoFiles : thumbnailFiles) list.write(QFile::encodeName(file) + '\0');
    }

    const tresko::ProgramFolder program(root.filePath(QStringLiteral("program")));
    const QString treskoOut = root.filePath(QStringLiteral("tresko"));
    // The picture the dialog shows of each photo as it is worked.
    const QSize previewBox(tresko::twipsToPixels(2655), tresko::twipsToPixels(2175));
    tresko::WebAlbumResult result;
    auto tresko = [&] {
        QDir(treskoOut).removeRecursively();
        QDir().mkpath(treskoOut);
        ::sync();  // writes of the other side must not be flushed while this one is timed
        const auto start = Clock::now();
        tresko::WebAlbumJob job;
        job.albumId = albumId;
        job.albumName = albumName;
        job.destination = treskoOut;
        job.optimisation = kExportOptimisation;
        job.previewBox = previewBox;
        job.photos = tresko::readWebAlbumPhotos(album, albumId);
        job.people = tresko::queries::peopleNames(album);
        result = tresko::exportWebAlbum(program, job, {});
        const double seconds = secondsSince(start);
        if (result.outcome != tresko::WebAlbumResult::Outcome::Exported) throw DbError(QStringLiteral("export: ") + result.message);
        return seconds;
    };
    const QString referenceOut = root.filePath(QStringLiteral("reference"));
    const QString errors = root.filePath(QStringLiteral("reference.err"));
    const QString jobs = QString::number(cores());
    const QString perJob = QString::number(std::max<qsizetype>(1, (photoFiles.size() + 2 * cores() - 1) / (2 * cores())));
    const QString script = QStringLiteral(
        "xargs -0 -P %1 -n %2 \"$0\" --size=%3 -o \"$1/data/%s.jpg[Q=%4]\" < \"$2\" && "
        "xargs -0 -P %1 -n %2 cp -t \"$1/thumbnails\" -- < \"$3\"")
                               .arg(jobs, perJob)
                               .arg(kExportSide)
                               .arg(tresko::jpegQualityForFactor(tresko::sizeLimitFor(kExportOptimisation)->jpegFactor));
    auto reference = [&] {
        QDir(referenceOut).removeRecursively();
        for (const char* sub : {"data", "thumbnails"}) QDir(referenceOut).mkpath(QLatin1String(sub));
        ::sync();
        const auto start = Clock::now();
        runProgram(QStringLiteral("sh"), {QStringLiteral("-c"), script, vipsthumbnailTool(), referenceOut, lists[0], lists[1]}, errors);
        return secondsSince(start);
    };

    // Both sides must write every photo at the same size, and every thumbnail.
    tresko();
    reference();
    const QString exported = QDir(result.folder).filePath(QStringLiteral("data"));
    const int count = int(photos.size());
    const int treskoPhotos = countFiles(exported, QStringLiteral("[0-9]*.jpg"));
    const int treskoThumbnails = countFiles(exported, QStringLiteral("t*.jpg"));
    const int referencePhotos = countFiles(QDir(referenceOut).filePath(QStringLiteral("data")), QStringLiteral("*.jpg"));
    const int referenceThumbnails = countFiles(QDir(referenceOut).filePath(QStringLiteral("thumbnails")), QStringLiteral("*.jpg"));
    if (treskoPhotos != count || treskoThumbnails != count || referencePhotos != count || referenceThumbnails != count)
        throw DbError(QStringLiteral("export: of %1 photos Tresko wrote %2 pictures and %3 thumbnails, the reference %4 and %5")
                          .arg(count).arg(treskoPhotos).arg(treskoThumbnails).arg(referencePhotos).arg(referenceThumbnails));
    const QSize treskoSize = tresko::pictureSize(QDir(exported).filePath(QStringLiteral("1.jpg")));
    const QSize referenceSize =
        tresko::pictureSize(QDir(referenceOut).filePath(QStringLiteral("data/") + photos[0].pictureId.mid(2) + QStringLiteral(".jpg")));
    if (treskoSize != referenceSize || std::max(treskoSize.width(), treskoSize.height()) != kExportSide)
        throw DbError(QStringLiteral("export: Tresko saved %1 x %2, vipsthumbnail %3 x %4")
                          .arg(treskoSize.width()).arg(treskoSize.height()).arg(referenceSize.width()).arg(referenceSize.height()));
    const QSize source = tresko::pictureSize(jpegs[0]);
    progress(QStringLiteral("export: sub-album %1 of %2 photos, %3 x %4 JPEGs (%5 MB for %6 distinct files) saved at %7 x %8 for web "
                            "uploading; the reference runs %9 jobs at once; median of %10")
                 .arg(albumId).arg(count).arg(source.width()).arg(source.height()).arg(bytes / 1e6, 0, 'f', 0).arg(jpegs.size())
                 .arg(treskoSize.width()).arg(treskoSize.height()).arg(cores()).arg(repeats()));
    report("export", measure(QStringLiteral("export"), tresko, reference), 1.0);
}

// ---- scan -------------------------------------------------------------------------

const QString kScanDevice = QStringLiteral("test:0");

// One colour scan of the whole bed at 300 dpi as the scan window makes it, from the start
// of its SANE session to the picture delivered on this thread; `size` gets the picture's size.
double scanOnce(QSize* size) {
    const auto start = Clock::now();
    tresko::scanner::Session session;
    tresko::scanner::Job job(session);
    tresko::scanner::Result result;
    QEventLoop loop;
    QObject::connect(&job, &tresko::scanner::Job::finished, [&](const tresko::scanner::Result& scanned) {
        result = scanned;
        loop.quit();
    });
    job.start(kScanDevice, {300, true, true});
    loop.exec();
    const double seconds = secondsSince(start);
    if (result.picture.isNull())
        throw DbError(QStringLiteral("scan: %1").arg(result.cancelled ? QStringLiteral("cancelled") : result.error));
    *size = result.picture.size();
    return seconds;
}

// Tresko: a letter-size page scanned in colour at 300 dpi from SANE's test backend (whose
// bed, 200 mm square in the project's configuration, cuts the page) into a picture, as the
// open scan window scans it. The reference: the same scan through the SANE C API in this
// process, read into memory. Both start SANE afresh for every scan (sane_init to sane_exit)
// and read the project's SANE configuration; the backend, once loaded, stays loaded in this
// process for both, as it does in the program.
void scanBench() {
    ::setenv("SANE_CONFIG_DIR", TRESKO_SANE_CONFIG, 1);
    QSize scanned;
    PlainScan plain;
    const auto plainScan = [&] {
        const auto start = Clock::now();
        plain = scanWithSane(kScanDevice.toUtf8().constData(), 300, 215.9, 279.4);
        const double seconds = secondsSince(start);
        if (!plain.error.empty()) throw DbError(QStringLiteral("scan: the SANE C API failed: %1").arg(QString::fromStdString(plain.error)));
        return seconds;
    };
    // A scan from the test backend takes about 10 ms, and where the scheduler puts its
    // threads moves one scan by as much again: a round is the mean of ten scans in a row,
    // and there are five times the rounds, to keep the median steady.
    constexpr int kScansPerRound = 10;
    const auto meanOfScans = [&](const std::function<double()>& scan) {
        double seconds = 0;
        for (int k = 0; k < kScansPerRound; ++k) seconds += scan();
        return seconds / kScansPerRound;
    };
    auto tresko = [&] { return meanOfScans([&] { return scanOnce(&scanned); }); };
    auto reference = [&] { return meanOfScans(plainScan); };

    // Both sides must have scanned the same area at the same resolution.
    tresko();
    reference();
    if (scanned != QSize(plain.width, plain.height) || scanned.isEmpty())
        throw DbError(QStringLiteral("scan: Tresko scanned %1 x %2, the SANE C API %3 x %4")
                          .arg(scanned.width()).arg(scanned.height()).arg(plain.width).arg(plain.height));
    const int rounds = 5 * repeats();
    progress(QStringLiteral("scan: %1 x %2 pixels in colour from %3; median of %4 rounds of %5 scans")
                 .arg(scanned.width()).arg(scanned.height()).arg(kScanDevice).arg(rounds).arg(kScansPerRound));

    report("scan", measure(QStringLiteral("scan"), tresko, reference, rounds), 1.2);
}

}  // namespace

int main(int argc, char** argv) {
    // The start child shows its window on no screen, as the tests do; so does the keys case,
    // the only one whose windows run in this process.
    const bool windows = std::any_of(argv + 1, argv + argc, [](const char* argument) { return std::strcmp(argument, "keys") == 0; });
    if (windows) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        windows ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList arguments = app->arguments().mid(1);
    if (arguments.value(0) == kImportChild && arguments.size() == 3) return importChild(arguments[1], arguments[2]);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    const QStringList known{QStringLiteral("open"), QStringLiteral("exit"), QStringLiteral("search"), QStringLiteral("add"),
                             QStringLiteral("add-album"), QStringLiteral("viewer"), QStringLiteral("subalbum"),
                             QStringLiteral("mail"), QStringLiteral("scan"), QStringLiteral("export"), QStringLiteral("keys")};
    const QString usage = QStringLiteral(
        "usage: tresko-bench [--album PROGRAM_FOLDER] [--small-album PROGRAM_FOLDER] [--add-album PROGRAM_FOLDER]... [--pictures FOLDER] "
        "[open|exit|search|add|add-album|viewer|subalbum|mail|scan|export|keys]...\n");
    QString album;
    QString smallAlbum;
    QStringList addAlbums;
    QString pictures;
    QStringList cases;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if ((argument == QLatin1String("--album") || argument == QLatin1String("--pictures")) && i + 1 < arguments.size()) {
            (argument == QLatin1String("--album") ? album : pictures) = QDir(arguments[++i]).absolutePath();
        } else if (argument == QLatin1String("--small-album") && i + 1 < arguments.size()) {
            smallAlbum = QDir(arguments[++i]).absolutePath();
        } else if (argument == QLatin1String("--add-album") && i + 1 < arguments.size()) {
            addAlbums << QDir(arguments[++i]).absolutePath();
        } else if (known.contains(argument)) {
            cases << argument;
        } else {
            std::fprintf(stderr, "%s", qPrintable(usage));
            return 2;
        }
    }
    if (cases.isEmpty()) cases = QStringList{QStringLiteral("open"), QStringLiteral("exit"), QStringLiteral("search"),
                                             QStringLiteral("add"), QStringLiteral("viewer"), QStringLiteral("subalbum"),
                                             QStringLiteral("export")};
    const bool needsAlbum = cases.contains(QStringLiteral("open")) || cases.contains(QStringLiteral("exit")) ||
                            cases.contains(QStringLiteral("search")) || cases.contains(QStringLiteral("subalbum")) ||
                            cases.contains(QStringLiteral("export")) || cases.contains(QStringLiteral("keys"));
    const bool needsPictures = cases.contains(QStringLiteral("add")) || cases.contains(QStringLiteral("add-album")) ||
                               cases.contains(QStringLiteral("viewer")) || cases.contains(QStringLiteral("mail")) ||
                               cases.contains(QStringLiteral("export"));
    if ((needsAlbum && album.isEmpty()) || (needsPictures && pictures.isEmpty()) ||
        (cases.contains(QStringLiteral("add-album")) && addAlbums.isEmpty()) ||
        (cases.contains(QStringLiteral("keys")) && smallAlbum.isEmpty())) {
        std::fprintf(stderr, "tresko-bench: open, exit, search, subalbum, export and keys need --album, add, viewer, mail and export need --pictures, "
                             "add-album needs --add-album, keys --small-album\n");
        return 2;
    }
    std::string vipsError;
    if (cases.contains(QStringLiteral("mail")) && !startVips(argv[0], &vipsError)) {
        std::fprintf(stderr, "tresko-bench: libvips did not start: %s\n", vipsError.c_str());
        return 1;
    }
    try {
        std::optional<Bench> bench;
        if (needsAlbum) bench.emplace(album);
        for (const QString& name : cases) {
            if (name == QLatin1String("open")) {
                bench->open();
            } else if (name == QLatin1String("scan")) {
                scanBench();
            } else if (name == QLatin1String("add") || name == QLatin1String("add-album")) {
                if (name == QLatin1String("add")) AddBench(pictures, {}).run();
                for (const QString& base : addAlbums) AddBench(pictures, base).run();
            } else {
                // Tresko's side of these runs in this process: its peak while the case runs.
                resetPeak();
                if (name == QLatin1String("exit")) bench->exit();
                else if (name == QLatin1String("search")) bench->search();
                else if (name == QLatin1String("subalbum")) bench->subalbum();
                else if (name == QLatin1String("mail")) mailBench(pictures);
                else if (name == QLatin1String("export")) exportBench(album, pictures);
                else if (name == QLatin1String("keys")) bench->keys(smallAlbum);
                else viewerBench(pictures);
                std::printf("bench %s-memory: peak=%.1f\n", qPrintable(name), peakMbNow());
                std::fflush(stdout);
            }
        }
    } catch (const DbError& error) {
        std::fprintf(stderr, "tresko-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
