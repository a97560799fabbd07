/*
 * Shows rsViewer's photos four to a page. Each tile has a picture, the year, the event and place,
 * a list of people and icons for the description and the sound. FillViewerPage reads up to four
 * rows starting at the recordset's position and leaves the cursor just after them. The navigation
 * methods therefore move the cursor and then fill the page again, and gViewerCount records how
 * many rows the last fill read. MMControl2 loops the album's music; MMControl1 plays a photo's
 * sound, pausing the music and resuming it from the saved position when the sound ends.
 */
#include "browsing/viewer_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include "browsing/photo_info.h"
#include "browsing/zoom_openers.h"
#include "album/page_offsets.h"
#include "album/selected_search_rows.h"
#include "platform/button_face.h"
#include "platform/db/db_error.h"
#include "platform/db/names_by_id.h"
#include "platform/imaging/background_decoding.h"
#include "platform/imaging/picture.h"
#include "platform/message_box.h"
#include "platform/multimedia/media_device.h"
#include "platform/navigation_bar.h"
#include "platform/picture_background.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "shell/image_fitting.h"
#include "album/names_encoding.h"
#include "shell/position_marker.h"

namespace tresko {

namespace {

constexpr double kPhotoBox = 3375;
constexpr double kCommentsHeight = 2255;
// Slots go in reading order: 0 top left, 1 top right, 2 bottom left and 3 bottom right. Each
// slot's info panel sits to the left of its photo.
const std::array<QPointF, 4> kPhotoCorner = {QPointF(2400, 0), QPointF(8280, 0), QPointF(2400, 3480), QPointF(8280, 3480)};
const std::array<QPointF, 4> kInfoCorner = {QPointF(105, 0), QPointF(6000, 0), QPointF(120, 3465), QPointF(6000, 3465)};

QRectF photoBox(int slot) {
    return QRectF(kPhotoCorner[slot], QSizeF(kPhotoBox, kPhotoBox));
}


}  // namespace

Viewer::Viewer(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("Viewer"));
    setWindowTitle(QStringLiteral("Viewer"));
    setProperty("helpTitle", QStringLiteral("View Album"));
    setFixedSize(twipsToPixels(11760), twipsToPixels(7470));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(96, 80, 64));
    setPalette(grey);
    addPictureBackground(this, context_.folder.path(QStringLiteral("Media/StartBackground.jpg")), QStringLiteral("Background"));
    buildControls();
    // The constructor fills the first page at once from rsViewer as it stands.
    load();
    connect(&context_.data.notifier, &AlbumNotifier::photosChanged, this, &Viewer::refreshAfterEdits);
    connect(&context_.data.notifier, &AlbumNotifier::picturesChanged, this, &Viewer::drawPicturesAgain);
    // A person added or renamed shows at once under the photos shown.
    connect(&context_.data.notifier, &AlbumNotifier::namesChanged, this, [this](NameKind kind) {
        if (kind == NameKind::People) showNamesAgain();
    });
    // The sub-album shown lost, gained or reordered photos: it shows again from its first page.
    connect(&context_.data.notifier, &AlbumNotifier::subAlbumPhotosChanged, this, [this](int albumId) {
        // Changes to other albums are ignored. So is a change that arrives after this window has
        // left the registry but before it is deleted.
        if (albumId > 0 && albumId == tag_.toInt() && context_.windows.windows().contains(this)) showFromFirstPage();
    });
}

