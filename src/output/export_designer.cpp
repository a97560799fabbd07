/*
 * Builds the page designer window, where a template page is chosen, its photo boxes are filled
 * from album photos, and the page is written by createPage. Five options sit on the left, but only
 * the last two have a page. Clicking a box on the page opens a chooser over the options, which
 * searches by person, place or event and shows four thumbnails at a time. Clicking a thumbnail
 * loads the photo into a region marker over the page; there a rectangle is dragged and resized,
 * and Select copies it into the box. The chosen box (targetBox_, varBoxWidth, varBoxHeight) must
 * be set before a photo is marked, and the copies in pictures_, kept by box number, are what
 * CreatePage writes.
 */
#include "output/export_designer.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "output/designer/page_template.h"
#include "output/designer/page_writer.h"
#include "album/album_queries.h"
#include "platform/db/db_error.h"
#include "platform/db/names_by_id.h"
#include "platform/imaging/picture.h"
#include "platform/message_box.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "shell/program_font.h"

namespace tresko {

// Serves as window title, help title and the caption of every message this window shows.
const QString ExportDesigner::kTitle = QStringLiteral("Design Export");

namespace {

const QString kSelectTemplate = QStringLiteral("Select Template");
// Side of a thumbnail cell; cells are stacked 1195 twips apart, which leaves 40 twips between
// them.
constexpr int kCellTwips = 1155;
constexpr double kColumnTwips = 2415;  // the watermark's columns, and its width on the title strip
// Options 0 to 2 are single-photo layouts with no page; option 3 uses pageTemplates()[0] and
// option 4 uses pageTemplates()[1], so a template is always found at option index minus 3.
constexpr int kFirstTemplateOption = 3;
// The view of the photo less the scroll bar across it: 6735 x 5055 twips, bars 255 thick.
constexpr double kRegionViewWidth = 6735 - 255;
// Gives a view of 6480 x 4800 twips; a photo larger than this in either direction turns on that
// direction's scroll bar.
constexpr double kRegionViewHeight = 5055 - 255;

// A picture's size in twips at its own size: 15 twips to each of its pixels.
QSizeF naturalTwips(const QImage& picture) {
    return pictureSizeInTwips(picture.size());
}

// Shows a picture at a size in twips as this screen shows them.
void showAt(QLabel* label, const QImage& picture, const QSizeF& twips) {
    // Scales without keeping proportions, so the caller must pass a twips size that already has
    // the shape it wants (showThumbnail scales with KeepAspectRatio before calling).
    const QSize shown(twipsToPixels(twips.width()), twipsToPixels(twips.height()));
    label->setPixmap(QPixmap::fromImage(picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// Shows a picture at its own size as this screen shows twips.
void showNatural(QLabel* label, const QImage& picture) {
    showAt(label, picture, naturalTwips(picture));
}

// Sets a scroll bar up for a photo that may be larger than its view.
void setUpScroll(QScrollBar* bar, double photo, double view) {
    // Setting the value to 0 would otherwise fire scrollPhoto with the region of the previous
    // photo; markPhoto places the region itself once it has restarted it.
    const QSignalBlocker quiet(bar);
    bar->setValue(0);
    bar->setEnabled(view < photo);
    // Each step of the bar is one twip of photo: a photo 9000 twips wide in the 6480-twip view
    // gives a maximum of 2520, and one 5000 wide leaves the bar disabled at 0.
    bar->setMaximum(view < photo ? static_cast<int>(photo - view) : 0);
}

// Lists the entries after the first line, each keeping its number; the one chosen before
// stays chosen.
void fillCombo(QComboBox* list, const QString& first, const std::vector<std::pair<QString, int>>& entries) {
    // Keeps the number of the current entry, or 0 when the first line or nothing is chosen, so an
    // entry whose number is 0 counts as no choice.
    const int wasChosen = list->currentIndex() > 0 ? list->currentData().toInt() : 0;
    list->clear();
    list->addItem(first, 0);
    for (const auto& [name, id] : entries) list->addItem(name, id);
    // If the entry chosen before is gone, findData gives -1 and the list falls back to its first
    // line.
    list->setCurrentIndex(std::max(0, wasChosen ? list->findData(wasChosen) : 0));
}


// Paints a picture over a surface in tiles from its top left corner: columns `columnStep`
// twips apart and rows `rowStep` apart, each tile `tile` twips large.
void tile(QPainter& painter, const QImage& picture, QSizeF surface, QSizeF tile, double columnStep, double rowStep) {
    // The picture is scaled once and then drawn repeatedly. Columns start at 0, columnStep, and so
    // on, up to and including the surface width, while rows stop short of the height. For example,
    // a width of 6975 with a step of 2415 gives columns at 0, 2415 and 4830.
    const QImage shown = picture.scaled(twipsToPixels(tile.width()), twipsToPixels(tile.height()), Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    for (double x = 0; x <= surface.width(); x += columnStep)
        for (double y = 0; y < surface.height(); y += rowStep) painter.drawImage(twipsToPixels(x), twipsToPixels(y), shown);
}

// The etched double rule across the top of the title strip: a dark line over a white one,
// drawn over whatever background the strip has.
void drawDoubleRule(QPainter& painter) {
    // A pen of width 0 draws a one-pixel cosmetic line.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(twipsToPixels(120), twipsToPixels(45), twipsToPixels(6855), twipsToPixels(45));
    painter.setPen(QPen(Qt::white, 0));
    // The white line lies 15 twips (one pixel) under the dark one and ends 15 twips sooner, which
    // gives the etched look.
    painter.drawLine(twipsToPixels(120), twipsToPixels(60), twipsToPixels(6840), twipsToPixels(60));
}

}  // namespace

// Every control is placed by twips geometry. Signals are wired after all controls exist, and the
// search lists are filled last.
ExportDesigner::ExportDesigner(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("ExportDesigner"));
    setWindowTitle(kTitle);
    setProperty("helpTitle", kTitle);
    setMinimumSize(twipsToPixels(9735), twipsToPixels(7440));

    // The five template options live here. The photo chooser (boxSearch) is later laid over this
    // same frame.
    frameLeft = makeCaptioned<QGroupBox>(this, "frameLeft", kSelectTemplate, QRectF(0, 120, 2415, 7215));
    const QStringList previews{QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x4"), QStringLiteral("Wedding"),
                               QStringLiteral("New Baby")};
    // The options are 1320 twips apart. Each radio button sits 360 twips below its preview's top,
    // and each caption sits 930 below it.
    const double tops[] = {360, 1680, 3000, 4320, 5640};
    for (int i = 0; i < 5; ++i) {
        optTemplate[i] = makeControl<QRadioButton>(frameLeft, "", QRectF(480, tops[i] + 360, 255, 255));
        optTemplate[i]->setObjectName(QStringLiteral("optTemplate(%1)").arg(i));
        imgTmp[i] = makeControl<QLabel>(frameLeft, "", QRectF(840, tops[i], 900, 900));
        imgTmp[i]->setObjectName(QStringLiteral("imgTmp(%1)").arg(i));
        imgTmp[i]->setFrameShape(QFrame::Box);
        imgTmp[i]->setAlignment(Qt::AlignCenter);
        // Filtered so that a press on a preview checks its option, as the last loop of eventFilter
        // does.
        imgTmp[i]->installEventFilter(this);
        auto* caption = makeCaptioned<QLabel>(frameLeft, "", previews[i], QRectF(600, tops[i] + 930, 1380, 255));
        caption->setAlignment(Qt::AlignCenter);
        // The single-photo layouts have no template page: they are shown but cannot be chosen.
        if (i < kFirstTemplateOption) {
            optTemplate[i]->setEnabled(false);
            // Nor offered the focus: the window, opening, hands it to the first control that
            // takes it, and a disabled one would leave it outside, where Escape never reaches.
            optTemplate[i]->setFocusPolicy(Qt::NoFocus);
            imgTmp[i]->setEnabled(false);
            caption->setEnabled(false);
        }
        if (i >= kFirstTemplateOption) {
            const PageTemplate& shown = pageTemplates()[i - kFirstTemplateOption];
            // The preview is the template's own left_img.gif; if it cannot be read, the label
            // stays empty.
            const QImage preview = loadPicture(QDir(templateFolder(context_.folder, shown.name)).filePath(QStringLiteral("left_img.gif")));
            if (!preview.isNull()) showNatural(imgTmp[i], preview);
        }
        // toggled fires both for the button turned off and for the one turned on; only the one
        // turned on chooses.
        connect(optTemplate[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) chooseTemplate(i);
        });
    }
    // Checking option 0 reaches chooseTemplate(0), which returns at once, so no page is shown
    // until Wedding or New Baby is picked.
    optTemplate[0]->setChecked(true);

    // Starts hidden until a template box is clicked. It fills its own background so it covers the
    // template options beneath it.
    boxSearch = makeControl<QWidget>(frameLeft, "boxSearch", QRectF(120, 240, 2175, 6735));
    boxSearch->setAutoFillBackground(true);
    // The frame was drawn 120 twips left of its box to hide its edge, which would cut its
    // caption: it starts at the box's edge, and its lists sit just below the caption.
    Frame3 = makeCaptioned<QGroupBox>(boxSearch, "Frame3", QStringLiteral("Search For"), QRectF(0, 0, 2175, 1215));
    Frame3->setFlat(true);
    Combo1 = makeControl<QComboBox>(Frame3, "Combo1", QRectF(240, 210, 1935, 315));
    Combo2 = makeControl<QComboBox>(Frame3, "Combo2", QRectF(240, 540, 1935, 315));
    Combo3 = makeControl<QComboBox>(Frame3, "Combo3", QRectF(240, 870, 1935, 315));
    // The three buttons mark which criterion the last search used; search() checks the matching
    // one and nothing else reads them.
    radPerson = makeControl<QRadioButton>(Frame3, "radPerson", QRectF(0, 270, 255, 195));
    radPlace = makeControl<QRadioButton>(Frame3, "radPlace", QRectF(0, 600, 255, 195));
    radEvent = makeControl<QRadioButton>(Frame3, "radEvent", QRectF(0, 930, 255, 195));
    radPerson->setChecked(true);
    frmThumbs = makeCaptioned<QGroupBox>(boxSearch, "frmThumbs", QStringLiteral("Click to select"), QRectF(240, 1200, 1815, 5055));
    Picture2 = makeControl<QWidget>(frmThumbs, "Picture2", QRectF(120, 240, 1335, 4750));
    for (int k = 0; k < 4; ++k) {
        // Cell k starts 1195 * k + 40 twips down: at 40, 1235, 2430 and 3625.
        Image1[k] = makeControl<QLabel>(Picture2, "", QRectF(120, 1195 * k + 40, kCellTwips, kCellTwips));
        Image1[k]->setObjectName(QStringLiteral("Image1(%1)").arg(k));
        Image1[k]->setFrameShape(QFrame::Box);
        Image1[k]->setCursor(Qt::PointingHandCursor);
        Image1[k]->installEventFilter(this);
        // Kept hidden until setThumbs gives the cell a photo.
        Image1[k]->hide();
    }
    // Its value is the offset, in the search's results, of the photo in the first cell; setThumbs
    // moves it in steps of four.
    VScroll1 = makeControl<QScrollBar>(frmThumbs, "VScroll1", QRectF(1560, 100, 240, 4935));
    VScroll1->setOrientation(Qt::Vertical);
    VScroll1->setEnabled(false);
    VScroll1->setMaximum(0);
    // Closes the chooser and leaves the box as it was.
    Command3 = makeCaptioned<QPushButton>(boxSearch, "Command3", QStringLiteral("Cancel"), QRectF(0, 6360, 2175, 255));
    boxSearch->hide();

    frmTemplate = makeCaptioned<QGroupBox>(this, "frmTemplate", QStringLiteral("Wedding Template (click on boxes to select photo)"),
                                           QRectF(2520, 120, 7215, 6735));
    // The box number box runs on across both templates, so the second template's boxes follow the
    // first's in img, txtParents and pictures_. CreatePage reads the second template's boxes from
    // number 6 on.
    const std::vector<PageTemplate>& templates = pageTemplates();
    int box = 0;
    // boxTemplate is indexed by option number, so only slots 3 and 4 are filled.
    for (int t = kFirstTemplateOption; t < 5; ++t) {
        boxTemplate[t] = makeControl<QLabel>(frmTemplate, "", QRectF(120, 240, 6975, 5535));
        boxTemplate[t]->setObjectName(QStringLiteral("boxTemplate(%1)").arg(t));
        // chooseTemplate reads this name back into varTemplate, and varTemplate picks the
        // template's folder.
        boxTemplate[t]->setProperty("template", templates[t - kFirstTemplateOption].name);
        boxTemplate[t]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        boxTemplate[t]->hide();
        for (const TemplateBox& place : templates[t - kFirstTemplateOption].boxes) {
            // The photo box first: a name that lies inside it ("Bride") stays in front of its photo.
            img[box] = makeControl<QLabel>(boxTemplate[t], "", place.photoPlace);
            img[box]->setObjectName(QStringLiteral("img(%1)").arg(box));
            img[box]->setFrameShape(QFrame::Box);
            img[box]->setScaledContents(true);
            img[box]->setCursor(Qt::PointingHandCursor);
            // A half-transparent white, so the page background shows faintly through an empty box.
            img[box]->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 255, 255, 160); }"));
            img[box]->installEventFilter(this);
            txtParents[box] = makeControl<QLineEdit>(boxTemplate[t], "", place.textPlace);
            txtParents[box]->setObjectName(QStringLiteral("txtParents(%1)").arg(box));
            txtParents[box]->setText(place.text);
            // Fixed texts cannot be edited but still go into the written page as they stand.
            if (place.fixedText) {
                txtParents[box]->setReadOnly(true);
                txtParents[box]->setEnabled(false);
                txtParents[box]->setAlignment(Qt::AlignCenter);
                txtParents[box]->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; }"));
            }
            ++box;
        }
    }
    // The title strip sits below the page. Both templates share it, and it stays hidden until a
    // template is chosen.
    boxTitle = makeControl<QLabel>(frmTemplate, "boxTitle", QRectF(120, 5760, 6975, 855));
    txtTitle = makeControl<QLineEdit>(boxTitle, "txtTitle", QRectF(1440, 180, 4095, 285));
    txtTitle->setText(QStringLiteral("Title"));
    txtTitle->setAlignment(Qt::AlignCenter);
    // Filtered so that the first key typed clears the placeholder.
    txtTitle->installEventFilter(this);
    txtDate = makeControl<QLineEdit>(boxTitle, "txtDate", QRectF(2640, 480, 1695, 285));
    txtDate->setText(QStringLiteral("Date"));
    txtDate->setAlignment(Qt::AlignCenter);
    left_img = makeControl<QLabel>(boxTitle, "left_img", QRectF(360, 180, 540, 570));
    right_img = makeControl<QLabel>(boxTitle, "right_img", QRectF(6075, 180, 540, 570));
    left_img->setScaledContents(true);
    right_img->setScaledContents(true);
    boxTitle->hide();
    // The placeholder was set before this connection, so only later changes count; after the first
    // change the placeholder is never cleared again.
    connect(txtTitle, &QLineEdit::textChanged, this, [this] { titleChanged_ = true; });

