// tresko-bench-generate PROGRAM_FOLDER [PHOTOS]
// Fills a program folder with a large album for the benchmarks: PHOTOS photos (99,999,
// the most an album can number, by default) with their picture and thumbnail files,
// 200 people, 50 events, 100 places and 40 sub-albums. The same seed always gives the
// same album, so timings from different days compare. A folder that already holds an
// album of the requested size is left alone, only brought up to today's schema if an
// earlier build made it: repeated benchmark runs start at once.
#include "bench_random.h"
#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/imaging/picture.h"
#include "album/album_migration.h"

using tresko::db::Connection;
using tresko::db::DbError;
using tresko::db::Statement;

namespace {

// Five-digit numbers name each picture and file, and 99999 is the largest they can hold; main
// refuses any count above it.
constexpr int kDefaultPhotos = 99999;
constexpr int kPeople = 200;
// The first kFamily people are the family, whose relation is 0; every later person points at one
// of them.
constexpr int kFamily = 30;
constexpr int kEvents = 50;
constexpr int kPlaces = 100;
constexpr int kSubAlbums = 40;
// This is the size of a full sub-album. A sub-album is also never larger than the photo count, so
// a small album still yields valid sub-albums.
constexpr int kMaxAlbumPhotos = 2000;
// Marks a folder as made by this tool, so that only such a folder is ever wiped.
const QString kMarker = QStringLiteral(".tresko-bench-album");
// Each photo's picture; its thumbnail is the one the program makes of it.
const QSize kPicture(160, 120);

using Random = BenchRandom;

// Descriptions draw their words from this list, with each word equally likely.
const QStringList kWords = QString::fromLatin1(
    "the a and of with at on in by from after before during our my their old new little big "
    "happy sunny rainy cold warm early late summer winter spring autumn morning evening night "
    "family friends children grandma grandpa mother father sister brother cousin uncle aunt baby "
    "dog cat horse boat car train bicycle garden house beach lake river mountain forest park "
    "church school street market harbour bridge castle village city farm field snow sand "
    "birthday wedding party dinner lunch picnic holiday trip visit walk swim game concert "
    "cake candles presents flowers tree lights music dance smile laugh photo portrait group "
    "first last best together again finally everyone nobody waiting sitting standing playing "
    "looking laughing eating singing posing arriving leaving remembering celebrating").split(u' ');

// First and last names are picked independently, so the same pair can repeat. uniqueName then
// keeps the screen names apart.
const QStringList kFirstNames = QString::fromLatin1(
    "Anna Ben Clara David Emma Frank Grace Henry Irene Jack Karen Leo Maria Nick Olga Paul "
    "Rose Sam Tina Victor Wendy Xavier Yvonne Zack Alice Bruno Carla Dennis Eva Felix Greta "
    "Hugo Ida Jonas Klara Lukas Mila Noah Petra Rita").split(u' ');

const QStringList kLastNames = QString::fromLatin1(
    "Novak Horvat Kovacic Babic Maric Juric Vukovic Knezevic Markovic Petrovic Tomic Kovac "
    "Bozic Pavlovic Blazevic Grgic Savic Peric Radic Matic Lovric Popovic Jukic Barisic "
    "Smith Miller Brown Wilson Taylor Clarke").split(u' ');

const QStringList kEventKinds = QString::fromLatin1(
    "Christmas|Easter|Birthday|Wedding|Graduation|Summer Holiday|Ski Trip|Reunion|Picnic|"
    "Concert|New Year|Baptism|Anniversary|Camping|Road Trip").split(u'|');

// The first 50 place ids take these town names bare. Ids 51 to 100 take the same towns again, each
// with a kind added.
const QStringList kPlaceNames = QString::fromLatin1(
    "Zagreb|Split|Rijeka|Osijek|Zadar|Pula|Dubrovnik|Sibenik|Varazdin|Karlovac|Vienna|Graz|"
    "Ljubljana|Maribor|Trieste|Venice|Rome|Florence|Milan|Munich|Berlin|Hamburg|Paris|Lyon|"
    "Nice|London|Dublin|Prague|Budapest|Krakow|Warsaw|Athens|Lisbon|Madrid|Seville|Oslo|"
    "Stockholm|Copenhagen|Amsterdam|Brussels|Zurich|Geneva|Salzburg|Innsbruck|Bled|Hvar|"
    "Brac|Krk|Cres|Korcula").split(u'|');

const QStringList kPlaceKinds = QString::fromLatin1("Old Town|Harbour|Beach|Park|Airport|Hills").split(u'|');

const QStringList kAlbumThemes = QString::fromLatin1(
    "Best of|Family|Holidays|Portraits|Friends|Travels|Celebrations|Grandparents|Children|"
    "Summers|Winters|Pets").split(u'|');

// Gives the album's picture id, for example 42 gives "HD00042". SubAlbumPhotos refers to photos by
// this same id.
QString pictureId(int number) {
    return QStringLiteral("HD%1").arg(number, 5, 10, QLatin1Char('0'));
}

// Gives the file name without ".jpg", for example 42 gives "00042".
QString fileStem(int number) {
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

// Draws a word count between minWords and maxWords inclusive, then draws that many words. The
// first word is capitalised and a full stop ends the text, for example "Sunny beach with dog."
QString sentence(Random& random, int minWords, int maxWords) {
    const int count = random.intBetween(minWords, maxWords);
    QString text;
    for (int i = 0; i < count; ++i) {
        QString word = kWords[random.below(int(kWords.size()))];
        if (i == 0) word[0] = word[0].toUpper();
        if (i > 0) text += u' ';
        text += word;
    }
    return text + u'.';
}

// A name no longer than 20 characters, unique without regard to case.
QString uniqueName(QString name, QSet<QString>& taken) {
    // Cutting to 20 characters first means the plain name obeys the limit. A numbered retry cuts
    // further so that " N" still fits. For example, "Summer Holiday 2001" (19 characters) taken
    // twice becomes "Summer Holiday 200 2". The set holds lower-case forms, so "Anna" and "anna"
    // clash.
    name = name.left(20).trimmed();
    QString candidate = name;
    for (int n = 2; taken.contains(candidate.toLower()); ++n) {
        const QString suffix = QStringLiteral(" %1").arg(n);
        candidate = name.left(20 - int(suffix.size())).trimmed() + suffix;
    }
    taken.insert(candidate.toLower());
    return candidate;
}

// Paints a sky gradient, a sun and a strip of grass, then encodes the result as a JPEG at quality
// 80. The same image, reused for every photo, keeps generation fast.
QByteArray jpegBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(230, 200, 150));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 220, 80));
    painter.drawEllipse(QPointF(width * 0.75, height * 0.25), height * 0.12, height * 0.12);
    painter.setBrush(QColor(60, 120, 60));
    painter.drawRect(QRectF(0, height * 0.7, width, height * 0.3));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    // A failed encoding is reported as DbError, so main's single catch reports it like a database
    // failure.
    if (!writer.write(image)) throw DbError(QStringLiteral("Cannot make a JPEG: %1").arg(writer.errorString()));
    return bytes;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    // The file is created or truncated, so a rerun overwrites the files of an earlier one.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw DbError(QStringLiteral("Cannot write %1").arg(path));
    const ssize_t written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    ::close(fd);
    // A short write counts as a failure just as a failed open does, so a picture is never half
    // written without an error.
    if (written != bytes.size()) throw DbError(QStringLiteral("Cannot write %1").arg(path));
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// True when the folder already holds a complete album of this size.
bool alreadyGenerated(const QDir& folder, int photos) {
    // The album counts as complete only when three things hold: the database and the marker exist,
    // the first thumbnail has the size the program would make, and both row counts match.
    const QString album = folder.filePath(QStringLiteral("Data/Photo_Album.db"));
    if (!QFileInfo::exists(album) || !QFileInfo::exists(folder.filePath(kMarker))) return false;
    // Earlier builds drew thumbnails of another size than the program makes.
    if (tresko::pictureSize(folder.filePath(QStringLiteral("Thumbnails/00001.jpg"))) != tresko::thumbnailSize(kPicture)) return false;
    // The pictures are written before the rows are committed, so rows mean files.
    try {
        Connection connection;
        connection.open(album, Connection::Mode::ReadOnly);
        // Matching both counts means a run that died before its commit is regenerated. The commit
        // happens once, at the end of fillAlbum, so a partial album shows no rows.
        return connection.scalar(QStringLiteral("SELECT count(*) FROM PhotoAlbum")).toInt() == photos &&
               connection.scalar(QStringLiteral("SELECT count(*) FROM SubAlbums")).toInt() == kSubAlbums;
    } catch (const DbError&) {
        // An unreadable or half-made database counts as not generated, which leads main to clear
        // it and build it afresh.
        return false;
    }
}

