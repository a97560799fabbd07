#include "keys_bench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <functional>
#include <memory>

#include "answer_messages.h"
#include "bench_timing.h"
#include "album/album_queries.h"
#include "album/photo_from_picture.h"
#include "album/search_query.h"
#include "album/selected_search_rows.h"
#include "browsing/viewer_window.h"
#include "browsing/zoom_openers.h"
#include "editing/batch_editor.h"
#include "editing/data_editor.h"
#include "platform/db/db_error.h"
#include "platform/db/recordset.h"
#include "platform/message_box.h"
#include "shell/app_context.h"

using tresko::db::DbError;

namespace {

// Each timed round repeats its path this many times (the quickest paths a hundred times
// more): one is too short to time alone.
constexpr int kTimesARound = 20;
constexpr int kQuickTimesARound = 2000;

void copyOrThrow(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) throw DbError(QStringLiteral("keys: cannot copy %1 to %2").arg(from, to));
}

// A bench album's database copied into a program folder of its own, whose other folders are
// the album's own, linked, but for the pictures: only those of the photos the paths stand on
// are there, so that the deletion's removal of its files touches nothing of the album's. Open
// as the program holds it while the data editor is open beside a search of every photo, in
// the photos' order: rsPhotoAlbum the whole album, rsSearch every photo.
class KeysAlbum {
public:
    KeysAlbum(const QString& source, const QString& folder) : source_(source) {
        QDir target(folder);
        for (const char* own : {"Data", "Photos", "Thumbnails", "Audio", "Backup"})
            if (!target.mkpath(QLatin1String(own))) throw DbError(QStringLiteral("keys: cannot make %1/%2").arg(folder, QLatin1String(own)));
        for (const char* database : {"Data/Photo_Album.db", "Data/Help.db"})
            copyOrThrow(QDir(source).filePath(QLatin1String(database)), target.filePath(QLatin1String(database)));
        for (const QFileInfo& entry : QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (target.exists(entry.fileName()) || entry.fileName().startsWith(QLatin1String("bench-scratch"))) continue;
            if (!QFile::link(entry.absoluteFilePath(), target.filePath(entry.fileName())))
                throw DbError(QStringLiteral("keys: cannot link %1").arg(entry.absoluteFilePath()));
        }

        context_ = std::make_unique<tresko::AppContext>(folder);
        if (!context_->store.start(tresko::askWith(nullptr)) || !context_->store.openSharedRecordsets(tresko::askWith(nullptr)))
            throw DbError(QStringLiteral("keys: the album of %1 did not open").arg(folder));
        tresko::AlbumData& data = context_->data;
        data.openWholeAlbum();
        tresko::SearchCriteria everyPhoto;
        everyPhoto.sortBy = QStringLiteral("No Sort");
        const tresko::SearchStatement search = tresko::buildSearchStatement(everyPhoto);
        context_->state.rsSearch.open(search.sql, search.params);
        const int count = data.rsPhotoAlbum.recordCount();
        if (count < 4 || context_->state.rsSearch.recordCount() != count)
            throw DbError(QStringLiteral("keys: the album of %1 holds %2 photos, its search %3").arg(folder).arg(count).arg(context_->state.rsSearch.recordCount()));
        for (int index : {0, 1, count - 2, count - 1}) ends_ << data.rsPhotoAlbum.valueAt(index, QStringLiteral("PictureID")).toString();
        // What a deletion takes, kept to be put back after it.
        data.AlbumDB.execute(QStringLiteral("CREATE TEMP TABLE KeptPhotos AS SELECT * FROM PhotoAlbum WHERE PictureID IN (SELECT value FROM json_each(?))"),
                             {tresko::queries::jsonList(ends_)});
        data.AlbumDB.execute(QStringLiteral("CREATE TEMP TABLE KeptMemberships AS SELECT * FROM SubAlbumPhotos WHERE PhotoID IN (SELECT value FROM json_each(?))"),
                             {tresko::queries::jsonList(ends_)});
        for (const QString& id : ends_) copyPictures(id);
        editor_ = std::make_unique<tresko::DBeditor>(*context_);
    }

    tresko::AppContext& context() { return *context_; }
    int photos() const { return context_->data.rsPhotoAlbum.recordCount(); }
    // The photo at an end and the one beside it, inwards.
    QString photo(bool last) const { return ends_[last ? 3 : 0]; }
    QString neighbour(bool last) const { return ends_[last ? 2 : 1]; }

