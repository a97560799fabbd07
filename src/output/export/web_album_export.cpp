#include "output/export/web_album_export.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <future>
#include <memory>
#include <optional>

#include "album/photo_paths.h"
#include "album/picture_id.h"
#include "album/sound_store.h"
#include "output/export/album_title.h"
#include "output/export/folder_copy.h"
#include "output/export/stop_point.h"
#include "output/export/web_album_pages.h"
#include "output/export/web_album_photo.h"
#include "output/export/whole_folder.h"
#include "platform/program_folder.h"
#include "platform/saved_file.h"

namespace tresko {

namespace {

using Outcome = WebAlbumResult::Outcome;

const QString kMasterPage = QStringLiteral("master.htm");
const QString kControlPage = QStringLiteral("html/rightctrl.htm");
const QString kAutorun = QStringLiteral("Autorun.inf");
// The template's folders: the export makes none of its own.
const QStringList kAlbumFolders = {QStringLiteral("html"), QStringLiteral("data"), QStringLiteral("audio")};

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A file's extension as its copies keep it, dot included; empty for none.
QString extensionOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

bool writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    WriteFailure failure;
    if (saveWholeFile(path, bytes, &failure)) return true;
    *error = QStringLiteral("Could not write %1: %2").arg(shown(path), failure.reason);
    return false;
}

bool readText(const QString& path, QString* text, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Could not read %1: %2").arg(shown(path), file.errorString());
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

// The files directly in a folder, hidden ones too.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// What the template lacks of what the export needs; empty when it is complete.
QString missingFromTemplate(const QString& pageTemplate) {
    for (const QString& page : {kMasterPage, kControlPage}) {
        if (!QFileInfo(findIgnoringCase(pageTemplate, page)).isFile()) return page;
    }
    for (const QString& folder : kAlbumFolders) {
        if (!QFileInfo(findIgnoringCase(pageTemplate, folder)).isDir()) return folder + u'/';
    }
    return {};
}

// Whether one of the two paths is the other or lies within it.
bool overlaps(const QString& one, const QString& other) {
    return one == other || one.startsWith(other + u'/') || other.startsWith(one + u'/');
}

// The absolute path of a file or folder that may not exist yet, its existing part resolved.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(parent).filePath(info.fileName());
}

// One photo's files: what a worker reports back.
struct PhotoDone {
    bool ok = true;
    QString error;
    QImage preview;
};

class WebAlbumWriter {
public:
    WebAlbumWriter(const ProgramFolder& programFolder, const WebAlbumJob& job, const WebAlbumCallbacks& callbacks)
        : programFolder_(programFolder),
          job_(job),
          callbacks_(callbacks),
          limit_(sizeLimitFor(job.optimisation)),
          // The photo CD is looked for once: the mounted volumes do not change in the middle of an export.
          volumes_(job.volumes ? job.volumes() : std::vector<Volume>{}),
          paths_(programFolder, [this] { return volumes_; }) {}

    WebAlbumResult run() {
        result_.folderName = albumFolderName(job_.albumName, job_.albumId);
        result_.folder = webAlbumFolder(job_);
        diskName_ = QFileInfo(result_.folder).fileName();
        result_.indexPage = QDir(result_.folder).filePath(diskName_ + QStringLiteral(".htm"));
        if (!check()) return result_;
        // The album is written whole beside its place and takes it only at the end: until
        // then an album exported there before stays as it was.
        const WholeFolder album(result_.folder);
        QString error;
        if (!album.recover(&error)) {
            fail(error);
            return result_;
        }
        if (!checkPlace()) return result_;
        staging_ = album.staging();
        if (!album.begin(&error) || !write() || !album.finish(&error)) {
            if (!error.isEmpty()) fail(error);
            album.abandon();
            if (result_.outcome == Outcome::Failed)
                result_.message += hadEarlier_ ? QStringLiteral("\n\nNothing of this export was kept; the album exported there "
                                                                "before is as it was.")
                                               : QStringLiteral("\n\nNothing of this export was kept.");
            return result_;
        }
        result_.outcome = Outcome::Exported;
        return result_;
    }

private:
    bool fail(const QString& message, Outcome outcome = Outcome::Failed) {
        result_.outcome = outcome;
        result_.message = message;
        return false;
    }

    // True, with the result saying so, once the user asked to stop.
    bool cancelled() {
        if (!callbacks_.cancelled || !callbacks_.cancelled()) return false;
        fail(QStringLiteral("The export was cancelled; nothing of it was kept."), Outcome::Cancelled);
        return true;
    }