// An album an earlier build generated declares the NAMES collation, which the sqlite3
// tool lacks: migrate it as the program does on opening it.
void bringUpToDate(const QDir& folder) {
    // The album is opened for writing, because a migration may change its schema.
    Connection album;
    album.open(folder.filePath(QStringLiteral("Data/Photo_Album.db")), Connection::Mode::ReadWrite);
    // An album without the collation is already current, and it is left untouched.
    if (!tresko::albumDeclaresNamesCollation(album)) return;
    tresko::migrateAlbum(album);
    std::printf("# migrated the album to today's schema\n");
}

// Adds up the rows of the five main tables, so any single row in any of them marks the album as in
// use.
bool holdsAnything(const QString& album) {
    Connection connection;
    connection.open(album, Connection::Mode::ReadOnly);
    return connection.scalar(QStringLiteral(
               "SELECT (SELECT count(*) FROM PhotoAlbum) + (SELECT count(*) FROM Events) + "
               "(SELECT count(*) FROM Places) + (SELECT count(*) FROM Appearances) + "
               "(SELECT count(*) FROM SubAlbums)")).toLongLong() > 0;
}

// Clears a folder this tool filled before, or one with an empty album; refuses a folder
// holding someone's album.
void clearOldAlbum(const QDir& folder) {
    const QString album = folder.filePath(QStringLiteral("Data/Photo_Album.db"));
    if (!QFileInfo::exists(album)) return;
    // A folder without the marker is wiped only when its album is empty. An album with any rows
    // stops the whole run before anything is deleted.
    if (!QFileInfo::exists(folder.filePath(kMarker)) && holdsAnything(album))
        throw DbError(QStringLiteral("%1 holds an album this tool did not make; choose another folder").arg(folder.path()));
    for (const QString& file : {QStringLiteral("Data/Photo_Album.db"), QStringLiteral("Backup/Photo_Album.db")}) {
        // The -wal, -shm and -journal side files go together with each database, so no leftover
        // SQLite side file pairs with the new database.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(folder.filePath(file + suffix));
    }
    QDir(folder.filePath(QStringLiteral("Photos"))).removeRecursively();
    QDir(folder.filePath(QStringLiteral("Thumbnails"))).removeRecursively();
}

