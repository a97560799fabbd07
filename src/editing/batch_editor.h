// The batch editor BatchEdit: one set of changes (event, place, people to add,
// description, year) written to every selected search result at once, or all of them
// deleted with their files.
#pragma once

#include <QDialog>

#include <optional>
#include <vector>

#include <functional>

#include "editing/people_lists.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tresko {

struct AppContext;

namespace db {
class BoundCombo;
class DataList;
}  // namespace db

class BatchEdit : public QDialog {
    Q_OBJECT

public:
    // searchCriteria: the readable criteria of the search the results came from.
    BatchEdit(AppContext& context, const QString& searchCriteria, QWidget* parent = nullptr);

    db::BoundCombo* EventsDrp;
    QPushButton* Command10;  // Add event
    QPushButton* Command8;   // Delete event
    db::BoundCombo* PlacesDrp;
    QPushButton* Command9;   // Add place
    QPushButton* Command13;  // Delete place
    QComboBox* Combo1;       // relation filter
    db::DataList* DataList1;
    QPushButton* Command19;  // Add person
    QPushButton* Command11;  // Update person
    QPushButton* Command2;   // ">>"
    QPushButton* Command3;   // "<<"
    QLabel* Label3;
    QListWidget* List2;      // people to add to every photo
    QLineEdit* Description;
    QLineEdit* Year;
    QPushButton* Command12;  // Find Year
    QPushButton* Command4;   // Update
    QPushButton* Command5;   // Delete
    QPushButton* Command1;   // Cancel
    QGroupBox* Frame1;
    QLabel* Label4;

    PeopleListsCaller peopleListsCaller() const { return peopleLists_; }

    void update();
    void deleteSelected();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addPerson();
    void removePerson();
    // The selected photos as rows of a clone of rsSearch; nothing, and the user told, when
    // some of them are gone or the rows cannot be read.
    std::optional<std::vector<int>> selectedRows(db::Recordset& results);
    void editSeparately(const QStringList& pictureIds);

    AppContext& context_;
    QString searchCriteria_;
    PeopleListsCaller peopleLists_;
    bool unloaded_ = false;
};

// NamesInPhoto with the people of the list appended, each once, in list order.
QVariant namesWithAdditions(const QVariant& namesInPhoto, const QList<int>& people);

}  // namespace tresko