    // Everything that can refuse the export before the disk is touched.
    bool check() {
        const QString name = cleanAlbumTitle(job_.albumName, job_.albumId);
        if (job_.photos.empty())
            return fail(QStringLiteral("The sub-album %1 holds no photos: there is nothing to export.").arg(name));
        template_ = webAlbumTemplate(programFolder_);
        if (template_.isEmpty()) return fail(QStringLiteral("Sorry, can not export albums, export source not found!"));
        if (const QString missing = missingFromTemplate(template_); !missing.isEmpty())
            return fail(QStringLiteral("The page template %1 has no %2: albums cannot be exported until it is installed again.")
                            .arg(shown(template_), missing));
        if (overlaps(resolved(result_.folder), QFileInfo(template_).canonicalFilePath()))
            return fail(QStringLiteral("The album cannot be written into or around the page template %1. Please choose "
                                       "another destination.")
                            .arg(shown(template_)));
        // The index page must not take the name of one of the template's own files.
        const QString indexName = QFileInfo(result_.indexPage).fileName();
        for (const QString& own : filesIn(template_)) {
            if (own.compare(indexName, Qt::CaseInsensitive) == 0 && own.compare(kMasterPage, Qt::CaseInsensitive) != 0)
                return fail(QStringLiteral("A sub-album named %1 cannot be exported: its index page would replace the "
                                           "template's page %2. Please rename the sub-album.")
                                .arg(name, own));
        }
        return true;
    }