void createDatabases(const QDir& folder) {
    QProcess tool;
    // Sends the tool's error output straight to ours, so its own message shows up next to the
    // failure thrown here.
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(QStringLiteral(TRESKO_CREATE_DATABASES),
               {folder.path(), QStringLiteral(TRESKO_ALBUM_SQL), QStringLiteral(TRESKO_HELP_SQL)});
    // Waits without a time limit. A crash, or any exit code other than 0, becomes a DbError.
    if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        throw DbError(QStringLiteral("%1 failed").arg(QStringLiteral(TRESKO_CREATE_DATABASES)));
}

void writePictures(const QDir& folder, int photos) {
    // Each JPEG is encoded once, and the same bytes go to every photo number. The thumbnail takes
    // the size tresko::thumbnailSize gives, which alreadyGenerated later checks.
    const QByteArray picture = jpegBytes(kPicture.width(), kPicture.height());
    const QSize thumbnail = tresko::thumbnailSize(kPicture);
    const QByteArray thumbnailBytes = jpegBytes(thumbnail.width(), thumbnail.height());
    const QString photosFolder = folder.filePath(QStringLiteral("Photos/"));
    const QString thumbnailsFolder = folder.filePath(QStringLiteral("Thumbnails/"));
    for (int number = 1; number <= photos; ++number) {
        const QString name = fileStem(number) + QStringLiteral(".jpg");
        writeBytes(photosFolder + name, picture);
        writeBytes(thumbnailsFolder + name, thumbnailBytes);
    }
}

