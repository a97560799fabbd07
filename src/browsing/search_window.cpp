/*
 * Search window: lists of events, places and people, a year range, a description and a sort key
 * build a statement that runSearch opens in the shared rsSearch. Results are shown 24 thumbnails
 * at a time. Paging depends on where FillSearchThumbs leaves the rsSearch cursor, just past the
 * drawn page, and on gThumbCount (rows drawn) and gSearchPageFlag (first page shown). previousPage
 * and refreshAfterEdits work their offsets out from these values. The selection lives in
 * ProgramState, and the yellow frames only mirror it. AlbumNotifier signals redraw thumbnails,
 * requery the results or mark the criteria lists stale. Each hand-off button first checks the
 * selection with selectionStillThere.
 */
#include "browsing/search_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>

#include "album/album_queries.h"
#include "browsing/zoom_openers.h"
#include "album/page_offsets.h"
#include "album/photo_caption.h"
#include "album/selected_search_rows.h"
#include "platform/button_face.h"
#include "platform/db/db_error.h"
#include "platform/db/names_by_id.h"
#include "platform/imaging/picture.h"
#include "platform/message_box.h"
#include "platform/navigation_bar.h"
#include "platform/picture_background.h"
#include "platform/progress_window.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "shell/image_fitting.h"

namespace tresko {

namespace {

// Thumbnails per page: three rows of eight slots.
constexpr int kPage = 24;
// Square in twips that each thumbnail is fitted into, a little smaller than its 1095-twip slot.
constexpr double kSlotBox = 1090;

QRectF slotPlace(int slot) {
    // Eight columns on a 1320-twip pitch: slot 10 is column 2, row 1, at (2880, 1440).
    return QRectF(240 + 1320 * (slot % 8), 120 + 1320 * (slot / 8), 1095, 1095);
}



// The selected items in list order, each with the number stored under Qt::UserRole.
QList<ChosenEntry> chosen(const QListWidget* list) {
    QList<ChosenEntry> entries;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (item->isSelected()) entries.push_back({item->data(Qt::UserRole).toInt(), item->text()});
    }
    return entries;
}

// Lists the entries, each keeping its number; those chosen before stay chosen.
void fillList(QListWidget* list, const std::vector<std::pair<QString, int>>& entries) {
    // The ids are collected before clear(), because clearing the list drops its selection.
    QSet<int> wasChosen;
    for (const ChosenEntry& entry : chosen(list)) wasChosen.insert(entry.id);
    list->clear();
    for (const auto& [name, id] : entries) {
        auto* item = new QListWidgetItem(name, list);
        item->setData(Qt::UserRole, id);
        // Matching by id keeps a renamed entry chosen; an id no longer in the entries is simply
        // not chosen again.
        item->setSelected(wasChosen.contains(id));
    }
}



}  // namespace

Search::Search(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName(QStringLiteral("Search"));
    setWindowTitle(QStringLiteral(" Search Photos"));
    setProperty("helpTitle", QStringLiteral("Search Album"));
    setFixedSize(twipsToPixels(11760), twipsToPixels(7095));
    buildControls();
    attachHelp();
    // The flag is true while the first page of results is shown; previousPage refuses to go back
    // while it is set.
    context_.state.gSearchPageFlag = true;
    FillCriteriaLists();
    AlbumNotifier& album = context_.data.notifier;
    // Edits saved elsewhere requery the results, and changed pictures redraw only the slots that
    // show them.
    connect(&album, &AlbumNotifier::photosChanged, this, &Search::refreshAfterEdits);
    connect(&album, &AlbumNotifier::picturesChanged, this, &Search::drawThumbnailsAgain);
    // The events and places are listed again when the editors hand the photos back; a
    // person added or renamed can be looked for at once.
    connect(&album, &AlbumNotifier::namesChanged, this, [this](NameKind kind) {
        // Events and places are only marked stale here; refillStaleCriteriaLists fills them later,
        // on allPeopleShown or after edits.
        if (kind == NameKind::People) fillPeopleList();
        else criteriaListsStale_ = true;
    });
    connect(&album, &AlbumNotifier::allPeopleShown, this, &Search::refillStaleCriteriaLists);
}