    // Lies over the page area with its background filled, so while a photo is being marked it
    // hides the page.
    frameRegion = makeCaptioned<QGroupBox>(frmTemplate, "frameRegion", QStringLiteral("Mark Region"), QRectF(120, 240, 6975, 6135));
    frameRegion->setAutoFillBackground(true);
    Label3 = makeCaptioned<QLabel>(frameRegion, "Label3",
                                   QStringLiteral("Use the mouse to define the region to place in the export then click on the "
                                                  "'Select' button to apply it to the template. You can resize to selection to fit "
                                                  "the subject, Tresko will resize it to fit the template."),
                                   QRectF(240, 240, 5175, 615));
    Label3->setWordWrap(true);
    Command4 = makeCaptioned<QPushButton>(frameRegion, "Command4", QStringLiteral("Select"), QRectF(5520, 360, 1335, 375));
    // As far as the scroll bars reach: the photo shows nowhere beside them.
    boxRegion = makeControl<QWidget>(frameRegion, "boxRegion", QRectF(120, 960, 6675, 4995));
    // Starts with no size; placeRegion gives it the photo's size and moves it to minus the scroll
    // offset.
    ImgX1 = makeControl<QLabel>(boxRegion, "ImgX1", QRectF(0, 0, 0, 0));
    ImgX1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImgX1->installEventFilter(this);
    Shape1 = makeControl<QLabel>(boxRegion, "Shape1", QRectF());
    Shape1->setStyleSheet(QStringLiteral("QLabel { border: 2px solid red; background: transparent; }"));
    // The photo under the rectangle takes the presses that drag it.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A 150-twip handle at the rectangle's corner; dragging it resizes the region.
    Image2 = makeControl<QLabel>(boxRegion, "Image2", QRectF(0, 0, 150, 150));
    Image2->setStyleSheet(QStringLiteral("QLabel { background: red; border: 1px solid white; }"));
    Image2->setCursor(Qt::SizeFDiagCursor);
    Image2->installEventFilter(this);
    HScroll2 = makeControl<QScrollBar>(boxRegion, "HScroll2", QRectF(0, 4740, 6440, 255));
    VScroll2 = makeControl<QScrollBar>(boxRegion, "VScroll2", QRectF(6420, 0, 255, 4755));
    HScroll2->setOrientation(Qt::Horizontal);
    VScroll2->setOrientation(Qt::Vertical);
    // Fills the square where the two bars meet, so the photo does not show between them.
    scrollCorner_ = makeControl<QWidget>(boxRegion, "", QRectF(6440, 4755, 235, 240));
    scrollCorner_->setAutoFillBackground(true);
    for (QScrollBar* bar : {HScroll2, VScroll2}) {
        // In twips of photo: 100 per arrow click and 500 per page.
        bar->setSingleStep(100);
        bar->setPageStep(500);
        bar->setEnabled(false);
        bar->setMaximum(0);
        // Both bars call scrollPhoto, which reads both values, so moving either one scrolls in
        // both directions.
        connect(bar, &QScrollBar::valueChanged, this, &ExportDesigner::scrollPhoto);
    }
    frameRegion->hide();