    // The editor on a photo, moved there by the user and drawn.
    void showInEditor(const QString& pictureId) {
        if (!context_->data.rsPhotoAlbum.findKey(QStringLiteral("PictureID"), pictureId))
            throw DbError(QStringLiteral("keys: the editor's photos do not hold %1").arg(pictureId));
        settle();
    }
    void requireEditorOn(const QString& pictureId, const char* path) const {
        const QString shown = context_->data.rsPhotoAlbum.value(QStringLiteral("PictureID")).toString();
        if (shown != pictureId) throw DbError(QStringLiteral("keys-%1: the editor shows %2, not %3").arg(QLatin1String(path), shown, pictureId));
    }

    // Another window's change to a photo, made and announced.
    void changeElsewhere(const QString& pictureId, const QStringList& announced) {
        context_->data.AlbumDB.execute(QStringLiteral("UPDATE PhotoAlbum SET Description = ? WHERE PictureID = ?"),
                                       {QStringLiteral("changed %1").arg(++changes_), pictureId});
        context_->data.notifier.announcePhotos(announced);
        settle();
    }

    // These photos selected among the search's results, as clicking their thumbnails selects them.
    void select(const QStringList& pictureIds) {
        tresko::ProgramState& state = context_->state;
        state.gSelected = pictureIds;
        state.gSelCount = static_cast<int>(pictureIds.size());
    }

    // The editor on these photos alone, as the batch editor's "edit separately" opens it.
    void editOnly(const QStringList& pictureIds) {
        context_->data.rsPhotoAlbum.setFilter(QStringLiteral("PictureID"), pictureIds);
        settle();
    }
    void editEveryPhoto() {
        context_->data.rsPhotoAlbum.clearFilter();
        settle();
    }

    // The batch editor opened on the search's selection, as the search's Batch Edit opens it.
    std::unique_ptr<tresko::BatchEdit> batchEditor() { return std::make_unique<tresko::BatchEdit>(*context_, QString()); }
    // Its Delete, answered Yes, and the notice it leaves followed.
    static void deleteSelected(tresko::BatchEdit& batch) {
        batch.deleteSelected();
        settle();
    }

    // Every photo given a year but this one.
    void leaveWithoutYearOnly(const QString& pictureId) {
        tresko::db::Connection& album = context_->data.AlbumDB;
        album.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = 2000 WHERE Year IS NULL"));
        album.execute(QStringLiteral("UPDATE PhotoAlbum SET Year = NULL WHERE PictureID = ?"), {pictureId});
    }

    // The deleted photo put back, and every window's rows read again with it.
    void putBack(const QString& pictureId) {
        tresko::db::Connection& album = context_->data.AlbumDB;
        album.execute(QStringLiteral("INSERT INTO PhotoAlbum SELECT * FROM KeptPhotos WHERE PictureID = ?"), {pictureId});
        album.execute(QStringLiteral("INSERT INTO SubAlbumPhotos SELECT * FROM KeptMemberships WHERE PhotoID = ?"), {pictureId});
        copyPictures(pictureId);
        context_->data.rsPhotoAlbum.requery();
        context_->state.rsSearch.requery();
        settle();
    }

    // The queued work a notice leaves (the editor following its rows) done.
    static void settle() { QCoreApplication::processEvents(); }

private:
    void copyPictures(const QString& pictureId) const {
        const tresko::ProgramFolder sourceFolder(source_);
        const tresko::PhotoPaths from(sourceFolder);
        copyOrThrow(from.picture(pictureId), context_->paths.picture(pictureId));
        copyOrThrow(from.thumbnailFile(pictureId), context_->paths.thumbnailFile(pictureId));
    }

    QString source_;
    std::unique_ptr<tresko::AppContext> context_;
    std::unique_ptr<tresko::DBeditor> editor_;
    QStringList ends_;
    int changes_ = 0;
};

// Seconds for a number of runs of a path, each after its own untimed preparation.
double timed(const std::function<void()>& prepare, const std::function<void()>& path, int times = kTimesARound) {
    double seconds = 0;
    for (int time = 0; time < times; ++time) {
        if (prepare) prepare();
        const auto start = Clock::now();
        path();
        seconds += secondsSince(start);
    }
    return seconds;
}

// The batch editor's questions answered as the user who deletes answers them; any other
// message written to stderr.
void answerTheBatchDelete() {
    tresko::setMessageAnswerer([](const tresko::Message& message) {
        if (message.text.startsWith(QLatin1String("Are you sure you want to delete"))) return tresko::MessageAnswer::Yes;
        if (message.text == QLatin1String("All Records Deleted!")) return tresko::MessageAnswer::Ok;
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
        return message.buttons == tresko::MessageButtons::Ok ? tresko::MessageAnswer::Ok : tresko::MessageAnswer::No;
    });
}

