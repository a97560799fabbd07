// tresko-bench [--album PROGRAM_FOLDER] [--pictures FOLDER] [CASE...]
// Times Tresko's own work against the same work done by common command-line tools on
// the same files in the same run, so that the ratio says how much the program's layers
// cost over the plain tools, whatever the machine.
//   open  reading the six shared recordsets of the album into memory, against the six
//         SELECTs in the sqlite3 tool
//   exit  the exit's backup (the album compacted into the backup, copied back), against
//         two VACUUM INTO
//   search  the search window's three kinds of search (a word of the description, a
//         person, a range of years): the statement read into rsSearch plus the first
//         page of 24 thumbnails decoded, against the same SELECT in the sqlite3 tool
//         plus reading the same 24 thumbnail files
//   add   adding the pictures of FOLDER (200 JPEGs, 20 PNGs) to a new album, against
//         vipsthumbnail making their thumbnails plus cp copying them; also the peak
//         memory of the process that adds them
//   viewer  a page of the viewer: four of those JPEGs decoded at the size their tiles
//         show, against djpeg decoding the same four files at the matching libjpeg scale
//   subalbum  the sub-album editor on a sub-album of 10,000 photos: its rows read into the
//         grid's photos, the 18 thumbnails in view decoded and every position written
//         again after a full reorder, against the same SELECT and 10,000 UPDATEs in one
//         run of the sqlite3 tool plus reading the same 18 thumbnail files
//   scan  a process scanning a letter-size page in colour at 300 dpi from SANE's test
//         backend, against a scanimage process writing the same scan as PNM
// open, exit, search and subalbum need --album, add and viewer need --pictures. Each case
// prints one line: "bench CASE: tresko=S reference=S ratio=R goal<=G" (search one per kind
// of search, "bench search-KIND: ..."; add a second one, "bench add-memory: peak=MB goal<=G").
// Anything else on stdout starts with "# ".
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
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "album/search_query.h"
#include "browsing/sub_album_grid.h"
#include "album/sub_album_rows.h"
#include "album/photo_import.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/imaging/background_decoding.h"
#include "platform/imaging/picture.h"
#include "platform/message_box.h"
#include "platform/scanner/scanner.h"
#include "platform/twips.h"
#include "album/album_compaction.h"
#include "album/album_data.h"
#include "album/album_queries.h"
#include "shell/app_context.h"

extern char** environ;

using tresko::db::DbError;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void progress(const QString& line) {
    std::printf("# %s\n", qPrintable(line));
    std::fflush(stdout);
}

int repeats() {
    const int n = qEnvironmentVariableIntValue("TRESKO_BENCH_REPEAT");
    return n > 0 ? n : 5;
}

QString sqlite3Tool() {
    const QString chosen = qEnvironmentVariable("TRESKO_BENCH_SQLITE3");
    return chosen.isEmpty() ? QStringLiteral(TRESKO_SQLITE3_CLI) : chosen;
}

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString sqlText(const QString& path) {
    return u'\'' + QString(path).replace(u'\'', QStringLiteral("''")) + u'\'';
}

