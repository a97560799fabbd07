// The way into the year wizard: Find Year of the data editor and of the batch editor.
#pragma once

#include <functional>

class QLineEdit;
class QListWidget;
class QWidget;

namespace tresko {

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

// The data editor's Find Year: makes sure that an event, a place and a name are chosen
// and that the person has a birth year (asking for it when missing), then shows the
// wizard. The people recordset is given back with the SQL it had.
void findYear(AppContext& context, const YearWizardCaller& caller);

}  // namespace tresko
