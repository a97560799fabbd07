/*
 * Builds the start page: a grey page filled by a background label, and a fixed-size panel of
 * labels placed in twips over a drawn picture. Five empty labels over the drawn buttons act as hot
 * areas. The page is the event filter of the background, the panel picture and each hot area: a
 * paint of the background decodes it at its current size, and a move or enter over an area runs
 * hoverOver. A left-button release emits the matching signal or, for View, calls buildAlbumList.
 * hoverOver lights the area, shows its explanation and folds the album list; buildAlbumList
 * refills the list from rsSubAlbums and hides the explanation.
 */
#include "shell/start_page.h"

#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "platform/db/db_error.h"
#include "platform/message_box.h"
#include "platform/twips.h"
#include "shell/album_list.h"
#include "shell/app_context.h"

namespace tresko {

// The hover explanations of Build, Search, View and Export, picked in hoverOver by the area's
// index in areas_; Exit has none.
const QString Startup::kBuildText = QStringLiteral(
    "Build or maintain your family album. Scan or choose from files and fill in the pictures date, event, place "
    "and family members.");
const QString Startup::kSearchText = QStringLiteral(
    "Search for specific photos by Events, Places or Appearances. View results and select images to Edit, View or "
    "Add to Sub-Albums.");
const QString Startup::kViewText = QStringLiteral(
    "View the Master Album or the Sub-Albums you created before. Edit selected photos or Remove them from the Album.");
const QString Startup::kExportText = QStringLiteral(
    "Export your Sub-Albums into CD or Hard Drive. The exported sub album can also be upload to the internet as a "
    "web-site.");

namespace {

// The panel's size in twips: Image2 covers exactly this rectangle, and layOut centres a rectangle
// of this size.
constexpr double kPanelWidth = 7500;
constexpr double kPanelHeight = 6300;

const QString kBackground = QStringLiteral("StartBackground.jpg");

QString mediaFile(const AppContext& context, const QString& name) {
    return context.folder.path(QStringLiteral("Media/") + name);
}

// A picture of the Media folder, decoded at the size it is shown when one is given: a JPEG
// is then decoded at a fraction of its size to begin with, which costs a fraction of the time.
QPixmap mediaPicture(const AppContext& context, const QString& name, QSize shown = {}) {
    // A missing or unreadable file gives a null image and so a null pixmap, which the labels
    // simply show as nothing.
    QImageReader reader(mediaFile(context, name));
    if (shown.isValid()) reader.setScaledSize(shown);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

Startup::Startup(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("Startup"));
    // The grey fill shows wherever the background label has no picture yet.
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(grey);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Decoded at its size when it is painted (the page is resized several times on its way
    // to the screen), and stretched should a paint ever meet a picture of another size.
    Image1->setScaledContents(true);
    // The page watches Image1 only to catch its paints; see eventFilter.
    Image1->installEventFilter(this);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette light = Picture1->palette();
    light.setColor(QPalette::Window, QColor(224, 224, 224));
    Picture1->setPalette(light);
    Picture1->resize(twipsToPixels(kPanelWidth), twipsToPixels(kPanelHeight));
    Picture1->setMouseTracking(true);

    Image2 = new QLabel(Picture1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    Image2->setPixmap(mediaPicture(context, QStringLiteral("StartPanel.png")));
    setTwipsGeometry(Image2, QRectF(0, 0, kPanelWidth, kPanelHeight));
    // Without mouse tracking a MouseMove would reach the filter only while a button is held;
    // hovering Image2 is what puts the lit faces out again.
    Image2->setMouseTracking(true);
    Image2->installEventFilter(this);

    Shape4 = new QLabel(Picture1);
    Shape4->setObjectName(QStringLiteral("Shape4"));
    Shape4->setScaledContents(true);
    // The backdrop of the hover text; its picture is read at the first hover, and it stays hidden
    // until an explanation shows.
    setTwipsGeometry(Shape4, QRectF(2230, 1830, 3495, 2910));
    Shape4->hide();

    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont serif(QStringLiteral("Liberation Serif"));
    serif.setPointSizeF(shownPoints(12));
    serif.setBold(true);
    Label1->setFont(serif);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Mouse events pass through the text to the panel picture beneath it.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTwipsGeometry(Label1, QRectF(2700, 2475, 2700, 1740));

    // Rectangles in twips on the panel, one over each drawn button; the order of areas_ must match
    // the faces and texts arrays in hoverOver.
    Image3 = hotArea(QStringLiteral("Image3"), QRectF(510, 2190, 1815, 900));
    Image4 = hotArea(QStringLiteral("Image4"), QRectF(690, 4000, 1950, 900));
    Image5 = hotArea(QStringLiteral("Image5"), QRectF(2150, 5085, 1920, 900));
    Image6 = hotArea(QStringLiteral("Image6"), QRectF(5820, 1560, 1200, 420));
    Image7 = hotArea(QStringLiteral("Image7"), QRectF(6370, 2290, 885, 420));
    areas_ = {Image3, Image4, Image5, Image6, Image7};

    // With a major version of 2 and a minor of 5 this reads "v.2.5".
    Label5 = new QLabel(QStringLiteral("v.%1.%2").arg(TRESKO_VERSION_MAJOR).arg(TRESKO_VERSION_MINOR), Picture1);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont italic(QStringLiteral("Liberation Sans"));
    italic.setPointSizeF(shownPoints(12));
    italic.setBold(true);
    italic.setItalic(true);
    Label5->setFont(italic);
    Label5->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTwipsGeometry(Label5, QRectF(120, kPanelHeight - 420, 1200, 330));

    MSFlexGrid1 = new AlbumList(Picture1);
    setTwipsGeometry(MSFlexGrid1, QRectF(3765, 4035, 3300, 1095));
    MSFlexGrid1->hide();
    // Hovering a row shows its description beside it; clicking a row emits albumChosen with that
    // row's data.
    connect(MSFlexGrid1, &AlbumList::rowHovered, this, &Startup::showAlbumDescription);
    connect(MSFlexGrid1, &AlbumList::rowClicked, this, [this](int row) { emit albumChosen(MSFlexGrid1->rowData(row)); });

    Text1 = new QPlainTextEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(198, 217, 234); }"));
    setTwipsGeometry(Text1, QRectF(480, 4395, 3300, 735));
    Text1->hide();

    // The load step: the page takes the size of its background, read from the file's header.
    const QSize background = QImageReader(mediaFile(context, kBackground)).size();
    // When the header cannot be read, as with a missing file, the page falls back to the panel's
    // 7500 by 6300 twips.
    resize(background.isValid() ? background : QSize(twipsToPixels(7500), twipsToPixels(6300)));

    // An album list on show follows every sub-album created, renamed or deleted.
    connect(&context_.data.notifier, &AlbumNotifier::subAlbumsChanged, this, [this] {
        // A hidden list is left alone: clicking View rebuilds it anyway.
        if (MSFlexGrid1->isVisible()) buildAlbumList();
    });
}

void Startup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the geometry changes here; the picture is decoded at the next paint by showBackground,
    // so the sizes the page passes through cost no decoding.
    Image1->setGeometry(rect());  // always as large as the page
}

void Startup::showBackground() {
    // The picture is decoded again only when its size differs from the label's, e.g. after a
    // resize from 800x600 to 1024x768. A failed read leaves a 0x0 null pixmap, so the next paint
    // tries again.
    if (Image1->pixmap().size() != Image1->size()) Image1->setPixmap(mediaPicture(context_, kBackground, Image1->size()));
}

// The area shows nothing until a hover gives it its lit face; the hand cursor and the event filter
// make it the button.
QLabel* Startup::hotArea(const QString& name, const QRectF& twips) {
    auto* area = new QLabel(Picture1);
    area->setObjectName(name);
    area->setScaledContents(true);
    area->setCursor(Qt::PointingHandCursor);
    area->setMouseTracking(true);
    area->installEventFilter(this);
    setTwipsGeometry(area, twips);
    return area;
}

// Example: an area of 12000 by 9000 gives width 11000 and height 7500. The panel goes to (1750,
// 600) on the page, and the page's place in the area is (500, 350, 11000, 7500), 400 twips above
// centre.
QRectF Startup::layOut(double areaWidth, double areaHeight) {
    const double width = areaWidth - 1000;
    const double height = areaHeight - 1500;
    setTwipsGeometry(Picture1, QRectF(width / 2 - kPanelWidth / 2, height / 2 - kPanelHeight / 2, kPanelWidth, kPanelHeight));
    return QRectF(areaWidth / 2 - width / 2, areaHeight / 2 - height / 2 - 400, width, height);
}

bool Startup::eventFilter(QObject* watched, QEvent* event) {
    // Image1's events always go on to the label; the filter only makes sure the background is
    // decoded before it paints.
    if (watched == Image1) {
        if (event->type() == QEvent::Paint) showBackground();
        return QWidget::eventFilter(watched, event);
    }
    // Event filters see the events of disabled areas too: a disabled button neither
    // lights up nor answers a click, and shows no hand.
    if (auto* area = qobject_cast<QLabel*>(watched); area && area != Image2) {
        if (event->type() == QEvent::EnabledChange)
            area->setCursor(area->isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (!area->isEnabled()) return QWidget::eventFilter(watched, event);
    }
    // Enter as well as MouseMove, so an area lights up as soon as the mouse enters it, before any
    // move inside.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        hoverOver(watched);
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // View alone acts in place: it unfolds the album list instead of emitting a signal.
        if (watched == Image3) emit buildClicked();
        else if (watched == Image4) emit searchClicked();
        else if (watched == Image5) buildAlbumList();
        else if (watched == Image6) emit exportClicked();
        else if (watched == Image7) emit exitClicked();
    }
    // The base filter returns false, so every event goes on to the watched widget.
    return QWidget::eventFilter(watched, event);
}

void Startup::hoverOver(QObject* area) {
    // Over the panel picture but outside any area: every face goes out and the explanation goes,
    // while an open album list stays.
    if (area == Image2) {
        for (QLabel* hot : areas_) hot->clear();
        hideExplanation();
        return;
    }
    // The area's index in areas_ also selects its lit face and its text.
    for (size_t i = 0; i < areas_.size(); ++i) {
        if (area != areas_[i]) continue;
        // Read at the first hover: the page shows none of them when it opens.
        static const std::array<const char*, 5> faces = {"Build_Lit.png", "Search_Lit.png", "View_Lit.png",
                                                         "Export_Lit.png", "Exit_Lit.png"};
        // Each face is kept after its first read; a file that fails to read stays null and is read
        // again at the next hover.
        if (litFaces_[i].isNull()) litFaces_[i] = mediaPicture(context_, QString::fromLatin1(faces[i]));
        if (Shape4->pixmap().isNull()) Shape4->setPixmap(mediaPicture(context_, QStringLiteral("HoverBackdrop.png")));
        areas_[i]->setPixmap(litFaces_[i]);
        // Exit, at index 4, has no text, so hovering it sets no explanation.
        const std::array<const QString*, 5> texts = {&kBuildText, &kSearchText, &kViewText, &kExportText, nullptr};
        // The list View unfolded covers the explanation's place: the list is what View offers now.
        const bool covered = area == Image5 && MSFlexGrid1->isVisible();
        if (texts[i] && !covered) {
            Label1->setText(*texts[i]);
            Shape4->show();
            Label1->raise();
        }
        // View keeps the list as it is; Build, Search, Export and Exit fold it away.
        if (area != Image5) {
            MSFlexGrid1->hide();
            if (area != Image7) Text1->hide();
        }
    }
}

// The list grows upward from a fixed bottom edge, and its top rises by one row for each row shown.
void Startup::buildAlbumList() {
    const double r = AlbumList::kRowTwips;
    // Image5's top is 5085 twips, so the bottom edge is 4585 twips plus one row.
    const double bottom = twipsGeometry(Image5).top() - 500 + r;
    MSFlexGrid1->hide();
    MSFlexGrid1->clearAlbums();
    int count = 0;
    try {
        db::Recordset& albums = context_.data.rsSubAlbums;
        count = albums.recordCount();
        for (int i = 0; i < count; ++i) {
            MSFlexGrid1->addAlbum(albums.valueAt(i, QStringLiteral("albumName")).toString(),
                                  albums.valueAt(i, QStringLiteral("Description")),
                                  albums.valueAt(i, QStringLiteral("AlbumID")).toInt());
        }
    } catch (const db::DbError& error) {
        // The rows added before the error stay. Taking the header off rowCount gives their number,
        // so the height computed below matches the rows present.
        count = MSFlexGrid1->rowCount() - 1;
        showMessage(this, error.message(), QStringLiteral("View Albums"), MessageButtons::Ok, MessageIcon::Warning);
    }
    // Master Album is inserted at row 1, just under the header and above the sub-albums, with 0 as
    // its id.
    MSFlexGrid1->insertAlbum(1, QStringLiteral("Master Album"), QVariant(), 0, true);
    // Header, "Master Album" and up to seven sub-albums show; from the eighth on it scrolls.
    const int shown = 2 + std::min(count, 7);
    const double frame = pixelsToTwips(2);  // the list's one-pixel border, above and below
    const double height = r * shown + frame;
    // With eight or more sub-albums only seven fit, so the scroll bar is forced on; with fewer it
    // is kept off.
    MSFlexGrid1->setVerticalScrollBarPolicy(count >= 8 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const QRectF place = twipsGeometry(MSFlexGrid1);
    // The list keeps its left and width; only its top and height change. With 3 sub-albums the
    // height is 5 rows plus the frame, and the top is 4585 + r - 5r - frame.
    setTwipsGeometry(MSFlexGrid1, QRectF(place.left(), bottom - height, place.width(), height));
    MSFlexGrid1->setCurrentCell(0, 0);
    MSFlexGrid1->show();
    MSFlexGrid1->raise();
    // The single column spans the viewport's width.
    MSFlexGrid1->setColumnWidth(0, MSFlexGrid1->viewport()->width());
    hideExplanation();  // it would stand cut off under the list
}

void Startup::hideExplanation() {
    Label1->clear();
    Shape4->hide();
}

void Startup::hideAlbumList() {
    MSFlexGrid1->hide();
    Text1->hide();
}

// The box's top is lined up with the hovered row: the row's pixel position in the list's viewport
// is turned into twips and added to the list's top, and the box keeps its left, width and height.
// An empty description hides the box.
void Startup::showAlbumDescription(int row) {
    const QString description = MSFlexGrid1->description(row);
    Text1->setPlainText(description);
    const QRectF list = twipsGeometry(MSFlexGrid1);
    const QRectF box = twipsGeometry(Text1);
    const double rowTop = pixelsToTwips(MSFlexGrid1->rowViewportPosition(row));
    setTwipsGeometry(Text1, QRectF(box.left(), list.top() + rowTop, box.width(), box.height()));
    Text1->setVisible(!description.isEmpty());
    Text1->raise();
}

}  // namespace tresko