    // What stands in the album's place already: nothing, an album exported there before
    // (whose folders other than its own three the new album keeps), or a folder that holds
    // folders only (all of which it keeps). A folder holding files of its own is refused.
    bool checkPlace() {
        const QFileInfo folder(result_.folder);
        if (folder.exists() && !folder.isDir())
            return fail(QStringLiteral("%1 is a file: the album's folder cannot be made there. Please choose another "
                                       "destination.")
                            .arg(shown(result_.folder)));
        if (!folder.isDir()) return true;
        hadEarlier_ = true;
        const bool earlierExport = WholeFolder::isMarked(result_.folder);
        if (!earlierExport && !filesIn(result_.folder).isEmpty())
            return fail(QStringLiteral("The folder %1 already holds other files. Please choose another destination, or "
                                       "move those files away.")
                            .arg(shown(result_.folder)));
        for (const QString& sub : QDir(result_.folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (!earlierExport || !kAlbumFolders.contains(sub, Qt::CaseInsensitive)) kept_ << sub;
        return true;
    }

    QString inAlbum(const QString& relative) const {
        return findIgnoringCase(staging_, relative);
    }

    // Writes the whole album into the staging folder.
    bool write() {
        QString error;
        for (const QString& sub : kept_) {
            if (!copyFolderInto(QDir(result_.folder).filePath(sub), QDir(staging_).filePath(sub), &error)) return fail(error);
        }
        if (!copyFolderInto(template_, staging_, &error)) return fail(error);
        const QString indexPage = QDir(staging_).filePath(diskName_ + QStringLiteral(".htm"));
        if (inAlbum(kMasterPage) != indexPage && !QFile::rename(inAlbum(kMasterPage), indexPage))
            return fail(QStringLiteral("Could not name the index page %1.").arg(shown(indexPage)));
        stopPoint(QStringLiteral("web-export:template-copied"));
        if (!fillPage(inAlbum(kControlPage), {{kPageCountPlaceholder, QString::number(job_.photos.size())}})) return false;
        QString albumSound;
        if (!copyAlbumSound(&albumSound) || cancelled() || !writePhotos()) return false;
        std::vector<std::pair<QString, QString>> index = {{kThumbsPlaceholder, indexCells(int(job_.photos.size()))},
                                                          {kTitlePlaceholder, htmlText(cleanAlbumTitle(job_.albumName, job_.albumId))}};
        if (!albumSound.isEmpty()) index.push_back({kAudioPlaceholder, linkName(albumSound)});
        if (!fillPage(indexPage, index)) return false;
        if (!writeFile(QDir(staging_).filePath(kAutorun), autorunInf(QFileInfo(indexPage).fileName()), &error)) return fail(error);
        stopPoint(QStringLiteral("web-export:written"));
        return true;
    }

    // Replaces every occurrence of each placeholder, in order, and writes the page back.
    bool fillPage(const QString& path, const std::vector<std::pair<QString, QString>>& values) {
        QString text;
        QString error;
        if (!readText(path, &text, &error)) return fail(error);
        for (const auto& [placeholder, value] : values) text.replace(placeholder, value);
        return writeFile(path, text.toUtf8(), &error) || fail(error);
    }

    // The album's sound under the name of its index page, when it has one; *name gets its
    // name in the audio folder.
    bool copyAlbumSound(QString* name) {
        const QString base = albumSoundBase(job_.albumId).value_or(QString());
        if (base.isEmpty()) return true;
        QString sound = paths_.soundFiles(base).value(0);
        if (sound.isEmpty()) sound = paths_.cdSound(base);
        if (sound.isEmpty()) return true;
        *name = diskName_ + extensionOf(sound);
        QString error;
        return copyReplacing(sound, QDir(inAlbum(QStringLiteral("audio"))).filePath(*name), &error) || fail(error);
    }

    // The photos on all cores, a few more in hand than there are cores, reported in order.
    bool writePhotos() {
        const QString data = inAlbum(QStringLiteral("data"));
        const QString audio = inAlbum(QStringLiteral("audio"));
        QThreadPool pool;
        pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        std::atomic<bool> stop{false};
        std::deque<std::future<PhotoDone>> working;
        const int count = int(job_.photos.size());
        int next = 0;
        const auto startNext = [&] {
            auto promise = std::make_shared<std::promise<PhotoDone>>();
            working.push_back(promise->get_future());
            const int position = ++next;
            pool.start([this, promise, position, &data, &audio, &stop] {
                PhotoDone done;
                if (!stop) {
                    try {
                        done = writePhoto(job_.photos[std::size_t(position - 1)], position, data, audio);
                    } catch (const std::exception& failure) {
                        done = PhotoDone{false, QString::fromLocal8Bit(failure.what()), {}};
                    }
                }
                promise->set_value(std::move(done));
            });
        };
        const int inHand = 2 * pool.maxThreadCount();
        bool ok = true;
        for (int position = 1; position <= count && ok; ++position) {
            while (next < count && next < position + inHand) startNext();
            PhotoDone done = working.front().get();
            working.pop_front();
            if (!done.ok) {
                ok = fail(done.error);
                break;
            }
            if (callbacks_.progress) {
                const auto id = PictureId::parse(job_.photos[std::size_t(position - 1)].pictureId);
                callbacks_.progress({position, count, (id ? id->fileStem() : job_.photos[std::size_t(position - 1)].pictureId) +
                                                          QStringLiteral(".jpg"),
                                     std::move(done.preview)});
            }
            stopPoint(QStringLiteral("web-export:photo-%1").arg(position));
            ok = !cancelled();
        }
        stop = true;
        pool.waitForDone();
        return ok;
    }

    // Runs on a worker: the thumbnail, the picture, the sound and the page of one photo.
    PhotoDone writePhoto(const WebAlbumPhoto& photo, int position, const QString& data, const QString& audio) const {
        PhotoDone done;
        const auto id = PictureId::parse(photo.pictureId);
        if (!id) return done;  // a key that names no files: the photo keeps its index cell alone
        const QString p = QString::number(position);
        const QString thumbnail = paths_.thumbnailFile(photo.pictureId);
        if (!thumbnail.isEmpty() && QFileInfo(thumbnail).isFile() &&
            !copyReplacing(thumbnail, QDir(data).filePath(u't' + p + QStringLiteral(".jpg")), &done.error))
            return PhotoDone{false, done.error, {}};
        const QString picture = paths_.picture(photo.pictureId);
        // Without its picture a photo gets no page: nothing would lead to it.
        if (picture.isEmpty() || !QFileInfo(picture).isFile()) return done;
        if (!exportPhoto(picture, QDir(data).filePath(p + QStringLiteral(".jpg")), limit_, job_.previewBox, &done.preview, &done.error))
            return PhotoDone{false, done.error, {}};
        // The photo's own sound, else the photo CD's of the same number.
        QString sound = paths_.soundFiles(id->fileStem()).value(0);
        if (sound.isEmpty()) sound = paths_.cdSound(id->fileStem());
        QString soundName;
        if (!sound.isEmpty()) {
            soundName = p + extensionOf(sound);
            if (!copyReplacing(sound, QDir(audio).filePath(soundName), &done.error)) return PhotoDone{false, done.error, {}};
        }
        if (!writeFile(QDir(data).filePath(p + QStringLiteral(".htm")), photoPage(photo, job_.people, soundName).toUtf8(), &done.error))
            return PhotoDone{false, done.error, {}};
        return done;
    }

    const ProgramFolder& programFolder_;
    const WebAlbumJob& job_;
    const WebAlbumCallbacks& callbacks_;
    const std::optional<SizeLimit> limit_;
    const std::vector<Volume> volumes_;
    const PhotoPaths paths_;
    WebAlbumResult result_;
    QString diskName_;
    QString template_;
    QString staging_;   // where the album is written until it is whole
    QStringList kept_;  // folders of what stood in its place that the album keeps
    bool hadEarlier_ = false;
};

}  // namespace

QString webAlbumFolder(const WebAlbumJob& job) {
    // The folder and its index page are named in lower case on the disk, and so is every
    // name and link that leads to them.
    return QDir(job.destination).filePath(albumFolderName(job.albumName, job.albumId).toLower());
}

QString webAlbumTemplate(const ProgramFolder& programFolder) {
    const QString pageTemplate = programFolder.path(QStringLiteral("export/template"));
    return QFileInfo(pageTemplate).isDir() && !QDir(pageTemplate).entryList(QDir::Files).isEmpty() ? pageTemplate : QString();
}

WebAlbumResult exportWebAlbum(const ProgramFolder& programFolder, const WebAlbumJob& job, const WebAlbumCallbacks& callbacks) {
    return WebAlbumWriter(programFolder, job, callbacks).run();
}

}  // namespace tresko