struct Exit {
    int status = 0;
    rusage usage{};
    bool succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs a program with stdin from /dev/null, stdout into outputPath and stderr into
// errorPath, and waits for it. Spawned directly rather than through QProcess, whose
// event loop would be timed along with the program.
Exit spawnAndWait(const QString& program, const QStringList& arguments, const QString& outputPath,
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
    Exit exit;
    while (wait4(pid, &exit.status, 0, &exit.usage) < 0 && errno == EINTR) {
    }
    return exit;
}

// Runs the sqlite3 tool; anything on its stderr is a failure.
void runTool(const QStringList& arguments, const QString& outputPath, const QString& errorPath) {
    const Exit exit = spawnAndWait(sqlite3Tool(), arguments, outputPath, errorPath);
    const QString complaint = readFile(errorPath).trimmed();
    if (!exit.succeeded() || !complaint.isEmpty())
        throw DbError(QStringLiteral("%1 %2 failed: %3")
                          .arg(sqlite3Tool(), arguments.join(u' '), complaint.isEmpty() ? QStringLiteral("exit status %1").arg(exit.status) : complaint));
}

// Runs any other program; only its exit status tells failure.
void runProgram(const QString& program, const QStringList& arguments, const QString& errorPath) {
    const Exit exit = spawnAndWait(program, arguments, QStringLiteral("/dev/null"), errorPath);
    if (!exit.succeeded())
        throw DbError(QStringLiteral("%1 failed (status %2): %3").arg(program).arg(exit.status).arg(readFile(errorPath).trimmed()));
}

// The files read whole into memory, as a plain program would read them; the bytes read.
qint64 readWhole(const QStringList& files) {
    qint64 bytes = 0;
    for (const QString& path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
    }
    return bytes;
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

struct Result {
    double tresko = std::numeric_limits<double>::infinity();
    double reference = std::numeric_limits<double>::infinity();
};

// One warm-up of each side, then alternating rounds so that both meet the same machine
// state; the best round counts, being the least disturbed by everything else running.
Result measure(const QString& name, const std::function<double()>& tresko, const std::function<double()>& reference) {
    tresko();
    reference();
    Result best;
    for (int round = 1; round <= repeats(); ++round) {
        const double t = tresko();
        const double r = reference();
        progress(QStringLiteral("%1 round %2: tresko=%3 reference=%4").arg(name).arg(round).arg(t, 0, 'f', 4).arg(r, 0, 'f', 4));
        best.tresko = std::min(best.tresko, t);
        best.reference = std::min(best.reference, r);
    }
    return best;
}

void report(const char* name, const Result& result, double goal) {
    std::printf("bench %s: tresko=%.4f reference=%.4f ratio=%.2f goal<=%.1f\n", name, result.tresko,
                result.reference, result.tresko / result.reference, goal);
    std::fflush(stdout);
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
        errors_ = scratch_.filePath(QStringLiteral("sqlite3.err"));
    }

    void open() {
        // The six SELECTs of the shared recordsets, as the program runs them: they name the
        // NAMES collation, which the tool gets from the extension.
        namespace queries = tresko::queries;
        const QString selects = QStringList{queries::events(), queries::wholeAlbum(), queries::places(),
                                            queries::allPeople(), queries::subAlbums(),
                                            QStringLiteral("SELECT * FROM SubAlbumPhotos")}
                                    .join(u';') + u';';
        const QStringList arguments = withNamesCollation() + QStringList{album_, selects};

        int rows = 0;
        auto tresko = [&] {
            tresko::AlbumData data;
            openAsProgram(data, album_);
            const auto start = Clock::now();
            data.openSharedRecordsets();
            const double seconds = secondsSince(start);
            rows = 0;
            for (tresko::db::Recordset* recordset : data.recordsets()) rows += recordset->recordCount();
            return seconds;
        };
        auto reference = [&] {
            const auto start = Clock::now();
            runTool(arguments, QStringLiteral("/dev/null"), errors_);
            return secondsSince(start);
        };

        // Both sides must read the same rows, or the ratio means nothing.
        tresko();
        const QString listing = scratch_.filePath(QStringLiteral("open.txt"));
        runTool(arguments, listing, errors_);
        const int listed = int(readFile(listing).count(u'\n'));
        QFile::remove(listing);
        if (listed != rows) throw DbError(QStringLiteral("open: Tresko read %1 rows, sqlite3 %2").arg(rows).arg(listed));
        progress(QStringLiteral("open: %1 rows in six recordsets, best of %2").arg(rows).arg(repeats()));

        report("open", measure(QStringLiteral("open"), tresko, reference), 1.5);
    }

    void exit() {
        // Working copies, so that the generated album stays as it is.
        QDir scratch(scratch_.path());
        for (const char* sub : {"Data", "Backup", "reference"}) scratch.mkpath(QLatin1String(sub));
        const QString data = scratch.filePath(QStringLiteral("Data/Photo_Album.db"));
        const QString backup = scratch.filePath(QStringLiteral("Backup/Photo_Album.db"));
        const QString source = scratch.filePath(QStringLiteral("reference/Photo_Album.db"));
        const QString first = scratch.filePath(QStringLiteral("reference/first.db"));
        const QString second = scratch.filePath(QStringLiteral("reference/second.db"));
        copyAlbum(data);
        copyAlbum(source);
        progress(QStringLiteral("exit: album of %1 MB, best of %2").arg(QFileInfo(album_).size() / 1e6, 0, 'f', 1).arg(repeats()));

        auto tresko = [&] {
            const auto start = Clock::now();
            tresko::compactAlbumAndBack(data, backup, {});
            return secondsSince(start);
        };
        auto reference = [&] {
            QFile::remove(first);
            QFile::remove(second);
            const auto start = Clock::now();
            runTool({QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-bail"), source,
                     QStringLiteral("VACUUM INTO %1").arg(sqlText(first))}, QStringLiteral("/dev/null"), errors_);
            runTool({QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-bail"), first,
                     QStringLiteral("VACUUM INTO %1").arg(sqlText(second))}, QStringLiteral("/dev/null"), errors_);
            return secondsSince(start);
        };
        report("exit", measure(QStringLiteral("exit"), tresko, reference), 1.2);
    }

    // One line per kind of search, each a search the search window could be asked for on
    // this album: a word found in about 7% of the descriptions, a person in about 1.2% of
    // the photos, a decade holding about 15% of them. All sorted by year, as by default.
    void search() {
        tresko::setMessageAnswerer([](const tresko::Message& message) {
            std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
            return message.buttons == tresko::MessageButtons::Ok ? tresko::MessageAnswer::Ok : tresko::MessageAnswer::No;
        });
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

        // The tool has no contains(): LIKE matches ASCII without regard to case as well.
        searchKind(context, "search-description", description, QStringLiteral("(Description LIKE '%harbour%')"));
        searchKind(context, "search-person", person, QStringLiteral("(NamesInPhoto LIKE '%017%')"));
        searchKind(context, "search-years", years, QStringLiteral("(Year >= 1990) AND (Year <= 1999)"));
        context.state.rsSearch.close();
    }

    // The sub-album editor at its heaviest: the user chooses a sub-album of 10,000 photos,
    // drags them into a new order and closes the editor.
    // Tresko: the album's rows opened in rsSubAlbumPhotos and read into the grid's photos,
    // the thumbnails of the rows in view decoded at the size of a cell, then every position
    // written again in one transaction. Each round writes the reverse of the order it read,
    // so the rows alternate between two orders and every write changes all of them.
    // The reference: one run of the sqlite3 tool printing the same rows to /dev/null, then
    // running the editor's UPDATE once per photo with literal values in one transaction,
    // on a copy of its own in the same state; plus the same 18 thumbnail files read whole,
    // as in the search case. The tool's connection gets the program's synchronous setting,
    // so that both sides sync alike (the copies keep the album's WAL journal), and leaves
    // the WAL as it is on closing: the program's connection stays open, so its commits
    // reach the album file only at SQLite's automatic checkpoints, and the tool's must too.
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
        tresko::db::Recordset& rows = data.rsSubAlbumPhotos;
        QStringList read;   // the photos as the last round read them
        QStringList shown;  // the thumbnail files it decoded
        int decoded = 0;
        auto tresko = [&] {
            const auto start = Clock::now();
            rows.close();
            rows.open(sql);
            const std::vector<tresko::SubAlbumPhoto> photos = tresko::readSubAlbumPhotos(rows);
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
            tresko::writeSubAlbumOrder(data.AlbumDB, albumId, order);
            const double seconds = secondsSince(start);
            read = QStringList(order.rbegin(), order.rend());
            shown = pictureFiles;
            decoded = pictures;
            return seconds;
        };

        // Both written before timing: [0] reads the stored order and writes its reverse,
        // [1] reads the reverse and writes the stored order back.
        const QString scripts[2] = {updateScript(QStringLiteral("subalbum/reverse.sql"), sql, albumId, reversed),
                                    updateScript(QStringLiteral("subalbum/restore.sql"), sql, albumId, stored)};
        const QDir thumbnails(QDir(folder_).filePath(QStringLiteral("Thumbnails")));
        QStringList files[2];
        for (int k = 0; k < inView; ++k) {
            files[0] << thumbnails.filePath(stored[k].mid(2) + QStringLiteral(".jpg"));
            files[1] << thumbnails.filePath(reversed[k].mid(2) + QStringLiteral(".jpg"));
        }
        int referenceRounds = 0;
        auto reference = [&] {
            const int turn = referenceRounds++ % 2;
            const QStringList arguments{QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-bail"), referenceCopy,
                                        QStringLiteral(".read '%1'").arg(scripts[turn])};
            const auto start = Clock::now();
            runTool(arguments, QStringLiteral("/dev/null"), errors_);
            const qint64 bytes = readWhole(files[turn]);
            const double seconds = secondsSince(start);
            if (bytes == 0) throw DbError(QStringLiteral("subalbum: the reference read no thumbnail bytes"));
            return seconds;
        };

        // Both sides must read the same photos in the same order and show the same files,
        // and after one round each both copies must hold the same new order.
        tresko();
        if (read != stored)
            throw DbError(QStringLiteral("subalbum: Tresko read %1 photos, sqlite3 %2, or not in the same order").arg(read.size()).arg(stored.size()));
        if (decoded != inView) throw DbError(QStringLiteral("subalbum: Tresko decoded %1 of %2 thumbnails").arg(decoded).arg(inView));
        if (canonicalPaths(shown) != canonicalPaths(files[0]))
            throw DbError(QStringLiteral("subalbum: Tresko showed other thumbnail files than %1...").arg(files[0].value(0)));
        reference();
        const QString orderNow = QStringLiteral("SELECT PhotoID FROM SubAlbumPhotos WHERE AlbumID = %1 ORDER BY \"Index\"").arg(albumId);
        if (listRows(copy, orderNow) != reversed || listRows(referenceCopy, orderNow) != reversed)
            throw DbError(QStringLiteral("subalbum: after one round the two copies do not both hold the reversed order"));

        const int photos = recordsIn();
        progress(QStringLiteral("subalbum: album of %1 photos, sub-album of %2 photos%3, %4 thumbnails in view, best of %5")
                     .arg(photos)
                     .arg(stored.size())
                     .arg(photos < kSubAlbumPhotos ? QStringLiteral(" (all of them: the album holds fewer than %1)").arg(kSubAlbumPhotos) : QString())
                     .arg(inView)
                     .arg(repeats()));
        report("subalbum", measure(QStringLiteral("subalbum"), tresko, reference), 2.0);
        rows.close();
    }

private:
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