void requireOn(const tresko::db::Recordset& photos, const QString& pictureId, int count, const char* path) {
    const QString shown = photos.value(QStringLiteral("PictureID")).toString();
    if (shown != pictureId || photos.recordCount() != count)
        throw DbError(QStringLiteral("keys-%1: on %2 of %3 photos, not %4 of %5")
                          .arg(QLatin1String(path), shown)
                          .arg(photos.recordCount())
                          .arg(pictureId)
                          .arg(count));
}

// One path at one end of both albums: the large on Tresko's side, the small as the reference.
void keysCase(const QString& name, KeysAlbum& large, KeysAlbum& small, const std::function<double(KeysAlbum&)>& run, double goal,
              const char* note = "") {
    const QByteArray line = name.toUtf8();
    report(line.constData(), measure(name, [&] { return run(large); }, [&] { return run(small); }), goal, note);
}

}  // namespace

void keysBench(const QString& largeFolder, const QString& smallFolder, const QString& scratch) {
    answerMessagesOnStderr();
    KeysAlbum large(largeFolder, QDir(scratch).filePath(QStringLiteral("keys-large")));
    KeysAlbum small(smallFolder, QDir(scratch).filePath(QStringLiteral("keys-small")));
    progress(QStringLiteral("keys: %1 photos against %2, %3 runs a round (selection, zooms and the photo without a year %4), median of %5 rounds")
                 .arg(large.photos())
                 .arg(small.photos())
                 .arg(kTimesARound)
                 .arg(kQuickTimesARound)
                 .arg(repeats()));
    constexpr double kGoal = 1.2;
    for (const bool last : {false, true}) {
        const QString end = last ? QStringLiteral("last") : QStringLiteral("first");

        // The data editor on its photo while another window changes that photo and says so.
        keysCase(QStringLiteral("keys-editor-") + end, large, small, [&](KeysAlbum& album) {
            album.showInEditor(album.photo(last));
            return timed({}, [&] { album.changeElsewhere(album.photo(last), {album.photo(last)}); });
        }, kGoal);
        // The same change announced without naming the photo: every key is read again.
        keysCase(QStringLiteral("keys-editor-unnamed-") + end, large, small, [&](KeysAlbum& album) {
            album.showInEditor(album.photo(last));
            const double seconds = timed({}, [&] { album.changeElsewhere(album.photo(last), {}); });
            album.requireEditorOn(album.photo(last), "editor-unnamed");
            return seconds;
        }, 0, "a notice that names no photo reads the whole album again");

        // The selection found among the results, twice, as the batch editor finds it.
        keysCase(QStringLiteral("keys-selection-") + end, large, small, [&](KeysAlbum& album) {
            tresko::ProgramState& state = album.context().state;
            state.gSelected = {album.photo(last), album.neighbour(last)};
            state.gSelCount = 2;
            return timed({}, [&] {
                for (int twice = 0; twice < 2; ++twice) {
                    const tresko::SearchSelection selection = tresko::findSearchSelection(state, state.rsSearch, album.context().data.AlbumDB);
                    if (selection.rows.size() != 2 || !selection.gone.isEmpty()) throw DbError(QStringLiteral("keys-selection: the selection was not found"));
                }
            }, kQuickTimesARound);
        }, kGoal);

        // The search's double click: the zoom's photos put on the photo clicked.
        keysCase(QStringLiteral("keys-zoom-") + end, large, small, [&](KeysAlbum& album) {
            tresko::ProgramState& state = album.context().state;
            return timed({}, [&] {
                if (!tresko::zoomOnto(state.rsZoom, state.rsSearch, album.photo(last)))
                    throw DbError(QStringLiteral("keys-zoom: the search does not hold %1").arg(album.photo(last)));
            }, kQuickTimesARound);
        }, kGoal);

        // The batch editor's Delete of the editor's photo selected in the search, the editor
        // open beside it and following: it moves to the photo beside.
        answerTheBatchDelete();
        keysCase(QStringLiteral("keys-delete-") + end, large, small, [&](KeysAlbum& album) {
            std::unique_ptr<tresko::BatchEdit> batch;
            const double seconds = timed([&] {
                batch.reset();
                if (album.context().state.rsSearch.indexOfKey(QStringLiteral("PictureID"), album.photo(last)) < 0) album.putBack(album.photo(last));
                album.showInEditor(album.photo(last));
                album.select({album.photo(last)});
                batch = album.batchEditor();
            }, [&] { KeysAlbum::deleteSelected(*batch); });
            album.requireEditorOn(album.neighbour(last), "delete");
            return seconds;
        }, kGoal);
        answerMessagesOnStderr();

        // The data editor on two selected photos while another window changes one of them and
        // says so.
        keysCase(QStringLiteral("keys-editor-selection-") + end, large, small, [&](KeysAlbum& album) {
            if (album.context().state.rsSearch.indexOfKey(QStringLiteral("PictureID"), album.photo(last)) < 0) album.putBack(album.photo(last));
            album.editOnly({album.photo(last), album.neighbour(last)});
            album.showInEditor(album.photo(last));
            const double seconds = timed({}, [&] { album.changeElsewhere(album.photo(last), {album.photo(last)}); });
            requireOn(album.context().data.rsPhotoAlbum, album.photo(last), 2, "editor-selection");
            album.editEveryPhoto();
            return seconds;
        }, kGoal);

        // The search's View with two photos selected: the viewer opened again on them.
        keysCase(QStringLiteral("keys-viewer-selection-") + end, large, small, [&](KeysAlbum& album) {
            tresko::ProgramState& state = album.context().state;
            album.select({album.photo(last), album.neighbour(last)});
            state.gViewFrom = QStringLiteral("Search");
            state.rsViewer.cloneFrom(state.rsSearch);
            tresko::Viewer viewer(album.context());
            const double seconds = timed({}, [&] {
                state.rsViewer.cloneFrom(state.rsSearch);
                viewer.load();
            });
            if (state.rsViewer.recordCount() != 2) throw DbError(QStringLiteral("keys-viewer-selection: the viewer holds %1 photos").arg(state.rsViewer.recordCount()));
            return seconds;
        }, kGoal);

        // The viewer on those two photos: a double click on the photo puts the zoom on it,
        // through the selection (the zoom's own drawing costs the same on both albums).
        keysCase(QStringLiteral("keys-viewer-zoom-") + end, large, small, [&](KeysAlbum& album) {
            tresko::AppContext& context = album.context();
            tresko::ProgramState& state = context.state;
            album.select({album.photo(last), album.neighbour(last)});
            state.gViewFrom = QStringLiteral("Search");
            state.rsViewer.cloneFrom(state.rsSearch);
            tresko::Viewer viewer(context);
            context.openers.zoomPhotos = [](const QString&) {};
            // The selection in the album's order: the last photo follows its neighbour.
            const int slot = last ? 1 : 0;
            const double seconds = timed({}, [&] { viewer.zoomInto(slot); }, kQuickTimesARound);
            context.openers.zoomPhotos = {};
            requireOn(state.rsZoom, album.photo(last), 2, "viewer-zoom");
            return seconds;
        }, kGoal);

        // Edit Image's Update Photo on the photo, the data editor and the viewer on the
        // album's first page open beside it: the files written, then the notice that the
        // viewer follows, drawing the photo again only when its page shows it (the first).
        keysCase(QStringLiteral("keys-turned-") + end, large, small, [&](KeysAlbum& album) {
            tresko::AppContext& context = album.context();
            tresko::ProgramState& state = context.state;
            album.select({});
            state.gViewFrom = QStringLiteral("Search");
            state.rsViewer.cloneFrom(state.rsSearch);
            tresko::Viewer viewer(context);
            context.windows.add(&viewer);
            QImage picture(640, 480, QImage::Format_RGB32);
            int turns = 0;
            const double seconds = timed({}, [&] {
                picture.fill(++turns % 2 ? Qt::darkGreen : Qt::darkBlue);
                const QString failure = tresko::updatePhotoFromPicture(context.data, context.paths, album.photo(last), picture);
                if (!failure.isEmpty()) throw DbError(QStringLiteral("keys-turned: %1").arg(failure));
                KeysAlbum::settle();
            });
            return seconds;  // the registry forgets the viewer as it goes
        }, kGoal);

        // The Build Album menu's photo: the first without a year, that one photo alone.
        keysCase(QStringLiteral("keys-no-year-") + end, large, small, [&](KeysAlbum& album) {
            album.leaveWithoutYearOnly(album.photo(last));
            tresko::AlbumData& data = album.context().data;
            const double seconds = timed({}, [&] { data.moveToFirstPhotoWithoutYear(); }, kQuickTimesARound);
            KeysAlbum::settle();
            album.requireEditorOn(album.photo(last), "no-year");
            return seconds;
        }, kGoal);
    }
}
