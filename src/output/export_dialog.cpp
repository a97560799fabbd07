/*
 * Builds the Export dialog, keeps its destination on a drive that can be written, and runs one
 * sub-album export at a time. exportAlbum checks the choices, reads the album's photos and people,
 * and notes the export as pending in the album. It then runs exportWebAlbum on a worker thread
 * while a local event loop keeps the dialog painting and answering. The worker polls the atomic
 * cancel_ flag, which Cancel or closing the dialog sets, and sends progress back through a
 * blocking queued call to showProgress. When the thread ends, the pending note is settled,
 * setExporting(false) brings the controls back, and reportExport tells the outcome.
 */
#include "output/export_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <memory>

#include "album/album_queries.h"
#include "album/pending_files.h"
#include "album/web_album_rows.h"
#include "output/export/album_title.h"
#include "output/export/stopped_exports.h"
#include "output/export/web_album_export.h"
#include "platform/bound/data_list.h"
#include "platform/db/db_error.h"
#include "platform/default_program.h"
#include "platform/drive_list.h"
#include "platform/folder_list.h"
#include "platform/logging.h"
#include "platform/file_operations.h"
#include "platform/message_box.h"
#include "platform/save_or_tell.h"
#include "platform/twips.h"
#include "platform/wait_cursor.h"
#include "shell/app_context.h"

namespace tresko {

const QString Export::kTitle = QStringLiteral("Export Sub-Album");

namespace {

const QString kExportCaption = QStringLiteral("Export");
const QString kCancelCaption = QStringLiteral("Cancel");

}  // namespace

Export::Export(AppContext& context, QWidget* parent, VolumeLister volumes)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context),
      volumes_(std::move(volumes)) {
    setObjectName(QStringLiteral("Export"));
    setWindowTitle(kTitle);
    setFixedSize(twipsToPixels(5775), twipsToPixels(5175));

    Frame1 = makeCaptioned<QGroupBox>(this, "Frame1", QStringLiteral("Select Sub-Album To Export"), QRectF(120, 120, 2415, 3135));
    SubAlbumList = makeControl<db::DataList>(Frame1, "SubAlbumList", QRectF(120, 360, 2175, 2595));
    SubAlbumList->setRowSource(&context_.data.rsSubAlbums, QStringLiteral("albumName"), QStringLiteral("AlbumID"));

    Frame2 = makeCaptioned<QGroupBox>(this, "Frame2", QStringLiteral("Select Destination"), QRectF(2760, 120, 2895, 3135));
    Drive1 = new DriveList(Frame2, volumes_);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    setTwipsGeometry(Drive1, QRectF(120, 360, 2655, 315));
    Dir1 = makeControl<FolderList>(Frame2, "Dir1", QRectF(120, 840, 2655, 2115));

    Frame4 = makeCaptioned<QGroupBox>(this, "Frame4", QStringLiteral("Select Optimization"), QRectF(120, 3360, 5535, 855));
    Combo1 = makeControl<QComboBox>(Frame4, "Combo1", QRectF(120, 360, 5295, 315));
    // Typed text is kept out of the list (NoInsert), so a typed value is only seen through typed_.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->addItems({QStringLiteral("Optimize for 800X600 screens, Recommended for most viewers"),
                      QStringLiteral("Optimize for Web Uploading, Images will be smaller for fast web surfing"),
                      QStringLiteral("Optimize for 1024X768 screens, Recomended for fast computers"),
                      QStringLiteral("No optimization, original size photos")});

    Frame3 = makeCaptioned<QGroupBox>(this, "Frame3", QString(), QRectF(120, 4320, 5535, 735));
    Command2 = makeCaptioned<QPushButton>(Frame3, "Command2", QStringLiteral("Close"), QRectF(120, 240, 855, 375));
    ProgressBar1 = makeControl<QProgressBar>(Frame3, "ProgressBar1", QRectF(1200, 360, 3015, 255));
    ProgressBar1->setTextVisible(false);
    Label1 = makeControl<QLabel>(Frame3, "Label1", QRectF(1215, 165, 3015, 255));
    QFont status(QStringLiteral("Liberation Sans"));
    status.setPointSizeF(shownPoints(8.25));
    Label1->setFont(status);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->raise();
    Command1 = makeCaptioned<QPushButton>(Frame3, "Command1", kExportCaption, QRectF(4440, 240, 975, 375));

    ImgX1 = makeControl<QLabel>(this, "ImgX1", QRectF(2880, 960, 2655, 2175));
    ImgX1->setAlignment(Qt::AlignCenter);
    ImgX1->setStyleSheet(QStringLiteral("QLabel { background: black; }"));
    ImgX1->hide();

    // textEdited fires only for the user's own typing, so typed_ marks a typed value; picking an
    // entry from the list clears it again.
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(Combo1, &QComboBox::activated, this, [this] { typed_ = false; });
    connect(Drive1, &DriveList::driveChosen, this, &Export::driveChanged);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // One button serves as Export and as Cancel: while exporting it only raises the flag the
    // worker polls, and the running exportAlbum ends the export.
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (exporting_) cancel_ = true;
        else exportAlbum();
    });

    // The export folder is shown before anything else, and entry 0 (800X600) is the default
    // optimisation.
    showExportFolder();
    Combo1->setCurrentIndex(0);
}