void Search::buildControls() {
    const QString media = context_.folder.path(QStringLiteral("Media")) + u'/';
    // The start page's own background.
    addPictureBackground(this, media + QStringLiteral("StartBackground.jpg"), QStringLiteral("Background"));
    Frame2 = makeCaptioned<QGroupBox>(this, "Frame2", QStringLiteral("Events"), QRectF(120, 0, 2460, 2400));
    List2 = makeControl<QListWidget>(Frame2, "List2", QRectF(90, 240, 2280, 1680));
    Command7 = makeCaptioned<QPushButton>(Frame2, "Command7", QStringLiteral("Clear Selection"), QRectF(90, 1980, 2280, 330));
    Frame1 = makeCaptioned<QGroupBox>(this, "Frame1", QStringLiteral("Places"), QRectF(2640, 0, 2460, 2400));
    List1 = makeControl<QListWidget>(Frame1, "List1", QRectF(90, 240, 2280, 1680));
    Command6 = makeCaptioned<QPushButton>(Frame1, "Command6", QStringLiteral("Clear Selection"), QRectF(90, 1980, 2280, 330));
    Frame3 = makeCaptioned<QGroupBox>(this, "Frame3", QStringLiteral("Names"), QRectF(5160, 0, 2460, 2400));
    List3 = makeControl<QListWidget>(Frame3, "List3", QRectF(90, 240, 2280, 1680));
    Command8 = makeCaptioned<QPushButton>(Frame3, "Command8", QStringLiteral("Clear Selection"), QRectF(90, 1980, 2280, 330));
    // In MultiSelection each click toggles one entry; the filter gives a list focus when the
    // pointer enters it.
    for (QListWidget* list : {List1, List2, List3}) {
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setMouseTracking(true);
        list->installEventFilter(this);
    }
    Frame4 = makeCaptioned<QGroupBox>(this, "Frame4", QStringLiteral("Years"), QRectF(7680, 0, 1740, 1140));
    auto* from = new QLabel(QStringLiteral("From:"), Frame4);
    setTwipsGeometry(from, QRectF(90, 300, 600, 315));
    FromYear = makeControl<QLineEdit>(Frame4, "FromYear", QRectF(720, 270, 900, 330));
    auto* to = new QLabel(QStringLiteral("To:"), Frame4);
    setTwipsGeometry(to, QRectF(90, 720, 600, 315));
    ToYear = makeControl<QLineEdit>(Frame4, "ToYear", QRectF(720, 690, 900, 330));
    // At most four characters; the filter clears a year that is not a number when the field loses
    // focus.
    for (QLineEdit* year : {FromYear, ToYear}) {
        year->setMaxLength(4);
        year->installEventFilter(this);
    }
    Frame5 = makeCaptioned<QGroupBox>(this, "Frame5", QStringLiteral("Description"), QRectF(9480, 0, 2160, 1140));
    Description = makeControl<QLineEdit>(Frame5, "Description", QRectF(90, 480, 1980, 330));
    Frame6 = makeCaptioned<QGroupBox>(this, "Frame6", QStringLiteral("Sort By"), QRectF(7680, 1200, 1740, 1200));
    SortBy = makeControl<QComboBox>(Frame6, "SortBy", QRectF(90, 480, 1560, 330));
    SortBy->addItems(searchSortKeys());
    SortBy->setCurrentText(QStringLiteral("Year"));
    // The filter shows the Sort By help topic when this box gets focus.
    SortBy->installEventFilter(this);
    Command1 = makeCaptioned<QPushButton>(this, "Command1", QStringLiteral("Search"), QRectF(9480, 1560, 2160, 600));

    Picture2 = makeControl<QWidget>(this, "Picture2", QRectF(120, 2460, 10800 + 360, 4080));
    Picture2->setAutoFillBackground(true);
    QPalette film = Picture2->palette();
    film.setColor(QPalette::Window, Qt::black);
    Picture2->setPalette(film);
    addPictureBackground(Picture2, media + QStringLiteral("BgFilm.jpg"), QStringLiteral("BgFilm"),
                         QRectF(0, 0, 10800 + 360 - 60, 4080 - 60));
    // Each slot has a label and a frame at the same place; the frame ignores the mouse, so clicks
    // reach the label under it.
    for (int slot = 0; slot < kPage; ++slot) {
        Image1[slot] = makeControl<QLabel>(Picture2, "Image1", slotPlace(slot));
        Image1[slot]->setObjectName(QStringLiteral("Image1(%1)").arg(slot));
        Image1[slot]->setScaledContents(true);
        Image1[slot]->installEventFilter(this);
        Shape1[slot] = makeControl<QFrame>(Picture2, "Shape1", slotPlace(slot));
        Shape1[slot]->setObjectName(QStringLiteral("Shape1(%1)").arg(slot));
        Shape1[slot]->setStyleSheet(QStringLiteral("QFrame { border: 3px solid yellow; background: transparent; }"));
        Shape1[slot]->setAttribute(Qt::WA_TransparentForMouseEvents);
        Shape1[slot]->hide();
    }

    buildNavigationBar(makeControl<QWidget>(this, "Picture3", QRectF(120, 6600, 5640, 450)), media,
                       {{Command12, "Command12", QRectF(0, 30, 720, 390)}, {Command3, "Command3", QRectF(780, 30, 720, 390)},
                        {PosLabel, "PosLabel", QRectF(1560, 30, 2520, 390)}, {Command2, "Command2", QRectF(4140, 30, 720, 390)},
                        {Command13, "Command13", QRectF(4920, 30, 720, 390)}},
                       {[this] { firstPage(); }, [this] { previousPage(); }, [this] { nextPage(); }, [this] { lastPage(); }});
    auto* handOffs = makeControl<QWidget>(this, "Picture4", QRectF(5880, 6600, 5760, 450));
    Command11 = makeCaptioned<QPushButton>(handOffs, "Command11", QStringLiteral("Batch Edit"), QRectF(0, 30, 900, 390));
    Command10 = makeCaptioned<QPushButton>(handOffs, "Command10", QStringLiteral("Add All To Sub-Album"), QRectF(930, 30, 1500, 390));
    Command5 = makeCaptioned<QPushButton>(handOffs, "Command5", QStringLiteral("Edit"), QRectF(2460, 30, 660, 390));
    Command4 = makeCaptioned<QPushButton>(handOffs, "Command4", QStringLiteral("View"), QRectF(3150, 30, 660, 390));
    Command14 = makeCaptioned<QPushButton>(handOffs, "Command14", QStringLiteral("No Selection"), QRectF(3840, 30, 1200, 390));
    Command9 = makeCaptioned<QPushButton>(handOffs, "Command9", QStringLiteral("Done"), QRectF(5070, 30, 690, 390));

    setButtonFace(Command1, media + QStringLiteral("Btn_Grn.jpg"));
    for (QPushButton* b : {Command4, Command5, Command10, Command11, Command14}) setButtonFace(b, media + QStringLiteral("Btn_Org.jpg"));
    setButtonFace(Command9, media + QStringLiteral("Btn_Brn.jpg"));
    // The result buttons stay off until a search returns rows.
    setResultButtons(false);
    Command14->setEnabled(false);

    connect(Command1, &QPushButton::clicked, this, &Search::runSearch);
    connect(Command7, &QPushButton::clicked, this, [this] { List2->clearSelection(); List2->setFocus(); });
    connect(Command6, &QPushButton::clicked, this, [this] { List1->clearSelection(); List1->setFocus(); });
    connect(Command8, &QPushButton::clicked, this, [this] { List3->clearSelection(); List3->setFocus(); });
    connect(Command14, &QPushButton::clicked, this, &Search::clearSelection);
    connect(Command5, &QPushButton::clicked, this, &Search::editResults);
    connect(Command10, &QPushButton::clicked, this, [this] {
        // Runs only when an opener is set and the selection still matches the album; otherwise the
        // user has been warned or nothing happens.
        if (context_.openers.editSubAlbums && selectionStillThere()) context_.openers.editSubAlbums(QStringLiteral("Search"), 0, this);
    });
    connect(Command11, &QPushButton::clicked, this, &Search::batchEdit);
    connect(Command4, &QPushButton::clicked, this, [this] {
        if (context_.openers.viewSearchResults && selectionStillThere()) context_.openers.viewSearchResults(tag_);
    });
    // Closing goes through the registry rather than close(), so the registry drops the window too.
    connect(Command9, &QPushButton::clicked, this, [this] { context_.windows.unload(this); });
}

