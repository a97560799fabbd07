/*
 * Builds a modal table that helps date a photo: one row per year from the chosen person's birth
 * year to the current year, with the age in that year and an X where the person already has photos
 * at the caller's chosen place or event. A click on a year writes it into the caller's Year box.
 * findYear is the entry point: it remembers the people recordset's source and calls runFindYear,
 * which checks the caller's event, place and name, makes sure a birth year exists (asking for it
 * or handing over to a callback), saves it, and runs the dialog. Afterwards findYear reopens the
 * recordset on its remembered source if that source changed. Inside the dialog, the constructor
 * fills the table and records the first row with both marks, and the first showEvent scrolls to
 * that row.
 */
#include "editing/year_wizard.h"

#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTableWidget>

#include <optional>

#include "platform/bound/bound_combo.h"
#include "platform/db/db_error.h"
#include "album/album_queries.h"
#include "platform/message_box.h"
#include "platform/save_or_tell.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "shell/help_text_box.h"
#include "album/names_encoding.h"

namespace tresko {

namespace {

// Sizes are in twips and converted with twipsToPixels; kHeight counts the title bar, so the fixed
// client size subtracts kTitleBar while centring uses the full height.
constexpr double kWidth = 4425;
constexpr double kHeight = 6585;  // with the title bar
constexpr double kTitleBar = 300;
constexpr double kHeaderRowHeight = 300;
constexpr double kYearRowHeight = 350;
// The columns are year, age, place mark and event mark.
constexpr int kColumns = 4;

// kOnCurrentRowSelection is the highlight while the pointer is over the selected row;
// kElsewhereSelection is the highlight at every other moment.
const QColor kYearBackColour(180, 200, 220);
const QColor kOnCurrentRowSelection(255, 200, 22);
const QColor kElsewhereSelection(128, 0, 0);

const QString kHelpText = QStringLiteral(
    "Use this table to determine the Year the current photo was taken. This table shows you what is the year with the "
    "selected name's age. It also shows in which years you have photos with the same Place Event and selected Name.\n"
    "Click the Year that matches the year the current photo was taken.\n");

// An invalid QVariant and a typed null both count as null, so an absent value and a database NULL
// are treated alike.
bool isNull(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

// Gives the integer held in value, or nullopt for null or non-numeric input; "1977" gives 1977
// directly, "1977.6" fails toLongLong, then reads as 1977.6 and is cut to 1977, and "abc" gives
// nullopt.
std::optional<qint64> wholeNumber(const QVariant& value) {
    if (isNull(value)) return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (ok) return number;
    // A number stored as text with a fraction still names its whole part.
    const double real = value.toString().trimmed().toDouble(&ok);
    // The cast truncates toward zero, so a fraction is dropped rather than rounded.
    return ok ? std::optional<qint64>(static_cast<qint64>(real)) : std::nullopt;
}

QFont gridFont() {
    QFont font(QStringLiteral("Liberation Sans"));  // metric twin of Arial
    font.setPointSizeF(shownPoints(10.5));
    return font;
}

QFont markFont() {
    QFont font = gridFont();
    font.setPointSizeF(shownPoints(16));
    font.setBold(true);
    return font;
}

QFont boldGridFont() {
    QFont font = gridFont();
    font.setBold(true);
    return font;
}

// The entry chosen in the names list: only a selected item counts, since giving the
// list the focus makes an item current without choosing it.
QListWidgetItem* chosenName(const QListWidget* list) {
    if (!list) return nullptr;
    QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// A list counts as chosen only when its text names one of its entries.
bool isChosen(const db::BoundCombo* list) {
    return list && !list->currentText().isEmpty() && !isNull(list->boundValue());
}

}  // namespace

YearWizard::YearWizard(AppContext& context, const YearWizardCaller& caller, int currentYear, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      caller_(caller) {
    setObjectName(QStringLiteral("YearWizard"));
    setWindowTitle(QStringLiteral("Year Wizard"));
    // The fixed size is the client area only, which is why the title bar height is taken off here
    // but kept for centring below.
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight - kTitleBar));
    buildControls();
    try {
        // On a database error the table keeps the rows filled so far; the dialog still opens after
        // the warning.
        fillTable(context.data, currentYear);
    } catch (const db::DbError& error) {
        showMessage(parent, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
    // Has to run after fillTable, because fillTable is what sets selectRow_.
    selectFirstRowWithBothMarks();

    // Centred on the screen, title bar included.
    if (QScreen* screen = parent ? parent->screen() : this->screen()) {
        const QRect free = screen->availableGeometry();
        const QSize outer(twipsToPixels(kWidth), twipsToPixels(kHeight));
        // The outer size is centred in the free area; for example, 1920 free pixels across and an
        // outer width of 300 put the left edge at 810.
        move(free.left() + (free.width() - outer.width()) / 2, free.top() + (free.height() - outer.height()) / 2);
    }
}

void YearWizard::buildControls() {
    MSFlexGrid1 = new QTableWidget(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    setTwipsGeometry(MSFlexGrid1, QRectF(60, 60, 4236, 5232));
    MSFlexGrid1->setFont(gridFont());
    MSFlexGrid1->setColumnCount(kColumns);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setWordWrap(false);
    MSFlexGrid1->verticalHeader()->hide();
    // Row heights are set one by one later; a minimum of 1 lets those fixed heights go below the
    // header's default minimum.
    MSFlexGrid1->verticalHeader()->setMinimumSectionSize(1);
    MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The header row has to stay in view while the years scroll under it, so the
    // column header draws it; row 0 keeps the texts so that rows count as in the grid.
    QHeaderView* header = MSFlexGrid1->horizontalHeader();
    header->setFont(boldGridFont());
    header->setFixedHeight(twipsToPixels(kHeaderRowHeight));
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    // Tracking makes MouseMove reach the viewport's filter without a button held, so showPointerAt
    // follows the pointer.
    MSFlexGrid1->viewport()->setMouseTracking(true);
    MSFlexGrid1->viewport()->installEventFilter(this);
    QPalette colours = MSFlexGrid1->palette();
    // The grid starts with the elsewhere colour; showPointerAt swaps it while the pointer is over
    // the selected row.
    colours.setColor(QPalette::Highlight, kElsewhereSelection);
    MSFlexGrid1->setPalette(colours);
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, &YearWizard::cellClicked);

    Help = new QGroupBox(QStringLiteral("Help"), this);
    Help->setObjectName(QStringLiteral("Help"));
    setTwipsGeometry(Help, QRectF(60, 5340, 4236, 885));
    Text1 = makeHelpTextBox(Help, QColor(192, 192, 192));
    setTwipsGeometry(Text1, QRectF(75, 240, 4086, 585));
    Text1->setPlainText(kHelpText);
}

void YearWizard::fillTable(AlbumData& data, int currentYear) {
    // The person is taken from the list's current item; with no item the person is 0 and the
    // headers have an empty name.
    const QListWidgetItem* name = caller_.List2 ? caller_.List2->currentItem() : nullptr;
    const int person = name ? name->data(Qt::UserRole).toInt() : 0;
    const QVariant placeId = caller_.PlacesDrp ? caller_.PlacesDrp->boundValue() : QVariant();
    const QVariant eventId = caller_.EventsDrp ? caller_.EventsDrp->boundValue() : QVariant();
    // The trailing spaces widen each header, so resizeColumnsToContents leaves some room beside
    // the texts.
    const QString headers[kColumns] = {
        QStringLiteral("Year    "),
        (name ? name->text() : QString()) + QStringLiteral("      "),
        (caller_.PlacesDrp ? caller_.PlacesDrp->currentText() : QString()) + QStringLiteral("  "),
        (caller_.EventsDrp ? caller_.EventsDrp->currentText() : QString()) + QStringLiteral("  "),
    };
    const Qt::Alignment alignments[kColumns] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                                Qt::AlignCenter, Qt::AlignCenter};

    // The designed grid: the header row and one empty row.
    MSFlexGrid1->setRowCount(2);
    for (int column = 0; column < kColumns; ++column) {
        auto* cell = new QTableWidgetItem(headers[column]);
        cell->setFont(boldGridFont());
        cell->setTextAlignment(alignments[column]);
        MSFlexGrid1->setItem(0, column, cell);
        // An item can sit in only one place, so the horizontal header gets its own copy of each
        // header cell.
        MSFlexGrid1->setHorizontalHeaderItem(column, cell->clone());
    }
    MSFlexGrid1->setRowHeight(0, twipsToPixels(kHeaderRowHeight));
    MSFlexGrid1->setRowHidden(0, true);
    MSFlexGrid1->setRowHeight(1, twipsToPixels(kHeaderRowHeight));

    const std::optional<qint64> birthYear = wholeNumber(queries::birthYear(data.AlbumDB, person));
    // With no usable birth year, or one later than currentYear, the table stays empty and
    // selectRow_ stays 0.
    if (!birthYear || *birthYear > currentYear) return;

    // One pass over the person's photos gives the marks of every year.
    const std::optional<qint64> place = wholeNumber(placeId);
    const std::optional<qint64> event = wholeNumber(eventId);
    QSet<qint64> placeYears;
    QSet<qint64> eventYears;
    // The callback runs once for each photo of the person; photos without a year are skipped. Ids
    // are compared as whole numbers, so an id stored as text matches the same id stored as a
    // number, and a photo with a null place or event never matches.
    queries::forEachPhotoNaming(data.AlbumDB, personCode(person),
                                [&](const QVariant& photoYear, const QVariant& photoPlace, const QVariant& photoEvent) {
                                    const std::optional<qint64> year = wholeNumber(photoYear);
                                    if (!year) return;
                                    if (place && wholeNumber(photoPlace) == place) placeYears.insert(*year);
                                    if (event && wholeNumber(photoEvent) == event) eventYears.insert(*year);
                                });

    // When the current year is ten past the birth year, years is 11: rows 1 to 11 hold ages 0 to
    // 10, and the row count is 13 with the header row and the empty last row.
    const int years = static_cast<int>(currentYear - *birthYear + 1);
    MSFlexGrid1->setRowCount(years + 2);
    for (int row = 1; row <= years; ++row) {
        const qint64 year = *birthYear + row - 1;
        const bool placeMark = placeYears.contains(year);
        const bool eventMark = eventYears.contains(year);
        // The check that selectRow_ is still 0 keeps the earliest year that has both marks.
        if (placeMark && eventMark && selectRow_ == 0) selectRow_ = row;

        auto* yearCell = new QTableWidgetItem(QString::number(year));
        yearCell->setFont(boldGridFont());
        yearCell->setBackground(kYearBackColour);
        yearCell->setTextAlignment(alignments[0]);
        // Row 1 is the birth year, so the age is row − 1.
        auto* ageCell = new QTableWidgetItem(QStringLiteral("Age %1").arg(row - 1));
        ageCell->setTextAlignment(alignments[1]);
        MSFlexGrid1->setItem(row, 0, yearCell);
        MSFlexGrid1->setItem(row, 1, ageCell);
        for (int column : {2, 3}) {
            const bool marked = column == 2 ? placeMark : eventMark;
            auto* markCell = new QTableWidgetItem(marked ? QStringLiteral("X") : QString());
            markCell->setFont(markFont());
            markCell->setTextAlignment(alignments[column]);
            MSFlexGrid1->setItem(row, column, markCell);
        }
        MSFlexGrid1->setRowHeight(row, twipsToPixels(kYearRowHeight));
    }
    // The empty last row gets the header height, not the height of a year row.
    MSFlexGrid1->setRowHeight(years + 1, twipsToPixels(kHeaderRowHeight));
    MSFlexGrid1->resizeColumnsToContents();
}

void YearWizard::selectFirstRowWithBothMarks() {
    // With whole-row selection, making column 0 current selects the entire row.
    if (selectRow_ > 0) {
        MSFlexGrid1->setCurrentCell(selectRow_, 0);
    } else {
        MSFlexGrid1->clearSelection();
        MSFlexGrid1->scrollToTop();
    }
}

void YearWizard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Scrolling happens only on the first show, so showing the dialog again keeps the user's
    // scroll position.
    if (shownOnce_) return;
    shownOnce_ = true;
    // Scrolling needs the table's final size, which it only has once it is shown.
    if (selectRow_ >= 14) {
        MSFlexGrid1->scrollTo(MSFlexGrid1->model()->index(selectRow_ - 7, 0), QAbstractItemView::PositionAtTop);
    } else {
        MSFlexGrid1->scrollToTop();
    }
}

bool YearWizard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MSFlexGrid1->viewport() && event->type() == QEvent::MouseMove)
        showPointerAt(MSFlexGrid1->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y()));
    return QDialog::eventFilter(watched, event);
}