    // A script for the sqlite3 tool: the editor's SELECT, then its UPDATE once per photo
    // giving the photos the positions of this order, in one transaction. Returns its path.
    QString updateScript(const QString& name, const QString& select, int albumId, const QStringList& order) const {
        QString text = QStringLiteral(".dbconfig no_ckpt_on_close on\nPRAGMA synchronous=NORMAL;\n") + select + QStringLiteral(";\nBEGIN IMMEDIATE;\n");
        for (int index = 0; index < order.size(); ++index)
            text += QStringLiteral("UPDATE SubAlbumPhotos SET \"Index\" = %1 WHERE AlbumID = %2 AND PhotoID = %3;\n")
                        .arg(index)
                        .arg(albumId)
                        .arg(sqlText(order[index]));
        text += QStringLiteral("COMMIT;\n");
        const QString path = scratch_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
            throw DbError(QStringLiteral("Cannot write %1").arg(path));
        return path;
    }

    // Tresko: the search window's statement opened in rsSearch, then its first page of
    // thumbnails decoded at the size the page shows them (no widgets).
    // The reference: one run of the sqlite3 tool printing the same rows to /dev/null, then
    // the same 24 thumbnail files read whole into memory by this process (no decoding: the
    // tool side reads the bytes, the rest is what Tresko adds). Reading them here rather
    // than through cat keeps a second process start out of the reference's time. Tresko's
    // album is already open, as it is whenever the user searches; the tool's time includes
    // its own start and opening of the file, about 10 ms here.
    void searchKind(tresko::AppContext& context, const char* name, const tresko::SearchCriteria& criteria,
                    const QString& referenceWhere) {
        const tresko::SearchStatement statement = tresko::buildSearchStatement(criteria);
        const QString referenceSql = QStringLiteral("SELECT * FROM PhotoAlbum WHERE %1 ORDER BY +Year, PictureID;").arg(referenceWhere);
        const QStringList arguments{QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-bail"), album_, referenceSql};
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
        QStringList files;
        auto reference = [&] {
            const auto start = Clock::now();
            runTool(arguments, QStringLiteral("/dev/null"), errors_);
            const qint64 bytes = readWhole(files);
            const double seconds = secondsSince(start);
            if (bytes == 0) throw DbError(QStringLiteral("%1: the reference read no thumbnail bytes").arg(QLatin1String(name)));
            return seconds;
        };

        // Both sides must find the same photos in the same order, and show the same files.
        tresko();
        if (decoded != shown.size())
            throw DbError(QStringLiteral("%1: Tresko decoded %2 of %3 thumbnails").arg(QLatin1String(name)).arg(decoded).arg(shown.size()));
        QStringList found;
        for (int index = 0; index < results.recordCount(); ++index) found << results.valueAt(index, QStringLiteral("PictureID")).toString();
        const QStringList listed = listRows(album_, QString(referenceSql).replace(QStringLiteral("SELECT *"), QStringLiteral("SELECT PictureID")));
        if (listed != found)
            throw DbError(QStringLiteral("%1: Tresko found %2 photos, sqlite3 %3, or not the same ones")
                              .arg(QLatin1String(name)).arg(found.size()).arg(listed.size()));
        const QDir thumbnails(QDir(folder_).filePath(QStringLiteral("Thumbnails")));
        for (int index = 0; index < std::min<int>(kSearchPage, int(listed.size())); ++index)
            files << thumbnails.filePath(listed[index].mid(2) + QStringLiteral(".jpg"));
        if (canonicalPaths(shown) != canonicalPaths(files))
            throw DbError(QStringLiteral("%1: Tresko showed other thumbnail files than %2...").arg(QLatin1String(name), files.value(0)));
        progress(QStringLiteral("%1: %2 of %3 photos found, first page of %4 thumbnails, best of %5")
                     .arg(QLatin1String(name)).arg(found.size()).arg(recordsIn()).arg(shown.size()).arg(repeats()));

        report(name, measure(QString::fromLatin1(name), tresko, reference), 2.0);
    }

    // The tool's first arguments with the NAMES collation loaded, once checked to work.
    QStringList withNamesCollation() const {
        const QString extension = QStringLiteral(TRESKO_NAMES_COLLATION);
        const QStringList loading{QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-bail"),
                                  QStringLiteral("-cmd"), QStringLiteral(".load %1").arg(extension)};
        const QString check = scratch_.filePath(QStringLiteral("check.txt"));
        runTool(loading + QStringList{QStringLiteral(":memory:"), QStringLiteral("SELECT 'names' = 'NAMES' COLLATE NAMES;")},
                check, errors_);
        if (readFile(check).trimmed() != QLatin1String("1"))
            throw DbError(QStringLiteral("sqlite3 loaded %1 but its NAMES collation does not work").arg(extension));
        return loading;
    }

    // The lines the sqlite3 tool prints for a statement on a database.
    QStringList listRows(const QString& database, const QString& sql) const {
        const QString listing = scratch_.filePath(QStringLiteral("listing.txt"));
        runTool({QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-bail"), database, sql}, listing, errors_);
        const QStringList listed = readFile(listing).split(u'\n', Qt::SkipEmptyParts);
        QFile::remove(listing);
        return listed;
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
// A side taking longer than this is timed once; a quicker one gets the best of three.
constexpr double kLongRound = 5.0;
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

// The child's peak resident set in kB, from /proc: the same figure wait4 reports.
long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The child process: starts the album of PROGRAM_FOLDER as the program does and adds
// the pictures, then prints "SECONDS ADDED PEAK_KB". Only importPhotos is timed.
int importChild(const QString& programFolder, const QString& pictures) {
    tresko::setMessageAnswerer([](const tresko::Message& message) {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
        return message.buttons == tresko::MessageButtons::Ok ? tresko::MessageAnswer::Ok : tresko::MessageAnswer::No;
    });
    try {
        const QStringList sources = addInputs(pictures);
        tresko::AppContext context(programFolder);
        if (!context.store.start(tresko::askWith(nullptr))) return 1;
        context.data.openSharedRecordsets();

        tresko::ImportCallbacks callbacks;
        callbacks.failed = [](const QString& source, const QString& reason) {
            std::fprintf(stderr, "not added: %s: %s\n", qPrintable(source), qPrintable(reason));
        };
        callbacks.stopped = [](const QString& message) { std::fprintf(stderr, "stopped: %s\n", qPrintable(message)); };
        const auto start = Clock::now();
        const int added = tresko::importPhotos(context.data, context.paths, sources, tresko::ImportOptions{}, callbacks);
        const double seconds = secondsSince(start);
        std::printf("%.6f %d %ld\n", seconds, added, peakResidentKb());
        return 0;
    } catch (const DbError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

class AddBench {
public:
    explicit AddBench(const QString& pictures)
        : pictures_(pictures), inputs_(addInputs(pictures)), scratch_(QDir::temp().filePath(QStringLiteral("tresko-bench-add-XXXXXX"))) {
        if (!scratch_.isValid()) throw DbError(QStringLiteral("Cannot make a scratch folder in %1").arg(QDir::tempPath()));
    }

    void run() {
        warmCache();
        double tresko = std::numeric_limits<double>::infinity();
        double reference = std::numeric_limits<double>::infinity();
        double peakMb = 0;
        for (int round = 1; round <= 3; ++round) {
            const Tresko t = treskoRound();
            const double r = referenceRound();
            progress(QStringLiteral("add round %1: tresko=%2 reference=%3 (vipsthumbnail %4, cp %5) tresko peak=%6 MB")
                         .arg(round)
                         .arg(t.seconds, 0, 'f', 3)
                         .arg(r, 0, 'f', 3)
                         .arg(lastThumbnails_, 0, 'f', 3)
                         .arg(lastCopies_, 0, 'f', 3)
                         .arg(t.peakMb, 0, 'f', 1));
            tresko = std::min(tresko, t.seconds);
            reference = std::min(reference, r);
            peakMb = std::max(peakMb, t.peakMb);
            if (round == 1 && t.seconds > kLongRound && r > kLongRound) break;
        }
        report("add", Result{tresko, reference}, 1.0);
        std::printf("bench add-memory: peak=%.1f goal<=%g\n", peakMb, 300.0);
        std::fflush(stdout);
    }

private:
    struct Tresko {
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
        progress(QStringLiteral("add: %1 pictures (%2 JPEGs, %3 PNGs), %4 MB; a side over %5 s is timed once")
                     .arg(inputs_.size()).arg(kAddJpegs).arg(kAddPngs).arg(bytes / 1e6, 0, 'f', 0).arg(kLongRound));
    }

    // Writes from the previous side must not be flushed while this one is timed.
    static void settle() { ::sync(); }

    Tresko treskoRound() {
        QTemporaryDir folder(QDir(scratch_.path()).filePath(QStringLiteral("program-XXXXXX")));
        if (!folder.isValid()) throw DbError(QStringLiteral("Cannot make a program folder in %1").arg(scratch_.path()));
        QDir root(folder.path());
        for (const char* sub : {"Data", "Backup", "Photos", "Thumbnails"}) root.mkpath(QLatin1String(sub));
        const QString errors = scratch_.filePath(QStringLiteral("tresko.err"));
        runProgram(QStringLiteral(TRESKO_CREATE_DATABASES),
                   {folder.path(), QStringLiteral(TRESKO_ALBUM_SQL), QStringLiteral(TRESKO_HELP_SQL)}, errors);
        settle();

        const QString output = scratch_.filePath(QStringLiteral("tresko.out"));
        const Exit exit = spawnAndWait(QCoreApplication::applicationFilePath(), {kImportChild, folder.path(), pictures_},
                                       output, errors);
        const QStringList fields = readFile(output).trimmed().split(u' ');
        if (!exit.succeeded() || fields.size() != 3)
            throw DbError(QStringLiteral("add: the importing process failed (status %1): %2").arg(exit.status).arg(readFile(errors).trimmed()));
        const int added = fields[1].toInt();
        const int photos = countFiles(root.filePath(QStringLiteral("Photos")), QStringLiteral("*.jpg"));
        const int thumbnails = countFiles(root.filePath(QStringLiteral("Thumbnails")), QStringLiteral("*.jpg"));
        if (added != inputs_.size() || photos != inputs_.size() || thumbnails != inputs_.size())
            throw DbError(QStringLiteral("add: Tresko added %1 of %2 pictures (%3 photos, %4 thumbnails): %5")
                              .arg(added).arg(inputs_.size()).arg(photos).arg(thumbnails).arg(readFile(errors).trimmed()));
        // The child's own VmHWM. Its ru_maxrss from wait4 would do only when no bigger
        // parent is around: the spawn shares the parent's memory until the exec, and the
        // kernel carries that peak over into the child's.
        const long vmhwm = fields[2].toLong();
        const long peakKb = vmhwm > 0 ? vmhwm : exit.usage.ru_maxrss;
        return Tresko{fields[0].toDouble(), peakKb / 1024.0};
    }

    double referenceRound() {
        QTemporaryDir thumbnails(QDir(scratch_.path()).filePath(QStringLiteral("thumbnails-XXXXXX")));
        QTemporaryDir copies(QDir(scratch_.path()).filePath(QStringLiteral("copies-XXXXXX")));
        if (!thumbnails.isValid() || !copies.isValid()) throw DbError(QStringLiteral("Cannot make folders in %1").arg(scratch_.path()));
        const QString errors = scratch_.filePath(QStringLiteral("reference.err"));
        const QStringList thumbnailArguments =
            QStringList{QStringLiteral("--size=73"), QStringLiteral("-o"), thumbnails.filePath(QStringLiteral("%s.jpg"))} + inputs_;
        const QStringList copyArguments = QStringList{QStringLiteral("--")} + inputs_ + QStringList{copies.path() + u'/'};
        settle();

        const auto start = Clock::now();
        runProgram(vipsthumbnailTool(), thumbnailArguments, errors);
        const auto copying = Clock::now();
        runProgram(QStringLiteral("cp"), copyArguments, errors);
        const double seconds = secondsSince(start);
        lastThumbnails_ = std::chrono::duration<double>(copying - start).count();
        lastCopies_ = secondsSince(copying);

        const int made = countFiles(thumbnails.path(), QStringLiteral("*.jpg"));
        const int copied = countFiles(copies.path(), QStringLiteral("*"));
        if (made != inputs_.size() || copied != inputs_.size())
            throw DbError(QStringLiteral("add: vipsthumbnail made %1 and cp copied %2 of %3 pictures").arg(made).arg(copied).arg(inputs_.size()));
        return seconds;
    }

    QString pictures_;
    QStringList inputs_;
    QTemporaryDir scratch_;
    double lastThumbnails_ = 0;
    double lastCopies_ = 0;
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
        if (!line.startsWith('#')) header += line + ' ';  // scanimage writes a comment line
    const QList<QByteArray> fields = header.simplified().split(' ');
    if (fields.size() < 3 || (fields[0] != "P6" && fields[0] != "P5")) return {};
    return QSize(fields[1].toInt(), fields[2].toInt());
}

// Tresko: one page of the viewer as it fills its four tiles, each photo's size read
// from its header, scaled into the tile keeping its proportions, and the photo decoded
// at that size, the four side by side as the viewer decodes them (turning the images
// into pixmaps needs a screen and is left out).
// The reference: djpeg run once per file, one after the other, writing to /dev/null.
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
        for (const QString& path : files)
            runProgram(djpegTool(), {QStringLiteral("-scale"), scale, QStringLiteral("-outfile"), QStringLiteral("/dev/null"), path}, errors);
        return secondsSince(start);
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
    progress(QStringLiteral("viewer: %1 pictures of %2 x %3, %4 MB; tiles of %5 x %6; djpeg -scale %7 gives %8 x %9; best of %10")
                 .arg(files.size()).arg(stored[0].width()).arg(stored[0].height()).arg(bytes / 1e6, 0, 'f', 1)
                 .arg(decoded[0].width()).arg(decoded[0].height()).arg(scale).arg(scaled.width()).arg(scaled.height()).arg(repeats()));

    report("viewer", measure(QStringLiteral("viewer"), tresko, reference), 2.0);
}

// ---- scan -------------------------------------------------------------------------

const QString kScanChild = QStringLiteral("--scan-child");
const QString kScanDevice = QStringLiteral("test:0");

// The child process: one colour scan of the whole bed at 300 dpi through a scan job, as the
// scan window starts it; prints "WIDTH HEIGHT" of the picture.
int scanChild() {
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
    if (result.picture.isNull()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.cancelled ? QStringLiteral("cancelled") : result.error));
        return 1;
    }
    std::printf("%d %d\n", result.picture.width(), result.picture.height());
    return 0;
}

// Tresko: a process that scans a letter-size page in colour at 300 dpi from SANE's test
// backend (whose bed, 200 mm square in the project's configuration, cuts the page).
// The reference: scanimage asked for the same page, writing it as PNM. Both read the
// project's SANE configuration.
void scanBench() {
    ::setenv("SANE_CONFIG_DIR", TRESKO_SANE_CONFIG, 1);
    QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("tresko-bench-scan-XXXXXX")));
    if (!scratch.isValid()) throw DbError(QStringLiteral("Cannot make a scratch folder in %1").arg(QDir::tempPath()));
    const QString sizeFile = scratch.filePath(QStringLiteral("size.txt"));
    const QString pnm = scratch.filePath(QStringLiteral("scan.pnm"));
    const QString errors = scratch.filePath(QStringLiteral("errors.txt"));
    auto timed = [&](const QString& program, const QStringList& arguments, const QString& output) {
        const auto start = Clock::now();
        const Exit exit = spawnAndWait(program, arguments, output, errors);
        const double seconds = secondsSince(start);
        if (!exit.succeeded())
            throw DbError(QStringLiteral("%1 failed (status %2): %3").arg(program).arg(exit.status).arg(readFile(errors).trimmed()));
        return seconds;
    };
    auto tresko = [&] { return timed(QCoreApplication::applicationFilePath(), {kScanChild}, sizeFile); };
    auto reference = [&] {
        return timed(QStringLiteral("scanimage"),
                     {QStringLiteral("-d"), kScanDevice, QStringLiteral("--mode"), QStringLiteral("Color"),
                      QStringLiteral("--resolution"), QStringLiteral("300"), QStringLiteral("-x"), QStringLiteral("215.9"),
                      QStringLiteral("-y"), QStringLiteral("279.4"), QStringLiteral("--format=pnm")},
                     pnm);
    };

    // Both sides must have scanned the same area at the same resolution.
    tresko();
    reference();
    const QList<QByteArray> fields = readFile(sizeFile).toUtf8().simplified().split(' ');
    const QSize scanned(fields.value(0).toInt(), fields.value(1).toInt());
    const QSize written = pnmSize(pnm);
    if (scanned != written || scanned.isEmpty())
        throw DbError(QStringLiteral("scan: Tresko scanned %1 x %2, scanimage %3 x %4")
                          .arg(scanned.width()).arg(scanned.height()).arg(written.width()).arg(written.height()));
    progress(QStringLiteral("scan: %1 x %2 pixels in colour from %3; best of %4")
                 .arg(scanned.width()).arg(scanned.height()).arg(kScanDevice).arg(repeats()));

    report("scan", measure(QStringLiteral("scan"), tresko, reference), 1.2);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == kImportChild && arguments.size() == 3) return importChild(arguments[1], arguments[2]);
    if (arguments.value(0) == kScanChild) return scanChild();

    const QStringList known{QStringLiteral("open"), QStringLiteral("exit"), QStringLiteral("search"), QStringLiteral("add"),
                             QStringLiteral("viewer"), QStringLiteral("subalbum"), QStringLiteral("scan")};
    QString album;
    QString pictures;
    QStringList cases;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if ((argument == QLatin1String("--album") || argument == QLatin1String("--pictures")) && i + 1 < arguments.size()) {
            (argument == QLatin1String("--album") ? album : pictures) = QDir(arguments[++i]).absolutePath();
        } else if (known.contains(argument)) {
            cases << argument;
        } else {
            std::fprintf(stderr, "usage: tresko-bench [--album PROGRAM_FOLDER] [--pictures FOLDER] [open|exit|search|add|viewer|subalbum|scan]...\n");
            return 2;
        }
    }
    if (cases.isEmpty()) cases = known;
    const bool needsAlbum = cases.contains(QStringLiteral("open")) || cases.contains(QStringLiteral("exit")) ||
                            cases.contains(QStringLiteral("search")) || cases.contains(QStringLiteral("subalbum"));
    const bool needsPictures = cases.contains(QStringLiteral("add")) || cases.contains(QStringLiteral("viewer"));
    if ((needsAlbum && album.isEmpty()) || (needsPictures && pictures.isEmpty())) {
        std::fprintf(stderr, "tresko-bench: open, exit, search and subalbum need --album, add and viewer need --pictures\n");
        return 2;
    }
    try {
        std::optional<Bench> bench;
        if (needsAlbum) bench.emplace(album);
        for (const QString& name : cases) {
            if (name == QLatin1String("open")) bench->open();
            else if (name == QLatin1String("exit")) bench->exit();
            else if (name == QLatin1String("search")) bench->search();
            else if (name == QLatin1String("subalbum")) bench->subalbum();
            else if (name == QLatin1String("add")) AddBench(pictures).run();
            else if (name == QLatin1String("scan")) scanBench();
            else viewerBench(pictures);
        }
    } catch (const DbError& error) {
        std::fprintf(stderr, "tresko-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