void Search::attachHelp() {
    ContextHelp& help = context_.help;
    const std::vector<std::pair<QWidget*, const char*>> keys = {
        {Command1, "Search Album*Search"}, {List1, "Search Album*Places"}, {List2, "Search Album*Events"},
        {List3, "Search Album*Names"}, {Command6, "Search Album*Clear Selection"},
        {Command7, "Search Album*Clear Selection"}, {Command8, "Search Album*Clear Selection"},
        {FromYear, "Search Album*From Year"}, {ToYear, "Search Album*To Year"}, {Description, "Search Album*Description"},
        {Command12, "Search Album*Navigation Buttons"}, {Command3, "Search Album*Navigation Buttons"},
        {Command2, "Search Album*Navigation Buttons"}, {Command13, "Search Album*Navigation Buttons"},
        {Command11, "Search Album*Batch Edit"}, {Command10, "Search Album*Add To Sub-Album"},
        {Command5, "Search Album*Edit"}, {Command4, "Search Album*View"},
        {Command14, "Search Album*Clear All Selections"}, {Command9, "Search Album*Done"}};
    for (const auto& [widget, key] : keys) help.attach(widget, QString::fromLatin1(key));
    // Every thumbnail slot shares one help topic.
    for (QLabel* thumbnail : Image1) help.attach(thumbnail, QStringLiteral("Search Album*Thumbnails"));
}