// Over the chosen row the pointer invites the click that takes the year.
void YearWizard::showPointerAt(int row) {
    // It counts only when the row under the pointer is both current and selected; after
    // clearSelection a current row alone does not count.
    const bool onCurrent = row >= 0 && row == MSFlexGrid1->currentRow() &&
                           MSFlexGrid1->selectionModel()->isRowSelected(row, QModelIndex());
    QWidget* viewport = MSFlexGrid1->viewport();
    if (onCurrent) viewport->setCursor(Qt::CrossCursor);
    else viewport->unsetCursor();
    const QColor selection = onCurrent ? kOnCurrentRowSelection : kElsewhereSelection;
    // The palette is reset only when the colour actually changes, so moving within a row does not
    // set it again on every move.
    if (MSFlexGrid1->palette().color(QPalette::Highlight) != selection) {
        QPalette colours = MSFlexGrid1->palette();
        colours.setColor(QPalette::Highlight, selection);
        MSFlexGrid1->setPalette(colours);
    }
}

void YearWizard::cellClicked(int row, int column) {
    // Only column 0 of a year row that is the current row is taken as an answer; clicks on the
    // hidden header row (0) and on other columns are ignored.
    if (column != 0 || row < 1 || row != MSFlexGrid1->currentRow()) return;
    const QTableWidgetItem* cell = MSFlexGrid1->item(row, 0);
    // The empty last row holds no year: a click there is no answer.
    if (!cell || cell->text().isEmpty()) return;
    const QString year = cell->text();
    // The year is written after accept(); if the caller has no Year box, the dialog is still
    // accepted.
    accept();
    if (caller_.Year) caller_.Year->setText(year);
}