void Viewer::buildControls() {
    const QString media = context_.folder.path(QStringLiteral("Media")) + u'/';
    const QPixmap marker = markerPicture(context_.folder);
    for (int k = 0; k < 4; ++k) {
        Shape1[k] = makeControl<QFrame>(this, "Shape1", photoBox(k));
        Shape1[k]->setObjectName(QStringLiteral("Shape1(%1)").arg(k));
        // The frame lets clicks through to the picture under it, so the event filter on Image1
        // receives them.
        Shape1[k]->setAttribute(Qt::WA_TransparentForMouseEvents);
        Image1[k] = makeControl<QLabel>(this, "Image1", photoBox(k));
        Image1[k]->setObjectName(QStringLiteral("Image1(%1)").arg(k));
        Image1[k]->setScaledContents(true);
        // Clicks on the picture and on both icons are handled in eventFilter, not by the labels.
        Image1[k]->installEventFilter(this);
        Info[k] = makeControl<QWidget>(this, "Info", QRectF(kInfoCorner[k], QSizeF(2175, 3375)));
        Info[k]->setObjectName(QStringLiteral("Info(%1)").arg(k));
        Info[k]->setAutoFillBackground(true);
        QPalette paper = Info[k]->palette();
        paper.setColor(QPalette::Window, QColor(245, 245, 158));
        Info[k]->setPalette(paper);
        addPictureBackground(Info[k], media + QStringLiteral("BGpaper.jpg"), QStringLiteral("BGpaper"), QRectF(0, 0, 2175, 1140));
        txtYear[k] = makeControl<QLabel>(Info[k], "txtYear", QRectF(0, 0, 2175, 390));
        txtYear[k]->setObjectName(QStringLiteral("txtYear(%1)").arg(k));
        txtYear[k]->setAlignment(Qt::AlignCenter);
        QFont year(QStringLiteral("Liberation Serif"), -1, QFont::Bold, true);
        year.setPointSizeF(shownPoints(16));
        txtYear[k]->setFont(year);
        txtPlace[k] = makeControl<QLabel>(Info[k], "txtPlace", QRectF(15, 390, 2145, 720));
        txtPlace[k]->setObjectName(QStringLiteral("txtPlace(%1)").arg(k));
        txtPlace[k]->setWordWrap(true);
        txtPlace[k]->setTextFormat(Qt::PlainText);
        txtPlace[k]->setStyleSheet(QStringLiteral("color: rgb(110, 0, 0);"));
        QFont place(QStringLiteral("Liberation Sans"));
        place.setPointSizeF(shownPoints(12));
        txtPlace[k]->setFont(place);
        Image2[k] = makeControl<QLabel>(Info[k], "Image2", QRectF(1815, 30, 330, 330));
        Image2[k]->setObjectName(QStringLiteral("Image2(%1)").arg(k));
        Image2[k]->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(20, 20));
        Image2[k]->setCursor(Qt::PointingHandCursor);
        Image2[k]->installEventFilter(this);
        Image3[k] = makeControl<QLabel>(Info[k], "Image3", QRectF(30, 30, 330, 330));
        Image3[k]->setObjectName(QStringLiteral("Image3(%1)").arg(k));
        Image3[k]->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(20, 20));
        Image3[k]->setCursor(Qt::PointingHandCursor);
        Image3[k]->installEventFilter(this);
        gridNames[k] = makeControl<QTableWidget>(Info[k], "gridNames", QRectF(0, 1140, 2175, 2235));
        gridNames[k]->setObjectName(QStringLiteral("gridNames(%1)").arg(k));
        gridNames[k]->setColumnCount(2);
        // The hidden second column holds each person's id, which showMarkerFor reads to find that
        // person's position.
        gridNames[k]->setColumnHidden(1, true);
        gridNames[k]->horizontalHeader()->hide();
        gridNames[k]->verticalHeader()->hide();
        gridNames[k]->horizontalHeader()->setStretchLastSection(true);
        gridNames[k]->setColumnWidth(0, twipsToPixels(2175) - 4);
        gridNames[k]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        gridNames[k]->setSelectionBehavior(QAbstractItemView::SelectRows);
        gridNames[k]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Row height is the grid's height divided by six, so six names show without scrolling.
        gridNames[k]->verticalHeader()->setDefaultSectionSize(twipsToPixels(2235) / 6);
        // Clicking a name places the marker on that person in the photo.
        connect(gridNames[k], &QTableWidget::cellClicked, this, [this, k](int row) { showMarkerFor(k, row); });
        addPictureOutline(Info[k], media + QStringLiteral("InfoBorder.png"), QStringLiteral("infoBorder"));
        context_.help.attach(gridNames[k], QStringLiteral("View Album*Names List"));
        context_.help.attach(Image1[k], QStringLiteral("View Album*Photos"));
    }
    Picture1 = makeControl<QLabel>(this, "Picture1", QRectF(0, 0, kMarkerWidth, kMarkerHeight));
    Picture1->setPixmap(marker);
    Picture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The marker stays hidden until a name is clicked.
    Picture1->hide();

    const CommentsBoxControls comments = makeCommentsBox(this, QSizeF(2190, kCommentsHeight), "Label2");
    CommentsBox = comments.box;
    lblComments = comments.text;
    Command10 = comments.close;

    buildNavigationBar(makeControl<QWidget>(this, "Picture2", QRectF(120, 6960, 4215, 495)), media,
                       {{Command7, "Command7", QRectF(30, 45, 600, 405)}, {Command2, "Command2", QRectF(660, 45, 600, 405)},
                        {PosLabel, "PosLabel", QRectF(1290, 45, 1635, 405)}, {Command1, "Command1", QRectF(2955, 45, 600, 405)},
                        {Command8, "Command8", QRectF(3585, 45, 600, 405)}},
                       {[this] { firstPage(); }, [this] { previousPage(); }, [this] { nextPage(); }, [this] { lastPage(); }});
    for (QPushButton* b : {Command1, Command2, Command7, Command8}) context_.help.attach(b, QStringLiteral("View Album*Navigation Buttons"));
    auto* actions = makeControl<QWidget>(this, "Picture3", QRectF(4440, 6960, 7215, 495));
    Command6 = makeCaptioned<QPushButton>(actions, "Command6", QStringLiteral("Zoom"), QRectF(30, 45, 1320, 405));
    Command3 = makeCaptioned<QPushButton>(actions, "Command3", QStringLiteral("Edit All"), QRectF(1380, 45, 1440, 405));
    Command9 = makeCaptioned<QPushButton>(actions, "Command9", QStringLiteral("E-Mail"), QRectF(2850, 45, 1320, 405));
    Command5 = makeCaptioned<QPushButton>(actions, "Command5", QStringLiteral("Edit Sub-Album"), QRectF(4200, 45, 1620, 405));
    Command4 = makeCaptioned<QPushButton>(actions, "Command4", QStringLiteral("Done"), QRectF(5850, 45, 1335, 405));
    for (QPushButton* b : {Command3, Command5, Command6, Command9}) setButtonFace(b, media + QStringLiteral("Btn_Org.jpg"));
    setButtonFace(Command4, media + QStringLiteral("Btn_Brn.jpg"));
    // Edit Sub-Album is for sub-albums only.
    Command5->setEnabled(false);
    // E-Mail is offered only when an opener for it has been registered.
    Command9->setEnabled(static_cast<bool>(context_.openers.emailPage));

    MMControl1 = new MediaDevice(this);
    MMControl2 = new MediaDevice(this);
    // When a photo's sound ends, stopPhotoSound closes it and resumes the album's music.
    connect(MMControl1, &MediaDevice::done, this, &Viewer::stopPhotoSound);
    // A photo's sound that cannot be opened ends at once, and the music goes on.
    connect(MMControl1, &MediaDevice::refused, this, &Viewer::stopPhotoSound);

    connect(Command3, &QPushButton::clicked, this, &Viewer::editPhotos);
    connect(Command6, &QPushButton::clicked, this, [this] {
        const int selected = selectedSlot();
        // Zoom with no tile selected opens the first tile.
        zoomInto(selected >= 0 ? selected : 0);
    });
    connect(Command4, &QPushButton::clicked, this, [this] { context_.windows.unload(this); });
    connect(Command9, &QPushButton::clicked, this, [this] {
        if (context_.openers.emailPage) context_.openers.emailPage(shownPage(), this);
    });
    connect(Command5, &QPushButton::clicked, this, [this] {
        // Both sounds stop before the modal editor opens.
        MMControl1->close();
        MMControl2->close();
        // The editor receives the viewer's album id, so it edits the album being shown.
        if (context_.openers.editSubAlbums) context_.openers.editSubAlbums(QStringLiteral("Viewer"), tag_.toInt(), this);
    });
    ContextHelp& help = context_.help;
    help.attach(Command3, QStringLiteral("View Album*Edit All/Selected"));
    help.attach(Command4, QStringLiteral("View Album*Done"));
    help.attach(Command5, QStringLiteral("View Album*Remove From Album"));
    help.attach(Command6, QStringLiteral("View Album*Zoom"));
    help.attach(Command9, QStringLiteral("View Album*E-Mail"));
}