void Search::FillCriteriaLists() {
    // List1 holds places and List2 events, each entry keeping its id for the search.
    fillList(List1, db::namedEntries(context_.data.rsPlaces, QStringLiteral("PlaceID"), QStringLiteral("PlaceName")));
    fillList(List2, db::namedEntries(context_.data.rsEvents, QStringLiteral("EventID"), QStringLiteral("EventName")));
    fillPeopleList();
}

void Search::fillPeopleList() {
    // Every person, read by a query of its own: an editor beside may narrow rsAppearances.
    try {
        // On a read failure the list is left empty and the user is told why.
        fillList(List3, queries::everyPerson(context_.data.AlbumDB));
    } catch (const db::DbError& error) {
        List3->clear();
        showMessage(this, error.message(), windowTitle().trimmed(), MessageButtons::Ok, MessageIcon::Warning);
    }
}

void Search::refillStaleCriteriaLists() {
    // Nothing is read unless a names change marked the lists stale.
    if (!criteriaListsStale_) return;
    FillCriteriaLists();
    criteriaListsStale_ = false;
}

SearchCriteria Search::criteria() const {
    SearchCriteria criteria;
    criteria.events = chosen(List2);
    criteria.places = chosen(List1);
    criteria.people = chosen(List3);
    criteria.fromYear = FromYear->text().trimmed();
    criteria.toYear = ToYear->text().trimmed();
    // Unlike the years, the description is passed untrimmed.
    criteria.description = Description->text();
    criteria.sortBy = SortBy->currentText();
    return criteria;
}

void Search::setResultButtons(bool enabled) {
    for (QPushButton* b : {Command3, Command2, Command5, Command12, Command13}) b->setEnabled(enabled);
    // View and Add To Sub-Album need both results and an opener for them.
    Command4->setEnabled(enabled && static_cast<bool>(context_.openers.viewSearchResults));
    Command10->setEnabled(enabled && static_cast<bool>(context_.openers.editSubAlbums));
    // Batch Edit is only switched off here; showSelectionState switches it on when there is a
    // selection.
    if (!enabled) Command11->setEnabled(false);
}

void Search::hideFrames() {
    for (QFrame* frame : Shape1) frame->hide();
}