namespace {

// Checks, asks for a missing birth year and shows the wizard; leaves rsAppearances on
// all people.
void runFindYear(AppContext& context, const YearWizardCaller& caller) {
    db::Recordset& people = context.data.rsAppearances;
    // All people are shown, so that the AppearancesID search below can reach anyone; findYear
    // restores the narrowed source afterwards.
    context.data.showAllPeople();

    // Batch mode is signalled only by the presence of the callback.
    const bool batch = static_cast<bool>(caller.editPersonWithoutBirthYear);
    auto chosen = [&](db::BoundCombo* list, const QString& message) {
        if (isChosen(list)) return true;
        showMessage(caller.window, message);
        if (list) list->setFocus();
        return false;
    };
    const QString chooseEvent = QStringLiteral("Please Choose Event");
    const QString choosePlace = QStringLiteral("Please Choose Place");
    // The data editor checks the event first, the batch editor the place.
    if (batch ? !chosen(caller.PlacesDrp, choosePlace) || !chosen(caller.EventsDrp, chooseEvent)
              : !chosen(caller.EventsDrp, chooseEvent) || !chosen(caller.PlacesDrp, choosePlace))
        return;
    const QListWidgetItem* name = chosenName(caller.List2);
    const int person = name ? name->data(Qt::UserRole).toInt() : 0;
    // The find starts from the first record, so every person is searched whatever the previous
    // position was.
    people.moveFirst();
    if (!name || !people.find(db::Criteria::equals(QStringLiteral("AppearancesID"), person))) {
        // A name whose person has gone meanwhile cannot be dated either.
        showMessage(caller.window, QStringLiteral("Please Select Name"));
        if (caller.List2) caller.List2->setFocus();
        return;
    }

    const QVariant birthYear = people.value(QStringLiteral("BirthYear"));
    // In batch mode a missing birth year is not asked for; the callback opens the person's editor
    // instead and the wizard does not open.
    if (batch && isNull(birthYear)) {
        showMessage(caller.window, QStringLiteral("Please Enter Year Of Birth"));
        caller.editPersonWithoutBirthYear();
        return;
    }
    // A blank text counts as missing just as a null does; a cancelled prompt becomes an empty
    // answer and ends quietly, while an answer like "12345" is warned about and also ends without
    // saving.
    if (isNull(birthYear) || birthYear.toString().trimmed().isEmpty()) {
        const QString title = QStringLiteral("Find Year");
        const QString answer =
            askText(caller.window,
                    QStringLiteral("Please enter Year Of Birth for ") + name->text() + QStringLiteral(" (4 digits, i.e 1977)"),
                    title)
                .value_or(QString())
                .trimmed();
        static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
        if (!fourDigits.match(answer).hasMatch()) {
            if (!answer.isEmpty())
                showMessage(caller.window, QStringLiteral("Invalid entry, please try again"), title, MessageButtons::Ok,
                            MessageIcon::Warning);
            return;
        }
        people.setValue(QStringLiteral("BirthYear"), answer.toInt());
        // If the save fails, the pending edit is cancelled so the recordset is not left in edit
        // mode.
        if (!saveOrTell(caller.window, QStringLiteral("The year of birth"), [&people] { people.update(); })) {
            people.cancelUpdate();
            return;
        }
    }

    people.moveFirst();
    // exec blocks until the year is clicked or the dialog is closed.
    YearWizard wizard(context, caller, QDate::currentDate().year(), caller.window);
    wizard.exec();
}

}  // namespace

void findYear(AppContext& context, const YearWizardCaller& caller) {
    db::Recordset& people = context.data.rsAppearances;
    // The editor's people list may be narrowed by its relation filter; it gets it back.
    const bool wasOpen = people.isOpen();
    const QString narrowed = people.source();
    try {
        runFindYear(context, caller);
    } catch (const db::DbError& error) {
        // Any pending edit is dropped so that the restore below can close the recordset.
        if (people.editMode() != db::EditMode::None) people.cancelUpdate();
        showMessage(caller.window, error.message(), QStringLiteral("Find Year"), MessageButtons::Ok, MessageIcon::Warning);
    }
    try {
        // The source is restored only when the recordset was open before and is now closed or open
        // on another source.
        if (wasOpen && (!people.isOpen() || people.source() != narrowed)) {
            people.close();
            people.open(narrowed);
        }
    } catch (const db::DbError& error) {
        showMessage(caller.window, error.message(), QStringLiteral("Find Year"), MessageButtons::Ok, MessageIcon::Warning);
    }
}

}  // namespace tresko
