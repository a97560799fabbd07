// tresko-bench PROGRAM_FOLDER [CASE...]
// Times Tresko's own work on a large album against the same work done by the sqlite3
// command-line tool on the same files in the same run, so that the ratio says how much
// the program's layers cost over plain SQLite, whatever the machine.
//   open  reading the six shared recordsets into memory, against the six SELECTs
//   exit  the exit's two compactions (album to backup and back), against two VACUUM INTO
// Each case prints one line: "bench CASE: tresko=S reference=S ratio=R goal<=G".
// Anything else on stdout starts with "# ".
#include <QCoreApplication>
#include <QDir>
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
#include <limits>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "shell/album_compaction.h"
#include "shell/album_data.h"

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

// Runs the sqlite3 tool with stdin from /dev/null, stdout into outputPath and stderr into
// errorPath. Spawned directly rather than through QProcess, whose event loop would be
// timed along with the tool.
void runTool(const QStringList& arguments, const QString& outputPath, const QString& errorPath) {
    std::vector<std::string> storage;
    storage.push_back(QFile::encodeName(sqlite3Tool()).toStdString());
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
        throw DbError(QStringLiteral("Cannot start %1: %2").arg(sqlite3Tool(), QString::fromLocal8Bit(std::strerror(rc))));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const QString complaint = readFile(errorPath).trimmed();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !complaint.isEmpty())
        throw DbError(QStringLiteral("%1 %2 failed: %3")
                          .arg(sqlite3Tool(), arguments.join(u' '), complaint.isEmpty() ? QStringLiteral("exit status %1").arg(status) : complaint));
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
    std::printf("bench %s: tresko=%.4f reference=%.4f ratio=%.2f goal<=%g\n", name, result.tresko,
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
        // The six SELECTs of the shared recordsets. The tool lacks NAMES, so names sort with
        // NOCASE, which gives the same order for these ASCII names.
        const QString selects = QStringLiteral(
            "SELECT * FROM Events ORDER BY EventName COLLATE NOCASE;"
            "SELECT * FROM PhotoAlbum ORDER BY PictureID;"
            "SELECT * FROM Places ORDER BY PlaceName COLLATE NOCASE;"
            "SELECT * FROM Appearances ORDER BY AppearancesNames COLLATE NOCASE;"
            "SELECT * FROM SubAlbums ORDER BY AlbumName COLLATE NOCASE;"
            "SELECT * FROM SubAlbumPhotos;");
        const QStringList arguments{QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-bail"), album_, selects};

        int rows = 0;
        auto tresko = [&] {
            tresko::AlbumData data;
            // As the program opens the album at start.
            data.AlbumDB.open(album_, tresko::db::Connection::Mode::ReadWrite);
            data.AlbumDB.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
            data.AlbumDB.execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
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
        const QString extension = QStringLiteral(TRESKO_NAMES_COLLATION);
        const QStringList loading{QStringLiteral("-init"), QStringLiteral("/dev/null"), QStringLiteral("-bail"),
                                  QStringLiteral("-cmd"), QStringLiteral(".load %1").arg(extension)};
        const QString check = scratch_.filePath(QStringLiteral("check.txt"));
        runTool(loading + QStringList{QStringLiteral(":memory:"), QStringLiteral("SELECT 'names' = 'NAMES' COLLATE NAMES;")},
                check, errors_);
        if (readFile(check).trimmed() != QLatin1String("1"))
            throw DbError(QStringLiteral("sqlite3 loaded %1 but its NAMES collation does not work").arg(extension));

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
            tresko::compactAlbum(data, backup);
            tresko::compactAlbum(backup, data);
            return secondsSince(start);
        };
        auto reference = [&] {
            QFile::remove(first);
            QFile::remove(second);
            const auto start = Clock::now();
            runTool(loading + QStringList{source, QStringLiteral("VACUUM INTO %1").arg(sqlText(first))}, QStringLiteral("/dev/null"), errors_);
            runTool(loading + QStringList{first, QStringLiteral("VACUUM INTO %1").arg(sqlText(second))}, QStringLiteral("/dev/null"), errors_);
            return secondsSince(start);
        };
        report("exit", measure(QStringLiteral("exit"), tresko, reference), 1.2);
    }

private:
    void copyAlbum(const QString& target) const {
        QFile::remove(target);
        if (!QFile::copy(album_, target)) throw DbError(QStringLiteral("Cannot copy %1 to %2").arg(album_, target));
    }

    QString folder_;
    QString album_;
    QTemporaryDir scratch_;
    QString errors_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tresko-bench PROGRAM_FOLDER [open|exit]...\n");
        return 2;
    }
    QStringList cases;
    for (int i = 2; i < argc; ++i) cases << QString::fromLocal8Bit(argv[i]);
    if (cases.isEmpty()) cases = {QStringLiteral("open"), QStringLiteral("exit")};
    for (const QString& name : cases) {
        if (name != QLatin1String("open") && name != QLatin1String("exit")) {
            std::fprintf(stderr, "tresko-bench: unknown case %s (open, exit)\n", qPrintable(name));
            return 2;
        }
    }
    try {
        Bench bench(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
        for (const QString& name : cases) {
            if (name == QLatin1String("open")) bench.open();
            else bench.exit();
        }
    } catch (const DbError& error) {
        std::fprintf(stderr, "tresko-bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