    Command2 = makeCaptioned<QPushButton>(this, "Command2", QStringLiteral("Customize Background..."), QRectF(2520, 6960, 2055, 375));
    Command1 = makeCaptioned<QPushButton>(this, "Command1", QStringLiteral("Done"), QRectF(8640, 6960, 1095, 375));
    Check1 = makeCaptioned<QCheckBox>(this, "Check1", QStringLiteral("Play Welcome Music"), QRectF(4680, 7050, 1815, 195));

    // activated fires only when the user chooses an entry, not when fillCombo resets the index, so
    // refilling a list never starts a search.
    connect(Combo1, &QComboBox::activated, this, [this] { search(PhotoCriterion::Person, Combo1); });
    connect(Combo2, &QComboBox::activated, this, [this] { search(PhotoCriterion::Place, Combo2); });
    connect(Combo3, &QComboBox::activated, this, [this] { search(PhotoCriterion::Event, Combo3); });
    connect(VScroll1, &QScrollBar::valueChanged, this, &ExportDesigner::setThumbs);
    connect(Command3, &QPushButton::clicked, this, &ExportDesigner::closeChooser);
    connect(Command4, &QPushButton::clicked, this, &ExportDesigner::selectRegion);
    connect(Command2, &QPushButton::clicked, this, &ExportDesigner::customizeBackground);
    connect(Command1, &QPushButton::clicked, this, &ExportDesigner::done);

