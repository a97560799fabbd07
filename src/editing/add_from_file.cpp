/*
 * Lets the user pick picture files by drive, folder and file list, preview the current one and add
 * the selected ones to the album by copying or moving them. The three lists feed one another: a
 * drive roots the folder list, and a folder fills the file list and is kept in
 * context_.state.gLastDir so startFolder can open there next time. The selection enables the
 * insert button, while the current row drives the preview. insert hands the selected paths to
 * importPhotos and shows its progress through callbacks in a group that takes the help frame's
 * place.
 */
#include "editing/add_from_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <exception>
#include <new>

#include "album/photo_import.h"
#include "platform/drive_list.h"
#include "platform/file_list.h"
#include "platform/folder_list.h"
#include "platform/imaging/picture.h"
#include "platform/message_box.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "shell/modal_help_frame.h"

namespace tresko {

// Each control is placed by a rectangle in twips (left, top, width, height) relative to its
// parent, so the controls inside Frame1, Frame2 and frmProgress are offset from their group box.
PickaPic::PickaPic(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), context_(context) {
    setObjectName(QStringLiteral("PickaPic"));
    setWindowTitle(QStringLiteral("Add From File"));
    setFixedSize(twipsToPixels(7395), twipsToPixels(6330 - 300));

    Label1 = makeControl<QLabel>(this, "Label1", QRectF(120, 60, 7140, 420));
    Label1->setText(QStringLiteral("Pick the Picture you want to add to your Album: (Supported Files- Jpg, Bmp, Tif, Png, "
                                   "Tga, Ico, Pcx)"));
    Label1->setWordWrap(true);
    Drive1 = makeControl<DriveList>(this, "Drive1", QRectF(120, 540, 3360, 330));
    Dir1 = makeControl<FolderList>(this, "Dir1", QRectF(120, 930, 3360, 2100));
    File1 = makeControl<FileList>(this, "File1", QRectF(120, 3090, 3360, 2040));
    File1->setPatterns(pictureFilePatterns());

    Frame2 = makeControl<QGroupBox>(this, "Frame2", QRectF(3600, 480, 3660, 2640));
    Frame2->setTitle(QStringLiteral("Preview"));
    ImgX1 = makeControl<QLabel>(Frame2, "ImgX1", QRectF(120, 300, 3420, 2220));
    ImgX1->setAlignment(Qt::AlignCenter);

    Frame1 = makeControl<QGroupBox>(this, "Frame1", QRectF(3600, 3180, 1800, 900));
    Frame1->setTitle(QStringLiteral("Transfer Method"));
    Option1 = makeControl<QRadioButton>(Frame1, "Option1", QRectF(120, 270, 1620, 270));
    Option1->setText(QStringLiteral("Copy Files"));
    Option1->setChecked(true);
    Option2 = makeControl<QRadioButton>(Frame1, "Option2", QRectF(120, 570, 1620, 270));
    Option2->setText(QStringLiteral("Move Files"));
    chkSize = makeControl<QCheckBox>(this, "chkSize", QRectF(5460, 3240, 1800, 780));
    chkSize->setText(QStringLiteral("Reduce size for\nimages over 300k"));  // a check box wraps no caption itself
    chkSize->setStyleSheet(QStringLiteral("QCheckBox { }"));

    frmProgress = makeControl<QGroupBox>(this, "frmProgress", QRectF(3600, 4140, 3660, 660));
    frmProgress->setTitle(QStringLiteral("Adding New Photos, Please Wait"));
    ProgressBar1 = makeControl<QProgressBar>(frmProgress, "ProgressBar1", QRectF(120, 270, 3420, 300));
    // frmProgress covers the same area as Help, which starts at the same corner and is taller.
    // insert swaps the two: it hides Help and shows the progress group, then swaps them back when
    // the import ends.
    frmProgress->hide();

    Help = new ModalHelpFrame(context_.data.rsHelp, this);
    setTwipsGeometry(Help, QRectF(3600, 4140, 3660, 1000));
    Help->lower();

    OK = makeControl<QPushButton>(this, "OK", QRectF(3600, 5220, 1800, 420));
    OK->setText(QStringLiteral("Insert Single"));
    // The button stays disabled until selectionChanged sees at least one selected file. insert
    // disables it again once an import has run.
    OK->setEnabled(false);
    Cancel = makeControl<QPushButton>(this, "Cancel", QRectF(5460, 5220, 1800, 420));
    Cancel->setText(QStringLiteral("Cancel"));

    connect(Drive1, &DriveList::driveChosen, this, &PickaPic::driveChanged);
    connect(Dir1, &FolderList::pathChanged, this, &PickaPic::folderChanged);
    connect(File1, &QListWidget::itemSelectionChanged, this, &PickaPic::selectionChanged);
    connect(File1, &QListWidget::currentRowChanged, this, &PickaPic::showPreview);
    connect(OK, &QPushButton::clicked, this, &PickaPic::insert);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Help->attach(Dir1, QStringLiteral("Add From File*Directory List"));
    Help->attach(File1, QStringLiteral("Add From File*File List"));
    Help->attach(Frame1, QStringLiteral("Add From File*Transfer Method"));
    Help->attach(Option1, QStringLiteral("Add From File*Copy Files"));
    Help->attach(Option2, QStringLiteral("Add From File*Move Files"));
    Help->attach(OK, QStringLiteral("Add From File*Add Files"));

    // The drive is set from the start folder first, so that the folder list can be rooted at that
    // drive before it moves to the folder itself.
    const QString start = startFolder();
    Drive1->setDriveOf(start);
    Dir1->setRoot(Drive1->drive());
    Dir1->setPath(start);
    modalHelp(QStringLiteral("Add From File*Help"));
}

QString PickaPic::startFolder() const {
    // The folder last shown in this run, unless it is one of the album's own: photos are
    // never added from there.
    const QString last = context_.state.gLastDir;
    // gLastDir is used only when it is non-empty, still exists as a folder and is not one of the
    // album's folders.
    if (!last.isEmpty() && QFileInfo(last).isDir() && !isInAlbumFolders(context_.folder, last)) return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The fallback is the system Pictures folder when it exists, and otherwise the home folder.
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void PickaPic::modalHelp(const QString& key) {
    Help->modalHelp(key);
}

void PickaPic::driveChanged(const QString& root) {
    modalHelp(QStringLiteral("Add From File*Drive"));
    const QFileInfo drive(root);
    // When the drive is missing or unreadable, the message is shown and both lists keep the drive
    // they had before.
    if (!drive.isDir() || !drive.isReadable()) {
        showMessage(this, QStringLiteral("Drive Does Not Exist"));
        return;
    }
    Dir1->setRoot(root);
    Dir1->setPath(root);
}

void PickaPic::folderChanged(const QString& folder) {
    context_.state.gLastDir = folder;
    File1->setPath(folder);
}

void PickaPic::selectionChanged() {
    const QList<QListWidgetItem*> selected = File1->selectedItems();
    // An empty selection returns early, so the button keeps its previous state and caption.
    if (selected.isEmpty()) return;
    OK->setEnabled(true);
    OK->setText(selected.size() == 1 ? QStringLiteral("Insert Single") : QStringLiteral("Insert Multiple"));
}

void PickaPic::showPreview() {
    // The preview shows the entry clicked last.
    const QString path = File1->filePath(File1->currentRow());
    // An empty path returns before the wait cursor is set, so there is no override cursor left to
    // restore.
    if (path.isEmpty()) return;
    // Every path below reaches restoreOverrideCursor: loading errors are caught here rather than
    // left to leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    context_.state.gPicPath = path;
    QImage preview;
    QString failure;
    try {
        // The picture is decoded to fit the preview label's current size.
        preview = loadPictureInBox(path, ImgX1->size());
        if (preview.isNull()) failure = pictureFailure(path);
    } catch (const std::bad_alloc&) {
        failure = QStringLiteral("too large");
    } catch (const std::exception&) {
        failure = pictureFailure(path);
    }
    if (failure.isEmpty())
        ImgX1->setPixmap(QPixmap::fromImage(preview));
    else
        ImgX1->setText(QStringLiteral("No preview: ") + failure);
    QApplication::restoreOverrideCursor();
}

void PickaPic::insert() {
    if (isInAlbumFolders(context_.folder, File1->path())) {
        showMessage(this,
                    QStringLiteral("The pictures in the album's own Photos and Thumbnails folders are already in the "
                                   "album.\nChoose the folder that holds the pictures you want to add."),
                    QStringLiteral("Add From File"), MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    QStringList sources;
    // Sources are gathered in list order, which is the order importPhotos receives them in.
    for (int row = 0; row < File1->count(); ++row)
        if (File1->item(row)->isSelected()) sources << File1->filePath(row);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The range is at least 1, so with no sources it is 0..1 rather than 0..0, which a
    // QProgressBar would draw as a busy indicator.
    ProgressBar1->setRange(0, std::max(1, static_cast<int>(sources.size())));
    ProgressBar1->setValue(0);
    Help->hide();
    frmProgress->show();
    // repaint draws the progress group at once, because importPhotos runs to its end before
    // control returns to the event loop.
    repaint();

    ImportCallbacks callbacks;
    callbacks.progress = [this](int index, const QString&, const QImage& preview) {
        ProgressBar1->setValue(index);
        ImgX1->setPixmap(QPixmap::fromImage(preview));
        repaint();
    };
    std::vector<NotAdded> failures;
    // failures is captured by reference. This holds because importPhotos returns before failures
    // leaves scope.
    callbacks.failed = [&failures](const NotAdded& notAdded) { failures.push_back(notAdded); };
    // The wait cursor is lifted while the message box is up and set again afterwards, so the
    // import carries on with the wait cursor showing.
    callbacks.stopped = [this](const QString& message) {
        QApplication::restoreOverrideCursor();
        showMessage(this, message, QStringLiteral("Add From File"), MessageButtons::Ok, MessageIcon::Critical);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    ImportOptions options;
    options.moveSources = Option2->isChecked();
    options.reduceLarge = chkSize->isChecked();
    options.previewBox = ImgX1->size();
    // added is the count reported below. Files that were not added arrive through
    // callbacks.failed, not through this count.
    const int added = importPhotos(context_.data, context_.paths, sources, options, callbacks);

    frmProgress->hide();
    Help->show();
    // After an import the button is disabled until a new selection, and Cancel now reads "Done".
    OK->setEnabled(false);
    Cancel->setText(QStringLiteral("Done"));
    QApplication::restoreOverrideCursor();
    showMessage(this, QStringLiteral("%1 Files added to album.").arg(added) + notAddedText(failures),
                QStringLiteral("Add From File"), MessageButtons::Ok,
                failures.empty() ? MessageIcon::Information : MessageIcon::Warning);
    // The file list is read again, since moved files are no longer in the folder.
    File1->refresh();
}

void PickaPic::done(int result) {
    QDialog::done(result);
    // onClose_ runs after QDialog::done for every result, whether accepted or rejected, and only
    // when it has been set.
    if (onClose_) onClose_();
}

}  // namespace tresko