void fillAlbum(Connection& album, int photos) {
    // One fixed seed drives every draw below. Moving, adding or removing a single random call
    // changes all the rows after it, so albums from older runs would no longer match.
    Random random(20240607);
    // All rows go in one transaction committed at the end, which makes the album all or nothing
    // for alreadyGenerated.
    tresko::db::Transaction transaction(album);

    QSet<QString> taken;
    {
        Statement insert(album, QStringLiteral("INSERT INTO Events (EventID, EventName) VALUES (?, ?)"));
        for (int id = 1; id <= kEvents; ++id) {
            const QString kind = kEventKinds[random.below(int(kEventKinds.size()))];
            // Six events in ten carry a year, such as "Easter 1987". Repeated names get a number
            // from uniqueName.
            const QString name = random.chance(0.6) ? QStringLiteral("%1 %2").arg(kind).arg(random.intBetween(1950, 2026)) : kind;
            insert.reset();
            insert.bindAll({id, uniqueName(name, taken)});
            insert.step();
        }
    }

    // Names must be unique within a table only, so the set restarts for each table.
    taken.clear();
    {
        Statement insert(album, QStringLiteral("INSERT INTO Places (PlaceID, PlaceName) VALUES (?, ?)"));
        for (int id = 1; id <= kPlaces; ++id) {
            // The bare town names first, then its quarters and surroundings.
            QString name = kPlaceNames[(id - 1) % kPlaceNames.size()];
            // Ids up to the list's length keep the bare town. Id 51 wraps back to Zagreb and gains
            // a kind, such as "Zagreb Harbour".
            if (id > kPlaceNames.size()) name += u' ' + kPlaceKinds[random.below(int(kPlaceKinds.size()))];
            insert.reset();
            insert.bindAll({id, uniqueName(name, taken)});
            insert.step();
        }
    }

    taken.clear();
    {
        Statement insert(album, QStringLiteral(
            "INSERT INTO Appearances (AppearancesID, AppearancesNames, AFirstName, ALastName, BirthDate, "
            "BirthYear, relationID) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int id = 1; id <= kPeople; ++id) {
            const QString first = kFirstNames[random.below(int(kFirstNames.size()))];
            const QString last = kLastNames[random.below(int(kLastNames.size()))];
            // Half the screen names are the bare first name; the others add the last initial, as
            // in "Anna N.".
            const QString screen = uniqueName(random.chance(0.5) ? first : QStringLiteral("%1 %2.").arg(first, last.left(1)), taken);
            QVariant birthDate;
            QVariant birthYear;
            if (random.chance(0.85)) {
                const int month = random.intBetween(1, 12);
                // February always gets 28 days, so a drawn day is valid in every year.
                const int day = random.intBetween(1, month == 2 ? 28 : (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31);
                // Stored as "MM/DD": month 3, day 7 gives "03/07". About 15 people in 100 get no
                // date at all, and the year is drawn on its own.
                birthDate = QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
            }
            if (random.chance(0.8)) birthYear = random.intBetween(1900, 2020);
            // The family first; everyone else is someone's relation or friend.
            const int relation = id <= kFamily ? 0 : random.intBetween(1, kFamily);
            insert.reset();
            // Nine people in ten have a last name; the rest get NULL.
            insert.bindAll({id, screen, first, random.chance(0.9) ? QVariant(last) : QVariant(), birthDate, birthYear, relation});
            insert.step();
        }
    }

    {
        Statement insert(album, QStringLiteral(
            "INSERT INTO PhotoAlbum (PictureID, Year, EventID, PlaceID, Description, NamesInPhoto, NamesCords) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int number = 1; number <= photos; ++number) {
            QVariant year;
            if (random.chance(0.99)) {
                // Ever more pictures per year: the square root of a uniform number
                // leans towards 1, with a density rising evenly from 1950 to 2026.
                year = std::min(2026, 1950 + static_cast<int>(77 * std::sqrt(random.unit())));
            }
            const QVariant event = random.chance(0.85) ? QVariant(random.intBetween(1, kEvents)) : QVariant();
            const QVariant place = random.chance(0.9) ? QVariant(random.intBetween(1, kPlaces)) : QVariant();
            QVariant description;
            if (random.chance(0.8)) {
                QString text = sentence(random, 2, 12);
                if (random.chance(0.2)) text += u' ' + sentence(random, 5, 40);
                description = text;
            }
            QString names;
            QString cords;
            // Three photos in ten name nobody; the others name 1 to 6 distinct people.
            const int people = random.chance(0.3) ? 0 : random.intBetween(1, 6);
            std::vector<int> listed;
            while (int(listed.size()) < people) {
                const int person = random.intBetween(1, kPeople);
                // A repeated person is drawn again. With 200 people and at most 6 per photo, the
                // loop ends quickly.
                if (std::find(listed.begin(), listed.end(), person) != listed.end()) continue;
                listed.push_back(person);
                // Each person appears as a three-digit code followed by a comma, such as "007,".
                // Six in ten also get a position entry such as "007-0123X4567,".
                const QString code = QStringLiteral("%1").arg(person, 3, 10, QLatin1Char('0'));
                names += code + u',';
                if (random.chance(0.6)) {
                    cords += QStringLiteral("%1-%2X%3,")
                                 .arg(code)
                                 .arg(random.intBetween(0, 5760), 4, 10, QLatin1Char('0'))
                                 .arg(random.intBetween(0, 5760), 4, 10, QLatin1Char('0'));
                }
            }
            insert.reset();
            // An empty name or position list is stored as NULL, not as an empty string.
            insert.bindAll({pictureId(number), year, event, place, description,
                            names.isEmpty() ? QVariant() : QVariant(names),
                            cords.isEmpty() ? QVariant() : QVariant(cords)});
            insert.step();
        }
    }

    taken.clear();
    {
        Statement album_(album, QStringLiteral("INSERT INTO SubAlbums (AlbumID, AlbumName, Description) VALUES (?, ?, ?)"));
        Statement member(album, QStringLiteral("INSERT INTO SubAlbumPhotos (AlbumID, PhotoID, \"Index\") VALUES (?, ?, ?)"));
        // The pool is a permutation of all photo numbers. It is not reset between sub-albums, so
        // each one continues shuffling the order the previous one left.
        std::vector<int> pool(photos);
        for (int i = 0; i < photos; ++i) pool[i] = i + 1;
        for (int id = 1; id <= kSubAlbums; ++id) {
            const QString theme = kAlbumThemes[random.below(int(kAlbumThemes.size()))];
            // Half the sub-album names carry a year. Descriptions are cut to 1000 characters, and
            // one in five is NULL.
            const QString name = random.chance(0.5) ? QStringLiteral("%1 %2").arg(theme).arg(random.intBetween(1950, 2026)) : theme;
            album_.reset();
            album_.bindAll({id, uniqueName(name, taken),
                            random.chance(0.2) ? QVariant() : QVariant(sentence(random, 3, 100).left(1000))});
            album_.step();
            // Every fifth sub-album is full; the rest vary.
            const int size = std::min(photos, id % 5 == 0 ? kMaxAlbumPhotos : random.intBetween(50, kMaxAlbumPhotos));
            // A partial shuffle picks distinct photos.
            for (int index = 0; index < size; ++index) {
                // Swaps a random photo from the untaken tail into the slot at index. The first
                // size slots therefore hold distinct photos, and below always gets at least 1.
                std::swap(pool[index], pool[index + random.below(photos - index)]);
                member.reset();
                // The member's position within its sub-album is its index, counting from 0.
                member.bindAll({id, pictureId(pool[index]), index});
                member.step();
            }
        }
    }
    // The commit happens only after every table is filled, and an exception before it skips the
    // commit.
    transaction.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tresko-bench-generate PROGRAM_FOLDER [PHOTOS]\n");
        return 2;
    }
    int photos = kDefaultPhotos;
    if (argc == 3) {
        bool ok = false;
        photos = QString::fromLocal8Bit(argv[2]).toInt(&ok);
        // Values that are not numbers or fall outside 1 to 99999 exit with status 2, the same
        // status as a wrong argument count.
        if (!ok || photos < 1 || photos > kDefaultPhotos) {
            std::fprintf(stderr, "tresko-bench-generate: PHOTOS must be 1 to %d\n", kDefaultPhotos);
            return 2;
        }
    }
    const QDir folder(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    try {
        // A finished album of this size is only migrated if needed, and nothing is regenerated.
        if (alreadyGenerated(folder, photos)) {
            bringUpToDate(folder);
            std::printf("# %s already holds an album of %d photos\n", qPrintable(folder.path()), photos);
            return 0;
        }
        const auto start = std::chrono::steady_clock::now();
        // Clearing comes before the folders are made, so a folder holding a foreign album is
        // refused before anything is written.
        clearOldAlbum(folder);
        for (const char* sub : {"Data", "Backup", "Photos", "Thumbnails", "Audio"})
            if (!folder.mkpath(QLatin1String(sub))) throw DbError(QStringLiteral("Cannot create %1/%2").arg(folder.path(), QLatin1String(sub)));
        // The marker is written before the database is created, so a run that fails later still
        // leaves a folder a rerun may wipe.
        writeBytes(folder.filePath(kMarker), QByteArray("Made by tresko-bench-generate; it may wipe this folder.\n"));
        createDatabases(folder);

        const auto picturesStart = std::chrono::steady_clock::now();
        // Pictures are written before any row, so rows that were committed always mean their files
        // exist, as alreadyGenerated relies on.
        writePictures(folder, photos);
        const double picturesSeconds = secondsSince(picturesStart);

        const auto rowsStart = std::chrono::steady_clock::now();
        {
            // The connection sits in its own scope, so the album is closed before the row time is
            // taken.
            Connection album;
            album.open(folder.filePath(QStringLiteral("Data/Photo_Album.db")), Connection::Mode::ReadWrite);
            fillAlbum(album, photos);
        }
        const double rowsSeconds = secondsSince(rowsStart);
        std::printf("# generated %d photos in %s: %.2f s (pictures %.2f s, rows %.2f s)\n", photos,
                    qPrintable(folder.path()), secondsSince(start), picturesSeconds, rowsSeconds);
    } catch (const DbError& error) {
        // Every failure above arrives here as a DbError and ends with status 1.
        std::fprintf(stderr, "tresko-bench-generate: %s\n", error.what());
        return 1;
    }
    return 0;
}