void Viewer::setAlbum(const QString& tag, const QString& name) {
    // The same tag only updates the name, and its music keeps playing.
    const bool otherAlbum = tag != tag_;
    tag_ = tag;
    albumName_ = name;
    if (!otherAlbum) return;
    // The album's own music, when it has one, plays in a loop while the viewer shows it.
    MMControl2->close();
    // A different album first closes the previous album's music, even when the new album has none.
    bool isAlbum = false;
    const int albumId = tag.toInt(&isAlbum);
    // A tag that is not a number, such as the empty tag of search results, gives no music.
    musicPath_ = isAlbum ? context_.paths.albumSound(albumId) : QString();
    if (!musicPath_.isEmpty() && MMControl2->open(musicPath_)) {
        MMControl2->setLooping(true);
        MMControl2->play();
    }
}

void Viewer::playPhotoSound(const QString& path) {
    MMControl1->close();
    // The music's position is saved before it closes, so stopPhotoSound can resume from that
    // point.
    if (MMControl2->isOpen()) {
        musicPosition_ = MMControl2->position();
        MMControl2->close();
    }
    // A file that cannot be opened emits done at once, so stopPhotoSound runs and the music
    // resumes.
    if (MMControl1->open(path)) MMControl1->play();
    else emit MMControl1->done();
}

