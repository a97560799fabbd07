/*
 * Shows the photos of rsZoom one at a time beside a panel with the year, event and place, the
 * comment and sound icons and the people in the photo, and lets the user zoom, pan, step through
 * the photos, run a timed slide show and go full screen. ShowZoomRecord shows the current row and
 * then moves rsZoom one row past it, decoding that next picture ahead, so the cursor always stands
 * one after the photo shown; next, previous, slideTick and followAlbumChange all rely on this.
 * Sizes and offsets are kept in twips: photoTwips_ is the size shown, the scroll bars' values are
 * how far the photo is pushed left and up, and movePhoto places Image1 and the marker from these.
 * The album notifier's signals redraw the picture, the names or the whole row when another window
 * changes them.
 */
#include "browsing/zoom_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "browsing/full_screen.h"
#include "platform/multimedia/media_device.h"
#include "browsing/photo_info.h"
#include "platform/button_face.h"
#include "platform/db/db_error.h"
#include "platform/db/names_by_id.h"
#include "platform/db/save_failure.h"
#include "platform/imaging/picture.h"
#include "platform/logging.h"
#include "platform/message_box.h"
#include "platform/navigation_bar.h"
#include "platform/picture_background.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "shell/image_fitting.h"
#include "album/names_encoding.h"
#include "album/photo_deletion.h"
#include "shell/position_marker.h"

namespace tresko {

namespace {

// The view box, scroll bars included, in twips; the photo's area is this less one scroll bar's
// width on each axis, 8280 by 6960.
constexpr double kViewWidth = 8535;
constexpr double kViewHeight = 7215;
constexpr double kBar = 255;
constexpr double kInnerWidth = kViewWidth - kBar;
constexpr double kInnerHeight = kViewHeight - kBar;
// Each Zoom + multiplies the shown size by this factor and each Zoom - divides it by the same
// factor.
constexpr double kZoomStep = 1.5;
// A side longer than this refuses Zoom +, so one more step stays under 32767: a side of 21000
// grows to 31500, while a side of 21900 is refused.
constexpr double kLargest = 32767 / kZoomStep;
// Zoom - is refused once the shown width is this small or smaller.
constexpr double kSmallestWidth = 1000;
constexpr double kCommentsHeight = 3690;

// Where the photo stands on one side of the view: centred when it fits, otherwise at
// wanted, kept so that no gap opens at either end.
double photoEdge(double size, double view, double wanted) {
    // Worked example on a view of 8280: a photo 6000 wide stands at 1140; a photo 10000 wide may
    // move between -1720 and 0, so a wanted -500 stays -500 and a wanted -3000 becomes -1720.
    if (size <= view) return (view - size) / 2;
    return std::clamp(wanted, view - size, 0.0);
}

// The photo's size in the view at first: its own, or fitted by its longer side when
// larger than the view (a wide picture takes the box's width).
QSizeF shownTwips(QSize pixels) {
    // A picture that fits inside the area keeps its natural size; any larger one is fitted into a
    // box of 8285 by 6960 twips, keeping its proportions.
    const QSizeF natural = pictureSizeInTwips(pixels);
    if (natural.width() <= kInnerWidth && natural.height() <= kInnerHeight) return natural;
    return fitImageRect(QRectF(0, 0, 8285, 6960), pixels.width(), pixels.height(), 8285, 6960).size();
}

// The pixel size to decode at, so that the decoded image matches the twips size shown.
QSize decodedSize(const QSizeF& twips) {
    return twipsToPixels(QRectF(QPointF(), twips)).size();
}

}  // namespace

// The window's size is fixed in twips, and its controls are placed in twips by buildControls.
Zoom::Zoom(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("Zoom"));
    setWindowTitle(QStringLiteral("Zoom"));
    setProperty("helpTitle", QStringLiteral("Zoom"));
    setFixedSize(twipsToPixels(11760), twipsToPixels(7470));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(96, 80, 64));
    setPalette(back);
    addPictureBackground(this, context_.folder.path(QStringLiteral("Media/StartBackground.jpg")), QStringLiteral("Background"));
    buildControls();
    // A person added or renamed shows at once beside the photo shown.
    connect(&context_.data.notifier, &AlbumNotifier::namesChanged, this, [this](NameKind kind) {
        if (kind == NameKind::People) showNamesAgain();
    });
    // Photos changed elsewhere are read again; a picture replaced elsewhere is decoded again.
    connect(&context_.data.notifier, &AlbumNotifier::photosChanged, this, &Zoom::followAlbumChange);
    connect(&context_.data.notifier, &AlbumNotifier::picturesChanged, this, &Zoom::drawPictureAgain);
}

