// The people editor NamesManager: one person's screen name, names, birthday, birth year
// and relation to the family, edited on the current row of rsAppearances.
#pragma once

#include <QDialog>

#include "editing/people_lists.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tresko {

struct AppContext;
class ModalHelpFrame;

namespace db {
class BoundTextBox;
}

class NamesManager : public QDialog {
    Q_OBJECT

public:
    // Add: the person was created for this dialog and Cancel deletes it again.
    enum class Mode { Add, Update, UpdateNames };

    NamesManager(AppContext& context, PeopleListsCaller caller, Mode mode, QWidget* parent = nullptr);

    QGroupBox* Frame1;
    db::BoundTextBox* txtAppearancesNames;
    db::BoundTextBox* txtAFirstName;
    db::BoundTextBox* txtALastName;
    db::BoundTextBox* txtBirthDate;
    db::BoundTextBox* txtBirthYear;
    QComboBox* Combo1;  // relation
    QPushButton* Command1;  // Add New
    QPushButton* Command2;  // Cancel
    QPushButton* OKButton;  // Done
    ModalHelpFrame* Help;

    // Rebuilds the relation choices and selects the current person's relation.
    void popRelation();
    void modalHelp(const QString& key);

    // The checks run when a box is left; false (after telling the user) when refused.
    bool leaveScreenName();
    void leaveRelation();
    bool leaveBirthDate();
    bool leaveBirthYear();
    void addNew();
    void done();
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override { cancel(); }

private:
    void saveRow();
    void selectRelation(int relation);
    void closeAndRebuild(const QString& filterText);

    AppContext& context_;
    PeopleListsCaller caller_;
    Mode mode_;
    QString rememberedName_;
    QVariant rememberedRelation_;
};

// A birthday as stored, "mm/dd", from what was typed ("3/4", "03/04/1990"); empty when
// nothing was typed; nullopt when it is no date.
std::optional<QString> normalisedBirthday(const QString& typed);

}  // namespace tresko