    fillLists();
    // After a change to pictures, the thumbnails and the marked photo are loaded again.
    connect(&context_.data.notifier, &AlbumNotifier::picturesChanged, this, &ExportDesigner::drawPicturesAgain);
    // A person added or renamed while the designer is open can be looked for at once.
    connect(&context_.data.notifier, &AlbumNotifier::namesChanged, this, [this](NameKind kind) {
        if (kind == NameKind::People) fillPeopleList();
    });
}

void ExportDesigner::fillPeopleList() {
    // Every person, read by a query of its own: an editor beside may narrow rsAppearances.
    std::vector<std::pair<QString, int>> people;
    try {
        // A failed query shows a warning and leaves the list with only its first line.
        people = queries::everyPerson(context_.data.AlbumDB);
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), kTitle, MessageButtons::Ok, MessageIcon::Warning);
    }
    fillCombo(Combo1, QStringLiteral("Search for person"), people);
}

void ExportDesigner::fillLists() {
    AlbumData& album = context_.data;
    // Places and events are read from the album's rsPlaces and rsEvents as they stand.
    fillPeopleList();
    fillCombo(Combo2, QStringLiteral("Search for place"),
              db::namedEntries(album.rsPlaces, QStringLiteral("PlaceID"), QStringLiteral("PlaceName")));
    fillCombo(Combo3, QStringLiteral("Search for event"),
              db::namedEntries(album.rsEvents, QStringLiteral("EventID"), QStringLiteral("EventName")));
}