void Zoom::drawPictureAgain(const QStringList& pictureIds) {
    // The window must still be registered, must show a photo, that photo must be among the
    // replaced ones, and its picture must be on screen.
    if (!context_.windows.windows().contains(this) || pictureId_.isEmpty() || !pictureIds.contains(pictureId_) ||
        Image1->pixmap().isNull())
        return;
    // Decoded here: what was decoded ahead is the next photo's, and stays for ">>".
    showPicture(pictureId_, false);
}

void Zoom::followAlbumChange(const QStringList& pictureIds) {
    // The zoom's own recordset, which stands one row after the photo shown.
    db::Recordset& photos = context_.state.rsZoom;
    // A window closed but not yet deleted no longer shows the album.
    if (!context_.windows.windows().contains(this) || !photos.isOpen() || pictureId_.isEmpty()) return;
    const QString key = QStringLiteral("PictureID");
    try {
        // Read before the rows are read again: a deleted photo's row may read back empty after.
        const QStringList shown =
            photos.findKey(key, pictureId_) ? shownThenFollowing(photos, std::max<qsizetype>(pictureIds.size(), 1)) : QStringList();
        // With no ids, every row is read again; otherwise only the rows of the changed photos are
        // refreshed.
        if (pictureIds.isEmpty()) photos.requery();
        else photos.refreshKeys(key, pictureIds);
        bool found = false;
        for (const QString& pictureId : shown)
            if ((found = photos.findKey(key, pictureId))) break;
        // With none of them left, the old position is kept within the new count: a window showing
        // 5 of 5 whose photo was deleted shows the 4th of the 4 left.
        if (!found && photos.recordCount() > 0) photos.setAbsolutePosition(std::clamp(shownPosition_, 1, photos.recordCount()));
        // Its own photo, unchanged, is not decoded again: only where it stands may have moved.
        if (!pictureIds.isEmpty() && !pictureIds.contains(pictureId_) && photos.absolutePosition() >= 1 &&
            photos.value(key).toString() == pictureId_) {
            // This restores the cursor to where ShowZoomRecord would leave it, one past the shown
            // photo, and decodes the next photo ahead, all without decoding the shown picture
            // again.
            showPosition();
            photos.moveNext();
            prepareNext();
            return;
        }
    } catch (const db::DbError& error) {
        showMessage(this, QStringLiteral("The photos could not be read again after a change made in another window:\n%1")
                              .arg(db::readFailureReason(error, QStringLiteral("close the zoom and open it again"))),
                    windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Shown from its own photos only: with none left, nothing is shown.
    if (photos.recordCount() == 0) Label1->setText(QStringLiteral("0 Of 0"));
    // This shows the row found and moves past it as usual.
    ShowZoomRecord();
}

// The position is remembered so that followAlbumChange can return to it after the photo was
// deleted.
void Zoom::showPosition() {
    const db::Recordset& photos = context_.state.rsZoom;
    shownPosition_ = photos.absolutePosition();
    Label1->setText(QStringLiteral("%1 Of %2").arg(shownPosition_).arg(photos.recordCount()));
}

void Zoom::showNamesAgain() {
    // A hidden panel means no photo is shown, so there are no names to refresh.
    if (Info->isHidden()) return;
    try {
        // people_ keeps the photo's stored names and positions, so only the names looked up by
        // number change.
        fillNamesGrid(gridNames, people_, context_.data.peopleNames(), QIcon(Picture1->pixmap()), 7);
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
}

void Zoom::buildControls() {
    const QString media = context_.folder.path(QStringLiteral("Media")) + u'/';
    // Picture2 is the black view box; Image1 is moved inside it to pan, and parts of the photo
    // outside the box are clipped.
    Picture2 = makeControl<QWidget>(this, "Picture2", QRectF(3120, 120, kViewWidth, kViewHeight));
    Picture2->setAutoFillBackground(true);
    QPalette black = Picture2->palette();
    black.setColor(QPalette::Window, Qt::black);
    Picture2->setPalette(black);
    Image1 = makeControl<QLabel>(Picture2, "Image1", QRectF(0, 0, kInnerWidth, kInnerHeight));
    // The pixmap stretches to the label, so Zoom - only shrinks the label, while Zoom + decodes
    // again for sharpness.
    Image1->setScaledContents(true);
    // Wheel and drag over the photo, or over the box around a small photo, reach eventFilter.
    Image1->installEventFilter(this);
    Picture2->installEventFilter(this);
    VScroll1 = makeControl<QScrollBar>(Picture2, "VScroll1", QRectF(kInnerWidth, 0, kBar, kInnerHeight));
    VScroll1->setOrientation(Qt::Vertical);
    HScroll1 = makeControl<QScrollBar>(Picture2, "HScroll1", QRectF(0, kInnerHeight, 5870, kBar));
    HScroll1->setOrientation(Qt::Horizontal);
    for (QScrollBar* bar : {VScroll1, HScroll1}) {
        // The steps are in twips, since the ranges set by setScrollBars are in twips.
        bar->setSingleStep(100);
        bar->setPageStep(200);
        bar->setEnabled(false);
        // Each change of value moves the photo through scrollTo.
        connect(bar, &QScrollBar::valueChanged, this, &Zoom::scrollTo);
    }
    Picture1 = makeControl<QLabel>(Picture2, "Picture1", QRectF(0, 0, kMarkerWidth, kMarkerHeight));
    Picture1->setPixmap(markerPicture(context_.folder));
    // The marker lets clicks and drags through to the photo under it.
    Picture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture1->hide();

    Info = makeControl<QWidget>(this, "Info", QRectF(120, 120, 2865, 5355));
    Info->setAutoFillBackground(true);
    QPalette paper = Info->palette();
    paper.setColor(QPalette::Window, QColor(245, 245, 158));
    Info->setPalette(paper);
    addPictureBackground(Info, media + QStringLiteral("BGpaper.jpg"), QStringLiteral("BGpaper"), QRectF(0, 0, 2865, 1695));
    txtYear = makeControl<QLabel>(Info, "txtYear", QRectF(0, 0, 2865, 450));
    txtYear->setAlignment(Qt::AlignCenter);
    QFont year(QStringLiteral("Liberation Serif"), -1, QFont::Bold, true);
    year.setPointSizeF(shownPoints(18));
    txtYear->setFont(year);
    txtPlace = makeControl<QLabel>(Info, "txtPlace", QRectF(30, 450, 2805, 1200));
    txtPlace->setWordWrap(true);
    txtPlace->setTextFormat(Qt::PlainText);
    txtPlace->setStyleSheet(QStringLiteral("color: rgb(110, 0, 0);"));
    QFont place(QStringLiteral("Liberation Sans"));
    place.setPointSizeF(shownPoints(13));
    txtPlace->setFont(place);
    Image2 = makeControl<QLabel>(Info, "Image2", QRectF(2505, 30, 330, 330));
    Image2->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(20, 20));
    Image2->installEventFilter(this);
    Image3 = makeControl<QLabel>(Info, "Image3", QRectF(30, 30, 330, 330));
    Image3->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(20, 20));
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->installEventFilter(this);
    MMControl1 = new MediaDevice(this);
    // The photo's sound releases its device as soon as it ends.
    connect(MMControl1, &MediaDevice::done, MMControl1, &MediaDevice::close);
    gridNames = makeControl<QTableWidget>(Info, "gridNames", QRectF(0, 1695, 2865, 3660));
    gridNames->setColumnCount(2);
    // The hidden second column holds each person's number, which showMarkerFor reads.
    gridNames->setColumnHidden(1, true);
    gridNames->horizontalHeader()->hide();
    gridNames->verticalHeader()->hide();
    gridNames->horizontalHeader()->setStretchLastSection(true);
    gridNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridNames->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridNames->verticalHeader()->setDefaultSectionSize(twipsToPixels(500));
    // Only the row is taken from the clicked cell.
    connect(gridNames, &QTableWidget::cellClicked, this, [this](int row) { showMarkerFor(row); });
    addPictureOutline(Info, media + QStringLiteral("InfoBorder.png"), QStringLiteral("infoBorder"));
    context_.help.attach(gridNames, QStringLiteral("View Album*Names List"));

    const CommentsBoxControls comments = makeCommentsBox(this, QSizeF(2880, kCommentsHeight), "Label3");
    CommentsBox = comments.box;
    lblComments = comments.text;

    buildNavigationBar(this, media,
                       {{Command6, "Command6", QRectF(240, 6360, 495, 375)}, {Command3, "Command3", QRectF(840, 6360, 615, 375)},
                        {Label1, "Label1", QRectF(240, 5760, 2655, 495)}, {Command2, "Command2", QRectF(1680, 6360, 615, 375)},
                        {Command7, "Command7", QRectF(2400, 6360, 495, 375)}, "14pt \"Liberation Mono\""},
                       {[this] { first(); }, [this] { previous(); }, [this] { next(); }, [this] { last(); }});
    // Done unloads the window through the registry, and closing it runs closeEvent.
    Command1 = makeCaptioned<QPushButton>(this, "Command1", QStringLiteral("Done"), QRectF(240, 6840, 735, 375));
    // The zoom buttons sit in the view box, beside the horizontal scroll bar.
    Command4 = makeCaptioned<QPushButton>(Picture2, "Command4", QStringLiteral("Zoom +"), QRectF(5880, kInnerHeight, 855, kBar));
    Command5 = makeCaptioned<QPushButton>(Picture2, "Command5", QStringLiteral("Zoom -"), QRectF(6750, kInnerHeight, 855, kBar));
    Command8 = makeCaptioned<QPushButton>(Picture2, "Command8", QStringLiteral("Full [  ]"), QRectF(7620, kInnerHeight, 855, kBar));
    // Checked while the full-screen view is open; showFullScreen unchecks it when the view closes.
    Command8->setCheckable(true);
    Check1 = makeCaptioned<QCheckBox>(this, "Check1", QStringLiteral("Slide"), QRectF(1080, 6840, 900, 375));
    VScroll2 = makeControl<QScrollBar>(this, "VScroll2", QRectF(2040, 6840, 255, 375));
    VScroll2->setOrientation(Qt::Vertical);
    // The slide interval is between 1 and 10 seconds, starting at 2 to match Label2's first
    // caption.
    VScroll2->setRange(1, 10);
    VScroll2->setValue(2);
    // The longest interval stands at the top: the upper arrow lengthens it, the lower one
    // shortens it, and the wheel turned up lengthens it.
    VScroll2->setInvertedAppearance(true);
    VScroll2->setInvertedControls(false);
    connect(VScroll2, &QScrollBar::actionTriggered, this, [this](int action) {
        // Arrow and page clicks are turned into steps of the opposite sign, so the inverted bar
        // still lengthens the interval upward; any other action gives no step here.
        const int step = action == QAbstractSlider::SliderSingleStepSub   ? VScroll2->singleStep()
                         : action == QAbstractSlider::SliderSingleStepAdd ? -VScroll2->singleStep()
                         : action == QAbstractSlider::SliderPageStepSub   ? VScroll2->pageStep()
                         : action == QAbstractSlider::SliderPageStepAdd   ? -VScroll2->pageStep()
                                                                          : 0;
        if (step != 0) VScroll2->setSliderPosition(VScroll2->value() + step);
    });
    Label2 = makeCaptioned<QLabel>(this, "Label2", QStringLiteral("2 Sec."), QRectF(2340, 6840, 780, 375));
    Label2->setStyleSheet(QStringLiteral("color: white;"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    setButtonFace(Command1, media + QStringLiteral("Btn_Org.jpg"));
    setButtonFace(Check1, media + QStringLiteral("Btn_Grn.jpg"));
    for (QPushButton* b : {Command4, Command5, Command8}) setButtonFace(b, media + QStringLiteral("Btn_Red.jpg"));
    connect(Command8, &QPushButton::clicked, this, [this](bool full) {
        // Only checking the button opens the view; it runs modally until it is closed.
        if (full) showFullScreen();
    });

    connect(Command4, &QPushButton::clicked, this, &Zoom::zoomIn);
    connect(Command5, &QPushButton::clicked, this, &Zoom::zoomOut);
    connect(Command1, &QPushButton::clicked, this, [this] { context_.windows.unload(this); });
    // The keys step through the photos as the buttons do, whichever control has the focus.
    const std::pair<QKeySequence, void (Zoom::*)()> keys[] = {
        {QKeySequence(Qt::Key_Right), &Zoom::next},     {QKeySequence(Qt::Key_PageDown), &Zoom::next},
        {QKeySequence(Qt::Key_Left), &Zoom::previous}, {QKeySequence(Qt::Key_PageUp), &Zoom::previous}};
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(key, this);
        // The shortcuts work while the focus is on any of this window's children.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, step);
    }
    connect(VScroll2, &QScrollBar::valueChanged, this, [this](int seconds) {
        Label2->setText(QStringLiteral("%1 Sec.").arg(seconds));
        // A running timer takes the new interval at once.
        Timer1->setInterval(seconds * 1000);
    });
    connect(Check1, &QCheckBox::toggled, this, [this](bool sliding) {
        // The interval is set again before the timer starts, so a slide show always runs at the
        // value shown.
        Timer1->setInterval(VScroll2->value() * 1000);
        Check1->setText(sliding ? QStringLiteral("Stop") : QStringLiteral("Slide"));
        if (sliding) Timer1->start();
        else Timer1->stop();
    });
    // Each tick shows the next photo, or steps the full-screen view.
    connect(Timer1, &QTimer::timeout, this, &Zoom::slideTick);
    ContextHelp& help = context_.help;
    for (QPushButton* b : {Command2, Command3, Command6, Command7}) help.attach(b, QStringLiteral("Zoom*Navigation Buttons"));
    help.attach(Command4, QStringLiteral("Zoom*Zoom In"));
    help.attach(Command5, QStringLiteral("Zoom*Zoom Out"));
    help.attach(Check1, QStringLiteral("Zoom*Slide"));
    help.attach(Label2, QStringLiteral("Zoom*Slide"));
}

void Zoom::placePhoto(const QSizeF& twips) {
    // fittedTwips_ keeps the first size shown, so showFullScreen can tell whether the photo has
    // been zoomed in.
    fittedTwips_ = twips;
    photoTwips_ = twips;
    setScrollBars();
    // The values are reset after the new ranges are set; if they were already 0 no signal fires,
    // so movePhoto is called directly.
    HScroll1->setValue(0);
    VScroll1->setValue(0);
    movePhoto(QPointF(0, 0));
    // The marker belonged to the layout the photo had before.
    Picture1->hide();
}

void Zoom::showPicture(const QString& pictureId, bool decodedAhead) {
    const QString shownPath = context_.paths.shownPicture(pictureId);
    const QSizeF shown = shownTwips(pictureSize(shownPath));
    // Decoded at the size shown; zooming in decodes again at the new size.
    const QSize size = decodedSize(shown);
    // Decoded ahead, the picture prepareNext made for this path and size is taken; otherwise it is
    // decoded now.
    context_.state.gPicture = decodedAhead ? nextPicture_.take(shownPath, size) : loadPicture(shownPath, size);
    Image1->setPixmap(QPixmap::fromImage(context_.state.gPicture));
    placePhoto(shown);
    Image1->show();
}

void Zoom::movePhoto(const QPointF& corner) {
    // Each side is placed by photoEdge, so a photo smaller than the view is centred and a larger
    // one never leaves a gap at either edge.
    setTwipsGeometry(Image1, QRectF(photoEdge(photoTwips_.width(), kInnerWidth, corner.x()),
                                    photoEdge(photoTwips_.height(), kInnerHeight, corner.y()), photoTwips_.width(),
                                    photoTwips_.height()));
    // The marker follows the photo when it shows.
    if (!Picture1->isHidden()) showMarkerFor(gridNames->currentRow());
}

void Zoom::setScrollBars() {
    // The scroll bars' values stay; only a value past the new end comes back to it.
    const int overWidth = static_cast<int>(std::max(0.0, photoTwips_.width() - kInnerWidth));
    // The ranges cover only the part of the photo beyond the view: a photo 12420 twips wide gets a
    // horizontal range of 0 to 4140.
    const int overHeight = static_cast<int>(std::max(0.0, photoTwips_.height() - kInnerHeight));
    HScroll1->setRange(0, overWidth);
    VScroll1->setRange(0, overHeight);
    HScroll1->setEnabled(overWidth > 0);
    VScroll1->setEnabled(overHeight > 0);
}

void Zoom::scrollTo() {
    // A scroll value of v pushes the photo's corner v twips left or up.
    movePhoto(QPointF(-HScroll1->value(), -VScroll1->value()));
}

void Zoom::ShowZoomRecord() {
    ProgramState& state = context_.state;
    db::Recordset& photos = state.rsZoom;
    // Every way out of this method restores the cursor it sets here.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The marker and the comments belong to the photo shown before.
    Picture1->hide();
    CommentsBox->hide();
    try {
        // With no row to show, the picture and the panel are cleared, and the count label is left
        // as it was.
        if (!photos.isOpen() || photos.eof()) {
            Image1->clear();
            Info->hide();
            QApplication::restoreOverrideCursor();
            return;
        }
        const QString pictureId = photos.value(QStringLiteral("PictureID")).toString();
        // The photo's id is also kept as the label's tag property.
        Image1->setProperty("tag", pictureId);
        pictureId_ = pictureId;
        // The full picture's path is kept in the shared state, while the window itself shows and
        // prints the picture from shownPicture.
        state.gPicPath = context_.paths.picture(pictureId);
        showPicture(pictureId, true);

        const QHash<qint64, QString> places = db::namesById(context_.data.rsPlaces, QStringLiteral("PlaceID"), QStringLiteral("PlaceName"));
        const QHash<qint64, QString> events = db::namesById(context_.data.rsEvents, QStringLiteral("EventID"), QStringLiteral("EventName"));
        const QHash<int, QString> people = context_.data.peopleNames();
        const QVariant year = photos.value(QStringLiteral("Year"));
        txtYear->setText(year.isNull() ? QString() : year.toString());
        txtPlace->setText(eventInPlace(photos.value(QStringLiteral("EventID")), photos.value(QStringLiteral("PlaceID")),
                                       events, places));
        const QVariant description = photos.value(QStringLiteral("Description"));
        description_ = description.isNull() ? QString() : description.toString();
        Image2->setVisible(!description_.isEmpty());
        Image3->setVisible(!context_.paths.sound(pictureId).isEmpty());
        const QVariant cords = photos.value(QStringLiteral("NamesCords"));
        cords_ = cords.isNull() ? QStringList() : cords.toString().split(u',');
        // The positions are shared through the program state's first slot.
        state.gSlotCords[0] = cords_;
        people_ = {photos.value(QStringLiteral("NamesInPhoto")), cords};
        fillNamesGrid(gridNames, people_, people, QIcon(Picture1->pixmap()), 7);
        Info->show();
        showPosition();
        // This leaves the cursor one row past the shown photo, which next and previous depend on.
        photos.moveNext();
        prepareNext();
    } catch (const db::DbError&) {
        // A failure during a slide show stops the show before the message is shown, so no further
        // tick repeats the error.
        Timer1->stop();
        Check1->setChecked(false);
        QApplication::restoreOverrideCursor();
        showMessage(this, QStringLiteral("Please try again!"), QStringLiteral("Slide"), MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    QApplication::restoreOverrideCursor();
}

PrintContent Zoom::printContent() {
    ZoomPrint print;
    // The photo is printed only while it is shown, at the size and place it has in the view,
    // zoomed and panned.
    if (!Image1->pixmap().isNull()) print.photo = {context_.paths.shownPicture(pictureId_), twipsGeometry(Image1)};
    print.year = txtYear->text();
    print.place = txtPlace->text();
    for (int row = 0; row < gridNames->rowCount(); ++row) {
        const QTableWidgetItem* cell = gridNames->item(row, 0);
        // A row without a cell prints as an empty name, so the printed names keep their rows.
        print.nameCells << (cell ? cell->text() : QString());
    }
    return print;
}

void Zoom::prepareNext() {
    const db::Recordset& photos = context_.state.rsZoom;
    // At the end there is no next photo, so nothing is decoded ahead.
    if (photos.eof()) return;
    try {
        const QString path = context_.paths.shownPicture(photos.value(QStringLiteral("PictureID")).toString());
        nextPicture_.prepare(path, decodedSize(shownTwips(pictureSize(path))));
    } catch (const db::DbError& error) {
        // Nothing is prepared; showing that row reads it again and tells the user what is wrong.
        qCWarning(logBrowsing) << "The photo after the one shown was not decoded ahead:" << error.message();
    }
}

void Zoom::next() {
    // The end of the recordset here means the photo shown is the last one.
    if (context_.state.rsZoom.eof()) {
        showMessage(this, QStringLiteral("No More Records"), QStringLiteral("Next Photo"));
        return;
    }
    ShowZoomRecord();
}

void Zoom::previous() {
    db::Recordset& photos = context_.state.rsZoom;
    // Position 2 means the first photo is shown, since the cursor stands one after it.
    if (photos.absolutePosition() == 2 || photos.recordCount() < 2) {
        showMessage(this, QStringLiteral("No More Records"), QStringLiteral("Previous Photo"));
        return;
    }
    // Two rows back from the cursor is the photo before the shown one: showing the 5th leaves the
    // cursor on the 6th, and this moves to the 4th.
    photos.move(-2);
    // Stepping before the first photo stays on the first.
    if (photos.bof()) photos.moveFirst();
    ShowZoomRecord();
}

void Zoom::first() {
    // ShowZoomRecord shows the row and then moves past it.
    context_.state.rsZoom.moveFirst();
    ShowZoomRecord();
}

void Zoom::last() {
    context_.state.rsZoom.moveLast();
    ShowZoomRecord();
}

void Zoom::zoomIn() {
    // The refused step also disables Zoom + until Zoom - is used.
    if (photoTwips_.width() > kLargest || photoTwips_.height() > kLargest) {
        Command4->setEnabled(false);
        return;
    }
    // The corner is read before resizing, so the photo keeps its top-left where panning allows.
    const QPointF corner = twipsGeometry(Image1).topLeft();
    photoTwips_ *= kZoomStep;
    // The picture is decoded again at the larger size instead of stretching the smaller image.
    Image1->setPixmap(QPixmap::fromImage(loadPicture(context_.paths.shownPicture(pictureId_),
                                                     twipsToPixels(QRectF(QPointF(), photoTwips_)).size())));
    // Zooming in keeps the photo where it stands.
    movePhoto(corner);
    // The ranges are set after the move, and any value past a new end is brought back to that end.
    setScrollBars();
    Command5->setEnabled(true);
    Image1->setCursor(Qt::OpenHandCursor);
}

void Zoom::zoomOut() {
    if (photoTwips_.width() <= kSmallestWidth) {
        Command5->setEnabled(false);
        return;
    }
    photoTwips_ /= kZoomStep;
    // Zooming out starts again from the corner and needs no decoding, because the label scales its
    // pixmap.
    movePhoto(QPointF(0, 0));
    setScrollBars();
    Command4->setEnabled(true);
}

void Zoom::slideTick() {
    db::Recordset& photos = context_.state.rsZoom;
    if (photos.eof()) {
        // The show loops this way: the photo after the last is the first.
        photos.moveFirst();  // shown at the next tick
        return;
    }
    if (Command8->isChecked() && fullScreen_) {
        // While the full-screen view is open, the show steps that view instead of this window.
        fullScreen_->stepForward();
        return;
    }
    ShowZoomRecord();
}

void Zoom::showFullScreen() {
    // The view lives only on this stack frame, so fullScreen_ is valid only while exec runs and is
    // cleared afterwards.
    FullScreen view(context_, this);
    fullScreen_ = &view;
    // The view's slide toggle flips Check1, whose handler starts or stops Timer1.
    connect(&view, &FullScreen::slideShowToggled, this, [this] { Check1->setChecked(!Check1->isChecked()); });
    connect(&view, &FullScreen::backToZoom, this, [this] {
        Command8->setChecked(false);
        // The photo is shown again from rsZoom, since the view may have stepped through it.
        ShowZoomRecord();
    });
    // A photo zoomed in goes full screen at that size, to be panned there.
    const bool zoomedIn = photoTwips_.width() > fittedTwips_.width() + 1;
    view.showPhoto(pictureId_, zoomedIn ? Image1->size() : QSize());
    view.setWindowState(Qt::WindowFullScreen);
    // exec blocks until the view closes, and slide ticks still reach this window meanwhile.
    view.exec();
    fullScreen_ = nullptr;
    Command8->setChecked(false);
}

void Zoom::showMarkerFor(int row) {
    // A photo without stored positions leaves the marker as it is.
    if (cords_.isEmpty()) return;
    const QTableWidgetItem* id = gridNames->item(row, 1);
    // The person's number comes from the grid's hidden column; a row without it gives no mark.
    const auto mark = id ? markedPositionOf(cords_.join(u','), id->text().toInt()) : std::nullopt;
    if (!mark) {
        // A person without a stored position hides the marker.
        Picture1->hide();
        return;
    }
    // Stored on the editor's picture with a longer side of 5760 twips.
    const QRectF photo = twipsGeometry(Image1);
    // The stored point is scaled by the shown photo's longer side, so the marker lands on the same
    // spot at every zoom and pan.
    setTwipsGeometry(Picture1, markerPlace(photo, mark->x, mark->y, std::max(photo.width(), photo.height()) / kMarkedPictureSide));
    // Raised so that the marker stays above the photo after it moves.
    Picture1->raise();
    Picture1->show();
}

bool Zoom::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Image1 || watched == Picture2) && event->type() == QEvent::Wheel) {
        // Over the photo the wheel turns the scroll bar that pans it: across for a sideways
        // turn or when the photo fits the view's height.
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A photo that fits the view's height has a disabled vertical bar, so even an upright
        // wheel turn pans across.
        const bool across = std::abs(wheel->angleDelta().x()) > std::abs(wheel->angleDelta().y()) || !VScroll1->isEnabled();
        QScrollBar* bar = across ? HScroll1 : VScroll1;
        if (bar->isEnabled()) QCoreApplication::sendEvent(bar, event);
        // The wheel is consumed here even when no bar can move.
        return true;
    }
    if (watched == Image3 && event->type() == QEvent::MouseButtonRelease) {
        // With the viewer open its music pauses for the photo's sound.
        const QString sound = context_.paths.sound(pictureId_);
        handedSound_.clear();
        // When the opener plays the sound over the album's music, the path is kept so closeEvent
        // can end it; otherwise the window's own device plays it.
        if (context_.openers.playOverAlbumMusic && context_.openers.playOverAlbumMusic(sound)) handedSound_ = sound;
        else if (MMControl1->open(sound)) MMControl1->play();
        return true;
    }
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) {
        lblComments->setPlainText(description_);
        // The comments box slides up against the info panel.
        slideCommentsUp(CommentsBox, twipsGeometry(Info), kCommentsHeight);
        return true;
    }
    const bool mouseEvent = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                            event->type() == QEvent::MouseButtonRelease;
    if (watched == Image1 && mouseEvent) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            dragging_ = true;
            // Global positions are used because the label itself moves while it is dragged.
            dragStart_ = mouse->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove && dragging_) {
            // Dragging pans the photo as the scroll bars do.
            const QPoint moved = mouse->globalPosition().toPoint() - dragStart_;
            dragStart_ = mouse->globalPosition().toPoint();
            // The scroll values are lowered by the distance moved, so dragging right or down moves
            // the photo the same way; each change goes through scrollTo.
            HScroll1->setValue(HScroll1->value() - static_cast<int>(pixelsToTwips(moved.x())));
            VScroll1->setValue(VScroll1->value() - static_cast<int>(pixelsToTwips(moved.y())));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            dragging_ = false;
        }
    }
    // Mouse events are not consumed, so the label still receives them.
    return QWidget::eventFilter(watched, event);
}

void Zoom::closeEvent(QCloseEvent* event) {
    // Stopping the timer keeps slide ticks from arriving after the window is closed.
    Timer1->stop();
    MMControl1->close();
    // The photo's sound this window handed to the viewer ends with the window.
    if (!handedSound_.isEmpty() && context_.openers.endPhotoSound) context_.openers.endPhotoSound(handedSound_);
    handedSound_.clear();
    QWidget::closeEvent(event);
}

}  // namespace tresko
