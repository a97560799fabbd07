// The year wizard: helps to date a photo from the age of one of its people. For the
// person chosen in the calling window's names list it lists every year from the birth
// year to this year with the age in it, and marks the years that already have photos of
// the person at the chosen place and at the chosen event. Clicking a year writes it into
// the calling window's Year box.
#pragma once

#include <QDate>
#include <QDialog>

#include "editing/year_wizard_openers.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;

namespace tresko {

class AlbumData;
struct AppContext;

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

}  // namespace tresko