void ExportDesigner::search(PhotoCriterion criterion, QComboBox* list) {
    // Index 0 is the prompt line, and -1 means the list is empty; neither of them searches.
    if (list->currentIndex() <= 0) return;
    // Only one list keeps a choice, which matches the single criterion a search uses.
    for (QComboBox* other : {Combo1, Combo2, Combo3})
        if (other != list) other->setCurrentIndex(0);
    QRadioButton* option = criterion == PhotoCriterion::Person ? radPerson : criterion == PhotoCriterion::Place ? radPlace : radEvent;
    option->setChecked(true);
    // searched_ lets setThumbs run; until the first search, moving the thumbnail bar does nothing.
    search_ = {criterion, list->currentData().toInt()};
    searched_ = true;
    // Blocked so that resetting to the first page does not call setThumbs too; it is called once
    // just below.
    const QSignalBlocker quiet(VScroll1);
    VScroll1->setValue(0);
    setThumbs();
}

void ExportDesigner::setThumbs() {
    if (!searched_) return;
    setCursor(Qt::WaitCursor);
    int rows = 0;
    std::vector<DesignerPhoto> page;
    try {
        // Counts all the matches, then reads four photos starting at the bar's value as offset.
        rows = countDesignerPhotos(context_.data.AlbumDB, search_);
        page = designerPhotoPage(context_.data.AlbumDB, search_, VScroll1->value(), 4);
    } catch (const db::DbError& error) {
        // On a failed query the cells keep what they showed before.
        unsetCursor();
        showMessage(this, error.message(), kTitle, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    for (int k = 0; k < 4; ++k) {
        if (k >= static_cast<int>(page.size())) {
            Image1[k]->hide();
            // A cell with no photo is cleared, so choosePhoto and drawPicturesAgain pass over it.
            cellPhotos_[k].clear();
            continue;
        }
        showThumbnail(k, page[k].pictureId);
        Image1[k]->setToolTip(designerPhotoTip(page[k]));
        cellPhotos_[k] = page[k].pictureId;
        Image1[k]->show();
    }
    const QSignalBlocker quiet(VScroll1);
    VScroll1->setEnabled(rows >= 5);
    // The maximum is the offset of the last page: 10 matches give (10 + 3) / 4 * 4 - 4 = 8, for
    // pages at 0, 4 and 8. Four matches or fewer leave the bar disabled.
    VScroll1->setMaximum(rows >= 5 ? (rows + 3) / 4 * 4 - 4 : 0);
    VScroll1->setSingleStep(4);
    VScroll1->setPageStep(4);
    unsetCursor();
}

const PageTemplate* ExportDesigner::chosenTemplate() const {
    // Gives null while a single-photo option is chosen (or no template has been chosen at all), so
    // callers must check it.
    if (varTemplateIndex < kFirstTemplateOption) return nullptr;
    return &pageTemplates()[varTemplateIndex - kFirstTemplateOption];
}

void ExportDesigner::showThumbnail(int cell, const QString& pictureId) {
    const QImage thumbnail = loadPicture(context_.paths.shownThumbnail(pictureId));
    // At its own size, centred in its cell; a thumbnail larger than the cell (an album's
    // older thumbnails may be) is made to fit it.
    QSizeF size = naturalTwips(thumbnail);
    // For example, a 2000 x 1000 twip thumbnail becomes 1155 x 577.5.
    if (size.width() > kCellTwips || size.height() > kCellTwips) size.scale(kCellTwips, kCellTwips, Qt::KeepAspectRatio);
    showAt(Image1[cell], thumbnail, size);
    // Centred in the cell: the 577.5-twip-high thumbnail of the example above sits (1155 - 577.5)
    // / 2 = 288.75 twips below the cell's top.
    setTwipsGeometry(Image1[cell], QRectF(120 + (kCellTwips - size.width()) / 2, 1195 * cell + 40 + (kCellTwips - size.height()) / 2,
                                          size.width(), size.height()));
}

void ExportDesigner::drawPicturesAgain(const QStringList& pictureIds) {
    for (int cell = 0; cell < 4; ++cell)
        if (!cellPhotos_[cell].isEmpty() && pictureIds.contains(cellPhotos_[cell])) showThumbnail(cell, cellPhotos_[cell]);
    // The region marked on the picture as it was would mark another part of it now.
    if (!frameRegion->isHidden() && pictureIds.contains(markedPhoto_)) markPhoto(markedPhoto_);
}

void ExportDesigner::chooseTemplate(int index) {
    // The single-photo options leave the shown page and title as they were.
    if (index < kFirstTemplateOption) return;
    varTemplateIndex = index;
    varTemplate = boxTemplate[index]->property("template").toString();
    frmTemplate->setTitle(pageTemplates()[index - kFirstTemplateOption].caption +
                          QStringLiteral(" Template (click on boxes to select photo)"));

    // The watermark lies in the program folder. If it is missing, a warning comes each time a
    // template is chosen, and the page stays plain white.
    const QString watermarkPath = watermarkFile(context_.folder);
    const QImage watermark = loadPicture(watermarkPath);
    if (watermark.isNull())
        showMessage(this, QStringLiteral("The watermark %1 could not be read; the template is shown without it.")
                              .arg(QDir::toNativeSeparators(watermarkPath)), kTitle, MessageButtons::Ok, MessageIcon::Warning);
    // Sizes are taken in twips for the tiling, while the pixmaps are made at the labels' pixel
    // sizes.
    const QSizeF page = twipsGeometry(boxTemplate[index]).size();
    const QSizeF strip = twipsGeometry(boxTitle).size();
    QPixmap pagePicture(boxTemplate[index]->size());
    pagePicture.fill(Qt::white);
    QPixmap stripPicture(boxTitle->size());
    stripPicture.fill(Qt::white);
    if (!watermark.isNull()) {
        QPainter onPage(&pagePicture);
        // On the page, the watermark is drawn at its own size, in columns 2415 twips apart and
        // rows one watermark high.
        tile(onPage, watermark, page, naturalTwips(watermark), kColumnTwips, naturalTwips(watermark).height());
        QPainter onStrip(&stripPicture);
        // On the strip, a single row is drawn, each tile stretched to 2415 twips wide and to the
        // strip's full height.
        tile(onStrip, watermark, strip, QSizeF(kColumnTwips, strip.height()), kColumnTwips, strip.height());
    }
    {
        // A painter of its own, since the strip's first painter ends with the block above; the
        // rule is drawn whether or not a watermark was read.
        QPainter onStrip(&stripPicture);
        drawDoubleRule(onStrip);
    }
    boxTemplate[index]->setPixmap(pagePicture);
    boxTitle->setPixmap(stripPicture);
    boxTitle->show();

    const QString folder = templateFolder(context_.folder, varTemplate);
    // The corner pictures come from the chosen template's folder and are shown at the labels'
    // sizes, since those labels scale their contents.
    for (auto [label, file] : {std::pair{left_img, "left_img.gif"}, std::pair{right_img, "right_img.gif"}}) {
        const QImage corner = loadPicture(QDir(folder).filePath(QString::fromLatin1(file)));
        // A template without its corner pictures keeps those shown before.
        if (!corner.isNull()) label->setPixmap(QPixmap::fromImage(corner));
    }
    // Shows only the chosen page.
    for (int t = kFirstTemplateOption; t < 5; ++t) boxTemplate[t]->setVisible(t == index);
    boxTemplate[index]->raise();
    // Keeps the region marker stacked above the page that was just raised.
    frameRegion->raise();
}

void ExportDesigner::setBackground(const QString& path) {
    const QImage picture = loadPicture(path);
    if (picture.isNull()) {
        showMessage(this, QStringLiteral("%1 could not be read as a picture.").arg(QDir::toNativeSeparators(path)), kTitle,
                    MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const QSizeF size = naturalTwips(picture);
    // varTemplateIndex is a template option here, because customizeBackground checks
    // chosenTemplate before calling this.
    QPixmap pagePicture(boxTemplate[varTemplateIndex]->size());
    pagePicture.fill(Qt::white);
    QPainter onPage(&pagePicture);
    // Unlike the watermark, the background is tiled edge to edge at its own size in both
    // directions.
    tile(onPage, picture, twipsGeometry(boxTemplate[varTemplateIndex]).size(), size, size.width(), size.height());
    // The painter is ended before its pixmap is handed to the label.
    onPage.end();
    boxTemplate[varTemplateIndex]->setPixmap(pagePicture);
    QPixmap stripPicture(boxTitle->size());
    stripPicture.fill(Qt::white);
    QPainter onStrip(&stripPicture);
    // One row along the strip, from its top.
    tile(onStrip, picture, QSizeF(twipsGeometry(boxTitle).width(), 1), size, size.width(), size.height());
    drawDoubleRule(onStrip);
    onStrip.end();
    boxTitle->setPixmap(stripPicture);
}

void ExportDesigner::customizeBackground() {
    if (!chosenTemplate()) {
        showMessage(this, QStringLiteral("Please choose the Wedding or New Baby template first; then its background can be changed."),
                    kTitle);
        return;
    }
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Select new background"), QString(),
                                                      QStringLiteral("JPEG (*.jpg);;GIF (*.gif);;BMP (*.bmp)"));
    // An empty path means the dialog was cancelled, and the background is left as it was.
    if (!path.isEmpty()) setBackground(path);
}

void ExportDesigner::chooseTargetBox(int box) {
    boxSearch->show();
    boxSearch->raise();
    // The chooser covers the template choice: while it is open the template cannot change
    // unseen under it (a key pressed on a hidden option would), so the box stays the one clicked.
    setTemplateChoiceEnabled(false);
    Combo1->setFocus();
    // The frame's caption names the box's text, shortened by captionThatFits to fit the frame.
    frameLeft->setTitle(captionThatFits(frameLeft, QStringLiteral("Select photo for "), txtParents[box]->text()));
    // choosePhoto and selectRegion both act on this box.
    targetBox_ = box;
    const QSizeF size = twipsGeometry(img[box]).size();
    // The box's size, rounded to whole twips, becomes the region's starting size, so the marked
    // rectangle starts in the box's shape.
    varBoxWidth = std::lround(size.width());
    varBoxHeight = std::lround(size.height());
}

void ExportDesigner::setTemplateChoiceEnabled(bool enabled) {
    for (int i = kFirstTemplateOption; i < 5; ++i) {
        optTemplate[i]->setEnabled(enabled);
        imgTmp[i]->setEnabled(enabled);
    }
}

void ExportDesigner::choosePhoto(int cell) {
    // Nothing happens for an empty cell or before any box has been chosen.
    if (cellPhotos_[cell].isEmpty() || targetBox_ < 0) return;
    markPhoto(cellPhotos_[cell]);
}

void ExportDesigner::markPhoto(const QString& pictureId) {
    // The full picture is loaded rather than its thumbnail, so the copied region has the photo's
    // own pixels.
    const QImage photo = loadPicture(context_.paths.shownPicture(pictureId));
    if (photo.isNull()) {
        showMessage(this, QStringLiteral("The photo %1 could not be read.").arg(pictureId), kTitle, MessageButtons::Ok,
                    MessageIcon::Warning);
        return;
    }
    // Kept for placeRegion and selectRegion. markedPhoto_ lets drawPicturesAgain mark the photo
    // afresh, which restarts the region.
    photo_ = photo;
    markedPhoto_ = pictureId;
    showNatural(ImgX1, photo_);
    const QSizeF size = naturalTwips(photo_);
    setUpScroll(HScroll2, size.width(), kRegionViewWidth);
    setUpScroll(VScroll2, size.height(), kRegionViewHeight);
    // Restarts the region at the target box's size; the scroll bars were reset to 0 just before
    // this.
    region_.start(QSizeF(varBoxWidth, varBoxHeight));
    placeRegion();
    frameRegion->show();
    frameRegion->raise();
}

void ExportDesigner::placeRegion() {
    const QSizeF size = naturalTwips(photo_);
    // The photo label is moved to minus the scroll offset, so the part of the photo at that offset
    // shows at the view's top left.
    setTwipsGeometry(ImgX1, QRectF(-region_.scroll(), size));
    setTwipsGeometry(Shape1, region_.rect());
    setTwipsGeometry(Image2, QRectF(region_.handle(), QSizeF(150, 150)));
    // The rectangle, handle, scroll bars and corner are raised in that order, so they stay above
    // the moved photo and the bars stay on top.
    Shape1->raise();
    Image2->raise();
    HScroll2->raise();
    VScroll2->raise();
    scrollCorner_->raise();
}

void ExportDesigner::scrollPhoto() {
    // Bar values are in photo twips, as set up by setUpScroll.
    region_.scrollTo(HScroll2->value(), VScroll2->value());
    placeRegion();
}

void ExportDesigner::selectRegion() {
    const QRectF onPhoto = region_.onPhoto();
    // Twips are turned into photo pixels, rounding halves to even, with at least one pixel each
    // way. For example, 1500 x 1125 twips at 15 twips a pixel gives 100 x 75.
    const QRect pixels(roundHalfEven(onPhoto.left() / kTwipsPerPixel), roundHalfEven(onPhoto.top() / kTwipsPerPixel),
                       std::max(1, roundHalfEven(onPhoto.width() / kTwipsPerPixel)),
                       std::max(1, roundHalfEven(onPhoto.height() / kTwipsPerPixel)));
    // Outside the photo the copy is white, as the empty work surface was.
    QImage region(pixels.size(), QImage::Format_RGB32);
    region.fill(Qt::white);
    QPainter painter(&region);
    // Only the part of the rectangle that lies on the photo is drawn; anything beyond the photo's
    // edge stays white.
    painter.drawImage(QPoint(0, 0), photo_, pixels);
    painter.end();
    // Stored by box number, which is how CreatePage reads it.
    pictures_[targetBox_] = region;
    img[targetBox_]->setPixmap(QPixmap::fromImage(region));
    closeChooser();
}

void ExportDesigner::closeChooser() {
    frameRegion->hide();
    boxSearch->hide();
    // Turns the template choice back on, as it was before chooseTargetBox.
    setTemplateChoiceEnabled(true);
    frameLeft->setTitle(kSelectTemplate);
}

bool ExportDesigner::CreatePage() {
    const PageTemplate* chosen = chosenTemplate();
    if (!chosen) {
        showMessage(this, QStringLiteral("Please choose the Wedding or New Baby template before the page is written."), kTitle);
        return false;
    }
    DesignedPage page{chosen, {}, {}};
    // The number of the chosen template's first box: 0 for option 3 and 6 for option 4, following
    // the order the constructor numbered them in.
    const int first = varTemplateIndex == kFirstTemplateOption ? 0 : 6;
    for (int i = 0; i < static_cast<int>(chosen->boxes.size()); ++i) {
        page.texts.insert(chosen->boxes[i].textTag, txtParents[first + i]->text());
        // A box never given a photo gets pictures_'s default value for its tag.
        page.pictures.insert(chosen->boxes[i].photoTag, pictures_.value(first + i));
    }
    QString error;
    // On failure the error is shown and the window stays open with everything in it.
    if (createPage(context_.folder, page, &error)) return true;
    showMessage(this, error, kTitle, MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

void ExportDesigner::done() {
    // The window closes only once the page has been written.
    if (!CreatePage()) return;
    // Inside the MDI area the subwindow frame is closed; otherwise the widget closes itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
    else close();
}

void ExportDesigner::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    // Escape closes without writing the page.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
    else close();
}

bool ExportDesigner::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        // Any key pressed in the title before its first change clears the placeholder; the key
        // then goes on to the field.
        if (watched == txtTitle && type == QEvent::KeyPress && !titleChanged_) {
            // The first key replaces the placeholder "Title".
            txtTitle->clear();
            titleChanged_ = true;
        }
        return QWidget::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Only a left press counts as a press. Other presses match none of the branches below and are
    // passed on.
    const bool press = type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
    if (watched == ImgX1) {
        // Positions come in label pixels. Because ImgX1 sits at minus the scroll offset, they
        // already measure from the photo's own top left.
        const QPointF onPhoto(pixelsToTwips(mouse->position().x()), pixelsToTwips(mouse->position().y()));
        if (press) region_.press(onPhoto);
        else if (event->type() == QEvent::MouseMove) region_.moveTo(onPhoto);
        else if (event->type() == QEvent::MouseButtonRelease) region_.release();
        else return QWidget::eventFilter(watched, event);
        placeRegion();
        // Mouse events on the photo are consumed once the region has been moved.
        return true;
    }
    if (watched == Image2) {
        // Resizing lasts from a left press on the handle until the release, and moves apply only
        // while it lasts.
        if (press) resizing_ = true;
        else if (event->type() == QEvent::MouseButtonRelease) resizing_ = false;
        else if (event->type() == QEvent::MouseMove && resizing_) {
            // The handle's local position is mapped through global coordinates onto the photo, and
            // only its distance from the photo's left edge goes to resizeTo.
            const QPoint onPhoto = ImgX1->mapFromGlobal(Image2->mapToGlobal(mouse->position().toPoint()));
            region_.resizeTo(pixelsToTwips(onPhoto.x()));
            placeRegion();
        } else return QWidget::eventFilter(watched, event);
        return true;
    }
    // Presses on template boxes, thumbnail cells and previews act here and are then passed on as
    // well.
    if (press) {
        for (int i = 0; i < static_cast<int>(img.size()); ++i)
            if (watched == img[i]) chooseTargetBox(i);
        for (int k = 0; k < 4; ++k)
            if (watched == Image1[k]) choosePhoto(k);
        for (int i = kFirstTemplateOption; i < 5; ++i)
            if (watched == imgTmp[i]) optTemplate[i]->setChecked(true);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tresko