void Search::runSearch() {
    const SearchCriteria chosenCriteria = criteria();
    // A bad year range stops the search before rsSearch is touched.
    if (const auto problem = yearProblem(chosenCriteria)) {
        showMessage(this, *problem, windowTitle().trimmed(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const SearchStatement statement = buildSearchStatement(chosenCriteria);
    ProgramState& state = context_.state;
    try {
        state.rsSearch.close();
        state.rsSearch.open(statement.sql, statement.params);
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle().trimmed(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // statement_ and tag_ change only after the open succeeds, so on failure the title and
    // hand-offs still describe the earlier search.
    statement_ = statement;
    tag_ = statement.tag;
    // A new result set starts with nothing selected.
    state.resetSelection();
    if (state.rsSearch.recordCount() < 1) {
        for (int slot = 0; slot < kPage; ++slot) {
            Shape1[slot]->hide();
            Image1[slot]->clear();
            Image1[slot]->setToolTip(QString());
        }
        PosLabel->setText(QStringLiteral("No Records"));
        setResultButtons(false);
        Command14->setEnabled(false);
        Command14->setText(QStringLiteral("No Selection"));
        showMessage(this, QStringLiteral("No Records Found!"));
        setWindowTitle(QStringLiteral("No Results For: ") + tag_);
        return;
    }
    hideFrames();
    state.rsSearch.moveFirst();
    FillSearchThumbs();
    state.gSearchPageFlag = true;
    setResultButtons(true);
    showSelectionState();
    setWindowTitle(QStringLiteral("Search Results For: ") + tag_);
}

bool Search::isSelected(const QString& pictureId) const {
    return context_.state.isSelected(pictureId);
}

void Search::showThumbnail(int slot, const QString& pictureId) {
    ProgramState& state = context_.state;
    QLabel* image = Image1[slot];
    // gPicPath and gPicture are left holding the last thumbnail drawn; other code may read these
    // shared fields.
    state.gPicPath = context_.paths.shownThumbnail(pictureId);
    // Decoded at the size the slot shows, never at the photo's own size.
    QSize size;
    // size receives the decoded dimensions, which FitImageItem uses to keep the proportions inside
    // the slot.
    state.gPicture = loadPictureInBox(state.gPicPath, QSize(twipsToPixels(kSlotBox), twipsToPixels(kSlotBox)), &size);
    setTwipsGeometry(image, slotPlace(slot));
    FitImageItem(image, size.width(), size.height(), kSlotBox, kSlotBox);
    image->setPixmap(QPixmap::fromImage(state.gPicture));
}

void Search::drawThumbnailsAgain(const QStringList& pictureIds) {
    // A window that has left the registry no longer redraws.
    if (!context_.windows.windows().contains(this)) return;
    for (int slot = 0; slot < kPage; ++slot)
        if (!slotIds_[slot].isEmpty() && pictureIds.contains(slotIds_[slot])) showThumbnail(slot, slotIds_[slot]);
}

void Search::FillSearchThumbs(const QString& progressCaption) {
    ProgramState& state = context_.state;
    db::Recordset& results = state.rsSearch;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressWindow progress;
    if (!progressCaption.isEmpty()) progress.setCaption(progressCaption);
    // One step more than the rows drawn keeps the bar short of full until the page is done: 24
    // rows give 25 steps, and the last slot sets 96.
    const int steps = std::min(results.recordCount(), kPage) + 1;
    progress.setValue(0);
    progress.showNow();
    const QHash<qint64, QString> places = db::namesById(context_.data.rsPlaces, QStringLiteral("PlaceID"), QStringLiteral("PlaceName"));
    const QHash<qint64, QString> events = db::namesById(context_.data.rsEvents, QStringLiteral("EventID"), QStringLiteral("EventName"));
    const int count = results.recordCount();
    QString problem;  // told once, after the page is drawn
    // Draws from the current cursor onward and advances it, so the next page starts wherever this
    // loop stops.
    for (int slot = 0; slot < kPage; ++slot) {
        QLabel* image = Image1[slot];
        slotIds_[slot].clear();
        // Slots past the last row are emptied, so a short last page shows no leftovers.
        if (results.eof()) {
            Shape1[slot]->hide();
            image->clear();
            image->setToolTip(QString());
            continue;
        }
        try {
            const int position = results.absolutePosition();
            const QString pictureId = results.value(QStringLiteral("PictureID")).toString();
            slotIds_[slot] = pictureId;
            showThumbnail(slot, pictureId);
            // The row's absolute position, used by shift-click to find the run between two photos.
            state.gThumbPos[slot] = position;

            const QVariant year = results.value(QStringLiteral("Year"));
            const QVariant place = results.value(QStringLiteral("PlaceID"));
            const QVariant event = results.value(QStringLiteral("EventID"));
            // Null fields go in as empty strings; otherwise the tip reads like "1998 - Paris -
            // Wedding".
            image->setToolTip(joinPresent({year.isNull() ? QString() : year.toString(),
                                           place.isNull() ? QString() : places.value(place.toLongLong()),
                                           event.isNull() ? QString() : events.value(event.toLongLong())},
                                          QStringLiteral(" - ")));
            Shape1[slot]->setVisible(isSelected(pictureId));
            Shape1[slot]->raise();
        } catch (const db::DbError& error) {
            // Only the first error is kept, so a page with several bad rows shows one message.
            if (problem.isEmpty()) problem = error.message();
        }
        // The cursor moves on even after an error, so one bad row doesn't stop the page.
        results.moveNext();
        // gThumbCount ends as the number of slots that had a row; previousPage and
        // refreshAfterEdits rely on it.
        state.gThumbCount = slot + 1;
        progress.setValue(state.gThumbCount * 100 / steps);
    }
    Command11->setEnabled(state.gSelCount > 0);
    if (count == 0) {
        PosLabel->setText(QStringLiteral("No Records"));
    } else if (results.eof()) {
        // At the end the page is the last gThumbCount rows: with 50 records and 2 drawn it reads
        // "49 to 50 of 50".
        PosLabel->setText(QStringLiteral("%1 to %2 of %2").arg(count - state.gThumbCount + 1).arg(count));
    } else {
        // The cursor sits on the first row of the next page: at position 49 the page shows rows 25
        // to 48.
        const int p = results.absolutePosition();
        PosLabel->setText(p > kPage ? QStringLiteral("%1 to %2 of %3").arg(p - kPage).arg(p - 1).arg(count)
                                    : QStringLiteral("1 to %1 of %2").arg(state.gThumbCount).arg(count));
    }
    QApplication::restoreOverrideCursor();
    progress.close();
    if (!problem.isEmpty()) showMessage(this, problem, windowTitle().trimmed(), MessageButtons::Ok, MessageIcon::Warning);
}

PrintContent Search::printContent() {
    SearchPrint print;
    // Only slots holding a picture go to print, each at its twips position.
    for (int slot = 0; slot < kPage; ++slot)
        if (!Image1[slot]->pixmap().isNull())
            print.thumbnails[slot] = {Image1[slot]->pixmap().toImage(), twipsGeometry(Image1[slot])};
    return print;
}

void Search::firstPage() {
    hideFrames();
    context_.state.rsSearch.moveFirst();
    FillSearchThumbs();
    context_.state.gSearchPageFlag = true;
}

void Search::lastPage() {
    db::Recordset& results = context_.state.rsSearch;
    hideFrames();
    // Jumps straight to the last page's first row; the flag is cleared, since more than one page
    // may exist.
    results.move(lastPageOffset(results.recordCount(), kPage), db::MoveStart::First);
    FillSearchThumbs();
    context_.state.gSearchPageFlag = false;
}

void Search::nextPage() {
    ProgramState& state = context_.state;
    // Reaching the end means the last page is already drawn.
    if (state.rsSearch.eof() || state.gThumbCount <= 0) {
        showMessage(this, QStringLiteral("No More Records!"));
        return;
    }
    hideFrames();
    FillSearchThumbs(QStringLiteral("Processing Next Page, Please Wait"));
    state.gSearchPageFlag = false;
}

void Search::previousPage() {
    ProgramState& state = context_.state;
    db::Recordset& results = state.rsSearch;
    // Going back needs more than one page and a current page other than the first.
    if (!(results.recordCount() > kPage && !state.gSearchPageFlag)) {
        showMessage(this, QStringLiteral("No More Records!"));
        return;
    }
    // After the last page the cursor is past the end: moving onto the last row and counting one
    // less lets the move below work. With 50 rows and 2 drawn, the cursor goes to 50, the count to
    // 1, and moving back 25 lands on 25.
    if (results.eof() && !results.bof()) {
        results.moveLast();
        state.gThumbCount -= 1;
    }
    // A page that starts within the first 24 rows is the first page.
    if (results.absolutePosition() <= kPage) {
        showMessage(this, QStringLiteral("No More Records!"));
        return;
    }
    // From the next page's first row, moving back two pages' worth reaches the previous page's
    // start: from 49 with 24 drawn, back 48 gives 1.
    results.move(-(state.gThumbCount + kPage));
    // Clamps to the first row if the move ran past the start.
    if (results.bof()) results.moveFirst();
    state.gSearchPageFlag = results.absolutePosition() == 1;
    hideFrames();
    FillSearchThumbs(QStringLiteral("Processing Previouse Page, Please Wait"));
}

void Search::showSelectionState() {
    const int count = context_.state.gSelCount;
    // Batch Edit needs both a selection and results, and Edit's state stands for the results.
    Command11->setEnabled(count > 0 && Command5->isEnabled());
    Command10->setText(count > 0 ? QStringLiteral("Add To Sub-Album") : QStringLiteral("Add All To Sub-Album"));
    Command14->setEnabled(count > 0);
    Command14->setText(count > 0 ? QStringLiteral("Clear Selection (%1)").arg(count) : QStringLiteral("No Selection"));
}

void Search::thumbnailReleased(int slot, Qt::KeyboardModifiers modifiers) {
    // Empty slots ignore clicks.
    if (Image1[slot]->pixmap().isNull() || slotIds_[slot].isEmpty()) return;
    ProgramState& state = context_.state;
    const int position = state.gThumbPos[slot].toInt();
    const QString pictureId = slotIds_[slot];
    QStringList run;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        try {
            // An empty run falls through to the plain toggle below.
            run = shiftClickRun(state.rsSearch, state.gAnchor, position);
        } catch (const db::DbError& error) {
            showMessage(this, error.message(), windowTitle().trimmed(), MessageButtons::Ok, MessageIcon::Warning);
            return;
        }
    }
    if (!run.isEmpty()) {
        // Shift selects the run from the photo clicked last, across pages.
        for (const QString& id : run) state.select(id);
        // The run may reach rows on other pages, so every frame on this page is set again from the
        // selection.
        for (int s = 0; s < kPage; ++s)
            if (!Image1[s]->pixmap().isNull()) Shape1[s]->setVisible(isSelected(slotIds_[s]));
    } else if (isSelected(pictureId)) {
        state.deselect(pictureId);
        Shape1[slot]->hide();
    } else {
        state.select(pictureId);
        Shape1[slot]->show();
        Shape1[slot]->raise();
    }
    // Every click moves the anchor, shift-clicks included, so the next shift-click runs from here.
    state.gAnchor = {pictureId, position};
    showSelectionState();
}

bool Search::selectionStillThere() {
    // With no selection the hand-offs act on all results, so there is nothing to check.
    if (context_.state.gSelCount == 0) return true;
    try {
        const SearchSelection selection = findSearchSelection(context_.state, context_.state.rsSearch, context_.data.AlbumDB);
        if (selection.gone.isEmpty()) return true;
        showMessage(this, goneSelectionMessage(selection.gone), windowTitle().trimmed(), MessageButtons::Ok, MessageIcon::Warning);
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle().trimmed(), MessageButtons::Ok, MessageIcon::Warning);
    }
    // False after any warning, so the caller does nothing.
    return false;
}

void Search::clearSelection() {
    context_.state.resetSelection();
    hideFrames();
    showSelectionState();
}

void Search::editResults() {
    if (!context_.openers.editPhotos || !selectionStillThere()) return;
    ProgramState& state = context_.state;
    db::Recordset& photos = context_.data.rsPhotoAlbum;
    try {
        photos.close();
        // The editor's recordset is reopened on the same query and parameters, so it holds the
        // same rows.
        photos.open(state.rsSearch.source(), state.rsSearch.parameters());
        if (state.gSelCount == 1) {
            // A single selected photo opens the editor on that photo among all the results.
            photos.findKey(QStringLiteral("PictureID"), state.gSelected.front());
        } else if (state.gSelCount > 1) {
            // The selected photos only, in the order of the results, however many there are.
            photos.setFilter(QStringLiteral("PictureID"), state.gSelected);
        }
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    context_.openers.editPhotos(QStringLiteral("Editing Search Results For: ") + tag_);
}

void Search::batchEdit() {
    if (!context_.openers.batchEdit || !selectionStillThere()) return;
    // Deleting moves rsSearch: the search comes back to the page shown now.
    pinnedPageStart_ = shownSearchPageStart(context_.state.rsSearch);
    context_.openers.batchEdit(tag_, this);
    pinnedPageStart_.reset();
}

void Search::refreshAfterEdits() {
    // A window closed but not yet deleted no longer shows the album.
    if (!context_.windows.windows().contains(this)) return;
    ProgramState& state = context_.state;
    db::Recordset& results = state.rsSearch;
    if (!results.isOpen()) return;
    refillStaleCriteriaLists();
    // pageStart is the zero-based offset of the first row shown: at the end with 50 rows and 2
    // drawn it is 48; mid-results at cursor 49 it is 24.
    int pageStart = 0;
    if (pinnedPageStart_) {
        pageStart = *pinnedPageStart_;
    } else if (results.eof()) {
        // With nothing drawn, it backs up a whole page and one more row from the end.
        pageStart = results.recordCount() - (state.gThumbCount < 1 ? kPage + 1 : state.gThumbCount);
    } else {
        pageStart = results.absolutePosition() - (kPage + 1);
    }
    try {
        // The requery may change the row count, so the page is placed again afterwards.
        results.requery();
    } catch (const db::DbError& error) {
        // Another window's change, saved already, asked for this redraw: the page shown stays,
        // and the user learns why it no longer follows the album.
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Selected rows may have been deleted or changed, so the selection starts empty.
    state.resetSelection();
    hideFrames();
    // One row draws under the progress window's own caption.
    QString progressCaption = QStringLiteral("Updating Search Results, Please Wait");
    if (results.recordCount() >= 2) {
        // pageOffsetWithin takes the new row count, so a page start past the end after deletions
        // is pulled back.
        results.move(pageOffsetWithin(pageStart, results.recordCount(), kPage), db::MoveStart::First);
        if (results.bof()) results.moveFirst();
    } else if (results.recordCount() == 1) {
        results.moveFirst();
        progressCaption.clear();
    }
    FillSearchThumbs(progressCaption);
    showSelectionState();
    // Edits that removed every result leave the window as an empty search.
    if (results.recordCount() == 0) {
        setResultButtons(false);
        showMessage(this, QStringLiteral("No Records Found!"));
        setWindowTitle(QStringLiteral("No Results For: ") + tag_);
    }
}

bool Search::eventFilter(QObject* watched, QEvent* event) {
    // Double-click zooms only when a zoom opener is set; the event is consumed even if zoomOnto
    // fails.
    if (event->type() == QEvent::MouseButtonDblClick && context_.openers.zoomPhotos) {
        for (int slot = 0; slot < kPage; ++slot) {
            if (watched != Image1[slot] || Image1[slot]->pixmap().isNull()) continue;
            ProgramState& state = context_.state;
            if (!zoomOnto(state.rsZoom, state.rsSearch, slotIds_[slot])) return true;
            context_.openers.zoomPhotos(QStringLiteral("Full Size Results For: ") + tag_);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int slot = 0; slot < kPage; ++slot) {
            if (watched == Image1[slot]) {
                // A release on a thumbnail is a click that toggles selection; returning true keeps
                // the label from handling it.
                thumbnailReleased(slot, static_cast<QMouseEvent*>(event)->modifiers());
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && (watched == FromYear || watched == ToYear)) {
        auto* year = static_cast<QLineEdit*>(watched);
        bool number = false;
        // Any text toInt rejects is cleared, so "19a5" becomes empty and the year is left out.
        year->text().trimmed().toInt(&number);
        if (!number) year->clear();
    } else if (event->type() == QEvent::Enter && (watched == List1 || watched == List2 || watched == List3)) {
        // Hovering over a list gives it focus.
        static_cast<QWidget*>(watched)->setFocus();
    } else if (event->type() == QEvent::FocusIn && watched == SortBy) {
        context_.help.ShowHelpTopic(QStringLiteral("Search Album*Sort By"));
    }
    // Other events go on to the default handling.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tresko
