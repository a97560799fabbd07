// The search window Search: events, places and people chosen from three lists, a year
// range, a word of the description and a sort order become one search; its results are
// shown as pages of 24 thumbnails with a selection that survives paging, and handed on
// to the data editor and the batch editor through their openers.
#pragma once

#include <QWidget>

#include <array>
#include <optional>

#include "album/search_query.h"
#include "album/album_notifier.h"
#include "output/printing/printable_page.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tresko {

struct AppContext;

class Search : public QWidget, public PrintablePage {
    Q_OBJECT

public:
    explicit Search(AppContext& context, QWidget* parent = nullptr);

    QGroupBox* Frame2;
    QListWidget* List2;  // events
    QPushButton* Command7;
    QGroupBox* Frame1;
    QListWidget* List1;  // places
    QPushButton* Command6;
    QGroupBox* Frame3;
    QListWidget* List3;  // people
    QPushButton* Command8;
    QGroupBox* Frame4;
    QLineEdit* FromYear;
    QLineEdit* ToYear;
    QGroupBox* Frame5;
    QLineEdit* Description;
    QGroupBox* Frame6;
    QComboBox* SortBy;
    QPushButton* Command1;  // Search
    QWidget* Picture2;      // the film strip
    std::array<QLabel*, 24> Image1{};
    std::array<QFrame*, 24> Shape1{};
    QPushButton* Command12;  // first page
    QPushButton* Command3;   // previous page
    QLabel* PosLabel;
    QPushButton* Command2;   // next page
    QPushButton* Command13;  // last page
    QPushButton* Command11;  // Batch Edit
    QPushButton* Command10;  // Add (All) To Sub-Album
    QPushButton* Command5;   // Edit
    QPushButton* Command4;   // View
    QPushButton* Command14;  // Clear Selection
    QPushButton* Command9;   // Done

    // The readable criteria of the last search.
    QString tag() const { return tag_; }
    // The statement of the last search.
    SearchStatement statement() const { return statement_; }

    void FillCriteriaLists();
    // Draws the page from rsSearch's current row, with the progress window shown under the
    // caption given (its own "Search In Progress" when none).
    void FillSearchThumbs(const QString& progressCaption = {});
    void runSearch();
    void firstPage();
    void lastPage();
    void nextPage();
    void previousPage();
    void clearSelection();
    void editResults();
    void batchEdit();

    // Reads the photos again after the editors changed them and redraws the page shown
    // (or unloads itself).
    void refreshAfterEdits();
    // Draws again the thumbnails of these photos, whose pictures were replaced; no other
    // thumbnail is decoded again.
    void drawThumbnailsAgain(const QStringList& pictureIds);

    // The thumbnails of the page shown, each from its photo's full picture, for the search's print.
    PrintContent printContent() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows a photo's thumbnail in a slot, fitted and centred in it.
    void showThumbnail(int slot, const QString& pictureId);
    bool criteriaListsStale_ = false;
    // The page the batch editor's changes bring the search back to, while it is open.
    std::optional<int> pinnedPageStart_;

    void fillPeopleList();
    void refillStaleCriteriaLists();
    void buildControls();
    void attachHelp();
    void hideFrames();
    void showSelectionState();
    void thumbnailReleased(int slot, Qt::KeyboardModifiers modifiers);
    bool isSelected(const QString& pictureId) const;
    // Whether every selected photo is still in the results and the album; tells when not.
    bool selectionStillThere();
    SearchCriteria criteria() const;
    void setResultButtons(bool enabled);

    AppContext& context_;
    QString tag_;
    SearchStatement statement_;
    std::array<QString, 24> slotIds_{};  // the PictureID each thumbnail shows, empty when none
};

}  // namespace tresko