int Export::optimisation() const {
    // Picking "No optimization" gives 3; once anything is typed the result is -1, even if the
    // typed text matches an entry.
    return typed_ ? -1 : Combo1->currentIndex();
}

QString Export::CleanAlbumTitle(QString& text) const {
    // The name is cleaned with the selected sub-album's bound AlbumID, and the caller's string is
    // replaced by the result as well as returned.
    text = cleanAlbumTitle(text, SubAlbumList->boundValue().toInt());
    return text;
}

void Export::showExportFolder() {
    // The folder is part of the installation; one taken away is made again.
    const QString exportFolder = context_.folder.path(QStringLiteral("Export"));
    // A non-empty reason means the folder could not be made; the user is warned, but the lists are
    // still placed.
    if (const QString reason = makeFoldersReason(exportFolder); !reason.isEmpty())
        showMessage(this, QStringLiteral("The folder %1 could not be made: %2").arg(QDir::toNativeSeparators(exportFolder), reason),
                    windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    Drive1->setDriveOf(exportFolder);
    Dir1->setRoot(Drive1->drive());
    // If the folder list cannot show the Export folder, for example because it could not be made,
    // it falls back to the program's root folder.
    if (!Dir1->setPath(exportFolder)) Dir1->setPath(context_.folder.root());
}

void Export::driveChanged(const QString& root) {
    const std::optional<Volume> volume = volumeHolding(volumes_(), root);
    // A drive not among the listed volumes, or not writable, is refused, and the lists go back to
    // the Export folder instead of staying on it.
    if (!volume || !isWritableVolume(*volume)) {
        showMessage(this, QStringLiteral("Sorry, drive is read-only or not ready. Please selcet a different one"));
        showExportFolder();
        return;
    }
    Dir1->setRoot(root);
    Dir1->setPath(root);
}

void Export::reject() {
    // The dialog stays until the export has stopped: closing it asks the export to stop.
    if (exporting_) {
        cancel_ = true;
        closeWhenStopped_ = true;
        return;
    }
    QDialog::reject();
}

void Export::setExporting(bool exporting) {
    exporting_ = exporting;
    // The choices and Close are locked so the job cannot change mid-run; Command1 stays enabled
    // because it is the Cancel button.
    for (QWidget* control : std::initializer_list<QWidget*>{Frame1, Frame2, Frame4, Command2}) control->setEnabled(!exporting);
    Command1->setText(exporting ? kCancelCaption : kExportCaption);
    ImgX1->setVisible(exporting);
    ImgX1->clear();
    if (exporting) {
        setCursor(Qt::WaitCursor);
        // The wait cursor covers the dialog, but Cancel keeps the arrow so it still looks
        // clickable.
        Command1->setCursor(Qt::ArrowCursor);
    } else {
        unsetCursor();
        // The status line and bar are cleared so that the next export starts from empty.
        Label1->clear();
        ProgressBar1->setValue(0);
    }
}

void Export::showProgress(const WebAlbumProgress& progress) {
    if (!exporting_) return;
    Label1->setText(QStringLiteral("%1 of %2 (now saving file:%3)").arg(progress.position).arg(progress.count).arg(progress.photoFile));
    // A progress report without a preview leaves the last photo shown.
    if (!progress.preview.isNull()) ImgX1->setPixmap(QPixmap::fromImage(progress.preview));
    ProgressBar1->setMaximum(progress.count);
    ProgressBar1->setValue(progress.position);
}

void Export::exportAlbum() {
    const QListWidgetItem* chosen = SubAlbumList->currentItem();
    // The item must exist, be selected and have text, and the list must have a bound value;
    // anything less gets the warning and no export.
    if (!chosen || !chosen->isSelected() || chosen->text().isEmpty() || SubAlbumList->boundText().isEmpty()) {
        showMessage(this, QStringLiteral("Please select Sub-Album to export from the list"), kTitle, MessageButtons::Ok,
                    MessageIcon::Warning);
        return;
    }
    // An empty template path means the web album source is missing, so nothing is read or noted.
    if (webAlbumTemplate(context_.folder).isEmpty()) {
        showMessage(this, QStringLiteral("Sorry, can not export albums, export source not found!"), kTitle,
                    MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    WebAlbumJob job;
    job.albumId = SubAlbumList->boundValue().toInt();
    job.albumName = chosen->text();
    job.destination = Dir1->path();
    job.optimisation = optimisation();
    // The preview box is taken from ImgX1's size, so the worker can size the previews to fit it.
    job.previewBox = ImgX1->size();
    job.volumes = volumes_;
    // An export only reads the album, but notes itself there before the disk is touched, so
    // that a start after a kill on the way finds it: without that note it is not made.
    const QString notExported = QStringLiteral("Sub-Album %1 was not exported; nothing was written.\n").arg(job.albumName);
    const SaveTelling telling{kTitle, MessageIcon::Warning, QStringLiteral("export again")};
    // Each waits, the window frozen, for as long as the album's busy timeout while another
    // program keeps the album locked: the hourglass says so, and is gone before a message.
    const bool read = changeOrTell(this, notExported + QStringLiteral("Its photos could not be read from the photo album."), [&] {
        const WaitCursor hourglass;
        job.photos = readWebAlbumPhotos(context_.data.AlbumDB, job.albumId);
        job.people = queries::peopleNames(context_.data.AlbumDB);
    }, telling);
    if (!read) return;
    const bool noted = changeOrTell(
        this,
        notExported + QStringLiteral("An export is first noted in the photo album, so that the next start can put right one "
                                     "that is stopped on the way, and the album refused that."),
        [&] {
            const WaitCursor hourglass;
            recordPendingExport(context_.data.AlbumDB, webAlbumFolder(job));
        },
        telling);
    if (!noted) return;

    // The photos are worked off this thread, so that the dialog paints its progress and
    // its Cancel answers.
    cancel_ = false;
    closeWhenStopped_ = false;
    setExporting(true);
    // An album of 0 photos still gets a maximum of 1; with a maximum of 0 a QProgressBar turns
    // into a busy indicator.
    ProgressBar1->setMaximum(std::max<int>(1, int(job.photos.size())));
    WebAlbumResult result;
    WebAlbumCallbacks callbacks;
    // Each photo is shown before the export asks whether to go on, so that Cancel stops it
    // at the photo the user saw; the other cores keep working meanwhile.
    callbacks.progress = [this](const WebAlbumProgress& progress) {
        // The worker blocks until showProgress has run on the dialog's thread, so the progress it
        // passes by reference stays alive for the whole call.
        QMetaObject::invokeMethod(this, [this, &progress] { showProgress(progress); }, Qt::BlockingQueuedConnection);
    };
    callbacks.cancelled = [this] { return cancel_.load(); };
    QEventLoop waiting;
    // The worker writes result, and result is read only after wait() has returned.
    std::unique_ptr<QThread> worker(QThread::create([&] { result = exportWebAlbum(context_.folder, job, callbacks); }));
    connect(worker.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    worker->start();
    // The local loop keeps events flowing until the thread finishes; wait() then makes sure the
    // thread has fully stopped before the unique_ptr deletes it.
    waiting.exec();
    worker->wait();
    try {
        // A failure to settle the note is only logged; the note stays in the album for the next
        // start to clear.
        settleExport(context_.data.AlbumDB, webAlbumFolder(job));
    } catch (const db::DbError& error) {
        qCWarning(logOutput).noquote() << "the finished export stays recorded; the next start clears the record:" << error.message();
    }
    setExporting(false);
    reportExport(result);
    // A close the user asked for during the export takes effect only now, after the result has
    // been reported.
    if (closeWhenStopped_) QDialog::reject();
}

void Export::reportExport(const WebAlbumResult& result) {
    switch (result.outcome) {
    case WebAlbumResult::Outcome::Exported: {
        const QString text = QStringLiteral("Sub-Album %1 was exported successfully\nYou can copy the content of folder: '%2' "
                                            "to your CD-W or upload it to the web.\n\nWould you like to view the exported album?")
                                 .arg(result.folderName, QDir::toNativeSeparators(result.folder));
        if (showMessage(this, text, kTitle, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) return;
        // The browser is asked to open the album's index page, and the callback tells the user the
        // reason if none opened it.
        nav(result.indexPage, this, [this, page = QDir::toNativeSeparators(result.indexPage)](const QString& reason) {
            showMessage(this, QStringLiteral("No web browser opened %1: %2.").arg(page, reason), kTitle, MessageButtons::Ok,
                        MessageIcon::Warning);
        });
        return;
    }
    case WebAlbumResult::Outcome::Cancelled:
        // A cancelled export is shown as information and a failed one as a warning; both use the
        // message the export wrote.
        showMessage(this, result.message, kTitle, MessageButtons::Ok, MessageIcon::Information);
        return;
    case WebAlbumResult::Outcome::Failed:
        showMessage(this, result.message, kTitle, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
}

}  // namespace tresko
