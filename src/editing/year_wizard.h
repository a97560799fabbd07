// The year wizard: helps to date a photo from the age of one of its people. For the
// person chosen in the calling window's names list it lists every year from the birth
// year to this year with the age in it, and marks the years that already have photos of
// the person at the chosen place and at the chosen event. Clicking a year writes it into
// the calling window's Year box.
#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace tresko {

class AlbumData;
struct AppContext;

namespace db {
class BoundCombo;
}

// The controls of the window that opens the wizard (the data editor, later the batch
// editor), by the names both windows give them.
struct YearWizardCaller {
    QListWidget* List2 = nullptr;        // names; each item keeps its AppearancesID in Qt::UserRole
    db::BoundCombo* PlacesDrp = nullptr;
    db::BoundCombo* EventsDrp = nullptr;
    QLineEdit* Year = nullptr;           // receives the chosen year
    QWidget* window = nullptr;           // parent of the wizard and of the messages
    // The batch editor checks the place first and, for a person without a birth year,
    // sends the user to the people editor (this callback) instead of asking for it.
    std::function<void()> editPersonWithoutBirthYear;
};

class YearWizard : public QDialog {
    Q_OBJECT

public:
    // Reads the caller's chosen name, place and event and builds the table up to
    // currentYear (this year unless a test fixes it).
    YearWizard(AppContext& context, const YearWizardCaller& caller, int currentYear = QDate::currentDate().year(),
               QWidget* parent = nullptr);

    // Row 0 holds the column headers, rows 1 to n the years from the birth year on,
    // and the last row is left empty.
    QTableWidget* MSFlexGrid1;
    QGroupBox* Help;
    QPlainTextEdit* Text1;

    // The row chosen at loading: the first year with both marks, 0 when there is none.
    int firstRowWithBothMarks() const { return selectRow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void fillTable(AlbumData& data, int currentYear);
    void selectFirstRowWithBothMarks();
    void showPointerAt(int row);
    void cellClicked(int row, int column);

    YearWizardCaller caller_;
    int selectRow_ = 0;
    bool shownOnce_ = false;
};

// The data editor's Find Year: makes sure that an event, a place and a name are chosen
// and that the person has a birth year (asking for it when missing), then shows the
// wizard. The people recordset is given back with the SQL it had.
void findYear(AppContext& context, const YearWizardCaller& caller);

}  // namespace tresko