void Viewer::stopPhotoSound() {
    MMControl1->close();
    // The music reopens only when it was closed. It resumes looping from the saved position.
    if (!musicPath_.isEmpty() && !MMControl2->isOpen() && MMControl2->open(musicPath_)) {
        MMControl2->setLooping(true);
        MMControl2->setPosition(musicPosition_);
        MMControl2->play();
    }
}

void Viewer::endPhotoSound(const QString& path) {
    // Only the named sound is stopped; a different photo's sound keeps playing.
    if (MMControl1->isOpen() && MMControl1->fileName() == path) stopPhotoSound();
}

void Viewer::closeEvent(QCloseEvent* event) {
    // Both devices close, so no sound outlives the window.
    MMControl1->close();
    MMControl2->close();
    QWidget::closeEvent(event);
}

void Viewer::load() {
    // A new load forgets the previous selection's filter before it reads the selection again.
    selectionKeys_.clear();
    startFromSelection();
}

void Viewer::startFromSelection() {
    ProgramState& state = context_.state;
    db::Recordset& photos = state.rsViewer;
    if (!photos.isOpen()) return;
    try {
        // When gViewFrom is "Viewer", the recordset keeps its position and the page fills from
        // there.
        if (state.gViewFrom != QLatin1String("Viewer")) {
            const SearchSelection selected = findSearchSelection(state, photos, context_.data.AlbumDB);
            if (selected.rows.size() == 1) {
                // With one selected row, the page containing it is shown. For example, row 9 gives
                // offset 4 × 2 = 8, the start of the third page.
                photos.move(4 * (selected.rows.front() / 4), db::MoveStart::First);
            } else if (selected.rows.size() > 1) {
                // Only the selected photos, in the order of the results.
                selectionKeys_ = selected.keys;
                // With several selected rows, the recordset is filtered to their keys, so only
                // those photos page through.
                keepSelection(photos);
            } else {
                photos.moveFirst();
            }
        }
    } catch (const db::DbError& error) {
        // After a database error the page still fills, from wherever the recordset stands.
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
    FillViewerPage();
}

void Viewer::keepSelection(db::Recordset& photos) const {
    // With no kept keys, the recordset's filter is left as it is.
    if (!selectionKeys_.isEmpty()) photos.setFilter(QStringLiteral("PictureID"), selectionKeys_);
}

void Viewer::clearSelectionFrames() {
    // Every tile returns to the unselected look, and the pictures are raised back above their
    // frames.
    for (QFrame* frame : Shape1) frame->setStyleSheet(QStringLiteral("QFrame { background: rgb(224, 224, 224); border: 1px solid black; }"));
    for (QLabel* image : Image1) image->raise();
    Command3->setText(QStringLiteral("Edit All"));
}

int Viewer::selectedSlot() const {
    // The selection is stored as a "selected" property on each frame; -1 means no tile is
    // selected.
    for (int k = 0; k < 4; ++k)
        if (Shape1[k]->property("selected").toBool()) return k;
    return -1;
}

void Viewer::selectSlot(int slot) {
    // An empty tile cannot be selected.
    if (Image1[slot]->pixmap().isNull()) return;
    const bool wasSelected = Shape1[slot]->property("selected").toBool();
    for (QFrame* frame : Shape1) frame->setProperty("selected", false);
    clearSelectionFrames();
    // Clicking the selected tile again only deselects it.
    if (wasSelected) return;
    Shape1[slot]->setProperty("selected", true);
    // A yellow tint over the photo and a red border mark the selected tile.
    Shape1[slot]->setStyleSheet(QStringLiteral("QFrame { background: rgba(255, 255, 0, 90); border: 3px solid red; }"));
    // The frame is raised over the picture so its tint shows, and the marker is raised over the
    // frame.
    Shape1[slot]->raise();
    Picture1->raise();
    Command3->setText(QStringLiteral("Edit Selected"));
}

ViewerPage Viewer::shownPage() const {
    ViewerPage page;
    for (int k = 0; k < 4; ++k) {
        // A hidden tile had no row on this page and is left out.
        if (Shape1[k]->isHidden()) continue;
        page.photos.push_back({slotIds_[k], txtYear[k]->text(), txtPlace[k]->text(), Shape1[k]->property("selected").toBool()});
    }
    page.albumName = albumName_;
    return page;
}

void Viewer::FillViewerPage() {
    ProgramState& state = context_.state;
    db::Recordset& photos = state.rsViewer;
    // No statement between here and the restore returns early; database errors are caught inside
    // the loop.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Picture1->hide();
    // Place and event names are read once for the whole page, not once per tile.
    const QHash<qint64, QString> places = db::namesById(context_.data.rsPlaces, QStringLiteral("PlaceID"), QStringLiteral("PlaceName"));
    const QHash<qint64, QString> events = db::namesById(context_.data.rsEvents, QStringLiteral("EventID"), QStringLiteral("EventName"));
    QString problem;  // told once, after the page is drawn
    const QHash<int, QString> people = peopleNames(problem);
    // The page's pictures decode side by side while its rows are read.
    PictureDecoder decoder(4);
    const QSize box(twipsToPixels(kPhotoBox), twipsToPixels(kPhotoBox));
    std::array<std::future<BoxedPicture>, 4> pictures;
    // Each tile reads the current row and then moves to the next one. Once the end is reached, the
    // remaining tiles are emptied and hidden.
    for (int k = 0; k < 4; ++k) {
        Shape1[k]->setProperty("selected", false);
        if (!photos.isOpen() || photos.eof()) {
            Image1[k]->clear();
            Info[k]->hide();
            Shape1[k]->hide();
            continue;
        }
        try {
            const QString pictureId = photos.value(QStringLiteral("PictureID")).toString();
            slotIds_[k] = pictureId;
            Image1[k]->setProperty("tag", pictureId);
            // Each tile overwrites gPicPath, so it ends holding the path of the last tile filled.
            state.gPicPath = context_.paths.picture(pictureId);
            // Decoded at the size the tile shows, never at the photo's own size; shown below.
            pictures[k] = decoder.inBox(context_.paths.shownPicture(pictureId), box);
            Info[k]->show();
            Shape1[k]->show();

            const QVariant year = photos.value(QStringLiteral("Year"));
            txtYear[k]->setText(year.isNull() ? QString() : year.toString());
            txtPlace[k]->setText(eventInPlace(photos.value(QStringLiteral("EventID")), photos.value(QStringLiteral("PlaceID")),
                                              events, places));
            const QVariant description = photos.value(QStringLiteral("Description"));
            slotDescriptions_[k] = description.isNull() ? QString() : description.toString();
            Image2[k]->setVisible(!slotDescriptions_[k].isEmpty());
            Image3[k]->setVisible(!context_.paths.sound(pictureId).isEmpty());
            CommentsBox->hide();

            const QVariant cords = photos.value(QStringLiteral("NamesCords"));
            slotCords_[k] = cords.isNull() ? QStringList() : cords.toString().split(u',');
            // The positions are copied into the shared state per slot as well as kept for
            // showMarkerFor.
            state.gSlotCords[k] = slotCords_[k];
            slotPeople_[k] = {photos.value(QStringLiteral("NamesInPhoto")), cords};
            fillSlotNames(k, people);
        } catch (const db::DbError& error) {
            // Only the first error is kept, and it is shown after the page is drawn.
            if (problem.isEmpty()) problem = error.message();
        }
        // The cursor moves on even after an error, so one unreadable row does not stop the page.
        photos.moveNext();
        // This ends as the number of rows the page read. A page that reads no row leaves the
        // previous value.
        state.gViewerCount = k + 1;
    }
    for (int k = 0; k < 4; ++k) {
        // The decoded pictures are collected in slot order after every row has been read, so
        // decoding overlaps the reads.
        if (!pictures[k].valid()) continue;  // no photo, or its row could not be read
        const BoxedPicture picture = pictures[k].get();
        // gPicture ends holding the image of the last tile shown.
        state.gPicture = picture.image;
        showSlotPicture(k, picture);
    }
    clearSelectionFrames();
    // Navigation, Edit and Zoom are enabled only while the recordset has rows.
    const bool any = photos.isOpen() && photos.recordCount() > 0;
    for (QPushButton* b : {Command1, Command2, Command7, Command8, Command3, Command6}) b->setEnabled(any);
    setPageLabel();
    QApplication::restoreOverrideCursor();
    if (!problem.isEmpty()) showMessage(this, problem, windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
}

void Viewer::showSlotPicture(int slot, const BoxedPicture& picture) {
    // The label first gets the whole box back, so a previous photo's fitted size does not carry
    // over.
    setTwipsGeometry(Image1[slot], photoBox(slot));
    FitImageItem(Image1[slot], picture.natural.width(), picture.natural.height(), kPhotoBox, kPhotoBox);
    Image1[slot]->setPixmap(QPixmap::fromImage(picture.image));
    Image1[slot]->show();
}

void Viewer::drawPicturesAgain(const QStringList& pictureIds) {
    // A viewer that is closed but not yet deleted ignores the notice.
    if (!context_.windows.windows().contains(this)) return;
    const QSize box(twipsToPixels(kPhotoBox), twipsToPixels(kPhotoBox));
    for (int k = 0; k < 4; ++k) {
        if (Shape1[k]->isHidden() || !pictureIds.contains(slotIds_[k])) continue;
        BoxedPicture picture;
        // Only tiles showing one of the changed ids are decoded again, one after another on this
        // thread.
        picture.image = loadPictureInBox(context_.paths.shownPicture(slotIds_[k]), box, &picture.natural);
        showSlotPicture(k, picture);
        // A marker stands where a person was on the picture as it was.
        Picture1->hide();
    }
}

QHash<int, QString> Viewer::peopleNames(QString& problem) {
    try {
        return context_.data.peopleNames();
    } catch (const db::DbError& error) {
        // The photos are shown all the same, their people's rows left empty.
        if (problem.isEmpty()) problem = error.message();
        // With no names, the photos still show; only their lists of people stay empty.
        return {};
    }
}

void Viewer::fillSlotNames(int slot, const QHash<int, QString>& people) {
    fillNamesGrid(gridNames[slot], slotPeople_[slot], people, QIcon(Picture1->pixmap()), 6);
}

void Viewer::showNamesAgain() {
    if (!context_.windows.windows().contains(this)) return;
    QString problem;
    const QHash<int, QString> people = peopleNames(problem);
    // Only visible tiles are refilled; the pictures and the page position stay as they are.
    for (int k = 0; k < 4; ++k)
        if (!Shape1[k]->isHidden()) fillSlotNames(k, people);
    if (!problem.isEmpty()) showMessage(this, problem, windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
}

PrintContent Viewer::printContent() {
    ViewerPrint print;
    for (int k = 0; k < 4; ++k) {
        // An empty tile leaves its print tile as it was constructed.
        if (Image1[k]->pixmap().isNull()) continue;
        ViewerTile& tile = print.tiles[k];
        tile.photo = {context_.paths.shownPicture(slotIds_[k]), twipsGeometry(Image1[k])};
        tile.infoWidth = twipsGeometry(Info[k]).width();
        // The names grid is printed as an image of the widget as it looks now.
        tile.namesGrid = gridNames[k]->grab().toImage();
        tile.namesGridSize = twipsGeometry(gridNames[k]).size();
        tile.year = txtYear[k]->text();
        tile.place = txtPlace[k]->text();
    }
    return print;
}

void Viewer::setPageLabel() {
    const db::Recordset& photos = context_.state.rsViewer;
    const int count = photos.isOpen() ? photos.recordCount() : 0;
    // Pages are rounded up: 9 photos make 3 pages.
    const int pages = (count + 3) / 4;
    // At the end of the recordset, the last page is shown as the current one; with no photos the
    // label reads "Page 0 of 0".
    if (count == 0 || photos.eof()) {
        PosLabel->setText(QStringLiteral("Page %1 of %1").arg(pages));
        return;
    }
    // After a fill the cursor stands past the page shown. Its position divided by four, rounded to
    // nearest with ties to even, gives the page number.
    PosLabel->setText(QStringLiteral("Page %1 of %2").arg(roundHalfEven(photos.absolutePosition() / 4.0)).arg(pages));
}

void Viewer::firstPage() {
    context_.state.rsViewer.moveFirst();
    FillViewerPage();
    // The label is set directly after the fill, replacing what setPageLabel wrote.
    const int pages = (context_.state.rsViewer.recordCount() + 3) / 4;
    PosLabel->setText(QStringLiteral("Page 1 of %1").arg(pages));
}

void Viewer::lastPage() {
    db::Recordset& photos = context_.state.rsViewer;
    // lastPageOffset gives the first row of the last page from the count and the page size of
    // four.
    photos.move(lastPageOffset(photos.recordCount(), 4), db::MoveStart::First);
    FillViewerPage();
}

void Viewer::nextPage() {
    // Unless it is at the end, the cursor already stands on the next page's first row, because the
    // last fill left it there.
    if (context_.state.rsViewer.eof()) {
        showMessage(this, QStringLiteral("No More Records!"));
        return;
    }
    FillViewerPage();
}

void Viewer::previousPage() {
    ProgramState& state = context_.state;
    db::Recordset& photos = state.rsViewer;
    auto refuse = [this] { showMessage(this, QStringLiteral("No More Records!")); };
    // With fewer than five photos there is only one page. Position 5 is treated as the first page
    // being shown.
    if (photos.recordCount() < 5 || photos.absolutePosition() == 5) return refuse();
    // Past the end, the cursor steps back onto the last row, and that row is taken off the count
    // to rewind.
    if (photos.eof() && !photos.bof()) {
        photos.moveLast();
        state.gViewerCount -= 1;
    }
    if (photos.absolutePosition() < 5) return refuse();
    // The cursor goes back over the page shown and four rows more. After a full page, gViewerCount
    // 4 gives a move of -8.
    photos.move(-(state.gViewerCount + 4));
    // A move past the start lands on the first row.
    if (photos.bof()) photos.moveFirst();
    FillViewerPage();
}

void Viewer::showMarkerFor(int slot, int row) {
    // A photo without stored positions leaves the marker as it is.
    if (slotCords_[slot].isEmpty()) return;
    // The person's id is read from the hidden column; a row without that item hides the marker.
    const QTableWidgetItem* id = gridNames[slot]->item(row, 1);
    const auto mark = id ? markedPositionOf(slotCords_[slot].join(u','), id->text().toInt()) : std::nullopt;
    if (!mark) {
        Picture1->hide();
        return;
    }
    // Stored on the editor's 5760-twip picture; the tile shows it 3375 twips long.
    const QRectF photo = twipsGeometry(Image1[slot]);
    setTwipsGeometry(Picture1, markerPlace(photo, mark->x, mark->y, kPhotoBox / kMarkedPictureSide));
    Picture1->raise();
    Picture1->show();
}

void Viewer::zoomInto(int slot) {
    // Nothing happens without a zoom opener, a photo id or a shown picture.
    if (!context_.openers.zoomPhotos || slotIds_[slot].isEmpty() || Image1[slot]->pixmap().isNull()) return;
    ProgramState& state = context_.state;
    // The viewer's photos hold only its selection, when it shows one: the zoom shows the same.
    if (!zoomOnto(state.rsZoom, state.rsViewer, slotIds_[slot])) return;
    // Named by what this viewer shows, whichever window opened since.
    context_.openers.zoomPhotos(tag_.isEmpty() ? QStringLiteral("Full Size Results For: ") + searchCriteria_
                                               : QStringLiteral("Full Size View: ") + albumName_);
}

void Viewer::showComments(int slot) {
    lblComments->setPlainText(slotDescriptions_[slot]);
    // The comments box slides up over the tile's info panel.
    slideCommentsUp(CommentsBox, twipsGeometry(Info[slot]), kCommentsHeight);
}

void Viewer::editPhotos() {
    if (!context_.openers.editPhotos) return;
    MMControl1->close();
    MMControl2->close();
    const int selected = selectedSlot();
    // The selected tile's photo becomes the editor's current row. With no selection, the editor
    // opens on the recordset as it stands.
    const QString pictureId = selected >= 0 ? slotIds_[selected] : QString();
    ProgramState& state = context_.state;
    // An open data editor is unloaded first, because rsPhotoAlbum is reopened underneath it.
    if (QWidget* open = context_.windows.find(QStringLiteral("DBeditor"))) context_.windows.unload(open);
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    try {
        photos.close();
        // rsPhotoAlbum is reopened from the viewer's query and parameters and then filtered to the
        // same selection, so the editor shows the same photos.
        photos.open(state.rsViewer.source(), state.rsViewer.parameters());
        keepSelection(photos);
        if (!pictureId.isEmpty()) photos.findKey(QStringLiteral("PictureID"), pictureId);
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    context_.openers.editPhotos(tag_.isEmpty() ? QStringLiteral("Editing Search Results For: ") + searchCriteria_
                                               : QStringLiteral("Editing Album: ") + albumName_);
}

void Viewer::showFromFirstPage() {
    // showAgainFrom(0) requeries and fills the page from the first row.
    if (context_.state.rsViewer.isOpen()) showAgainFrom(0);
}

void Viewer::refreshAfterEdits() {
    // A window closed but not yet deleted no longer shows the album.
    if (!context_.windows.windows().contains(this)) return;
    ProgramState& state = context_.state;
    db::Recordset& photos = state.rsViewer;
    if (!photos.isOpen()) return;
    // This is the offset of the page now shown. At the end it is gViewerCount rows before the
    // count, or 5 when no count is recorded; elsewhere it is five rows before the cursor. For
    // example, with 10 photos and a last page of 2 rows: 10 − 2 = 8.
    showAgainFrom(photos.eof() ? photos.recordCount() - (state.gViewerCount < 1 ? 5 : state.gViewerCount)
                               : photos.absolutePosition() - 5);
}

void Viewer::showAgainFrom(int offset) {
    db::Recordset& photos = context_.state.rsViewer;
    try {
        photos.requery();
    } catch (const db::DbError& error) {
        // Another window's change, saved already, asked for this redraw: the page shown stays,
        // and the user learns why it no longer follows the album.
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // An album that has become empty closes the viewer.
    if (photos.recordCount() == 0) {
        context_.windows.unload(this);
        return;
    }
    // A single photo always shows from the first row.
    if (photos.recordCount() == 1) photos.moveFirst();
    else {
        // pageOffsetWithin fits the old offset to the new count, since rows may have been added or
        // removed.
        photos.move(pageOffsetWithin(offset, photos.recordCount(), 4), db::MoveStart::First);
        if (photos.bof()) photos.moveFirst();
    }
    FillViewerPage();
}

bool Viewer::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < 4; ++k) {
        // A double click on a picture zooms into it; a double click on an empty tile is consumed
        // and does nothing.
        if (watched == Image1[k] && event->type() == QEvent::MouseButtonDblClick) {
            if (!Image1[k]->pixmap().isNull()) zoomInto(k);
            return true;
        }
        // A release on a picture toggles that tile's selection.
        if (watched == Image1[k] && event->type() == QEvent::MouseButtonRelease) {
            selectSlot(k);
            return true;
        }
        // The sound icon shows only for photos that have a sound, so a release on it plays that
        // sound.
        if (watched == Image3[k] && event->type() == QEvent::MouseButtonRelease) {
            playPhotoSound(context_.paths.sound(slotIds_[k]));
            return true;
        }
        if (watched == Image2[k] && event->type() == QEvent::MouseButtonRelease) {
            showComments(k);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tresko
