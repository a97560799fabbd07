/*
 * NamesManager is a dialog that edits the current person of rsAppearances in Add, Update or a
 * third mode. The text boxes are bound to the person's fields. An event filter checks each watched
 * field as it loses focus, and leaving the screen name also saves the row. The Relation combo
 * lists "Family Member", a separator and every person whose relationID is 0. Add New inserts a
 * row; Done checks, saves and requeries; Cancel undoes the row's changes. Both Done and Cancel end
 * in closeAndRebuild, which ends the people edits and rebuilds the caller's lists.
 */
#include "editing/people_editor.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <sqlite3.h>

#include "platform/bound/bound_text.h"
#include "platform/db/criteria.h"
#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/db/recordset.h"
#include "platform/message_box.h"
#include "platform/twips.h"
#include "shell/app_context.h"
#include "shell/modal_help_frame.h"

namespace tresko {

namespace {

// A screen name another person has is the user's to change; any other failure is the album's.
void tellSaveFailure(QWidget* window, const db::DbError& error) {
    // SQLITE_CONSTRAINT is read as the screen name being taken. Other codes are worded by
    // saveFailureText under the window's title.
    if (error.code() == SQLITE_CONSTRAINT)
        showMessage(window, QStringLiteral("Name Is Already In List!"), QStringLiteral("Add Name"));
    else
        showMessage(window, db::saveFailureText(QStringLiteral("The name"), error), window->windowTitle(), MessageButtons::Ok,
                    MessageIcon::Warning);
}

const QString kFamilyMember = QStringLiteral("Family Member");
const QString kSeparator = QStringLiteral("-------------------");
constexpr int kMaxScreenName = 20;

QLabel* caption(QWidget* parent, const QString& text, const QRectF& twips, Qt::Alignment alignment = Qt::AlignRight) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    setTwipsGeometry(label, twips);
    return label;
}

void keepFocus(QWidget* box) {
    // Deferred to the event loop, so focus goes back after the focus change in progress has
    // finished.
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

}  // namespace

// Returns an empty string for blank input, so a birthday can be cleared, and nullopt when the text
// does not match. Example: "3-7" gives "03/07" and "13/1" gives nullopt. "2/29/99" gives "02/29",
// because a 2-digit year is checked as 2000. "2/29/1999" gives nullopt, because a 4-digit year is
// checked as itself. The year never appears in the result.
std::optional<QString> normalisedBirthday(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return QString();
    static const QRegularExpression date(QStringLiteral("^(\\d{1,2})\\s*[/.-]\\s*(\\d{1,2})(?:\\s*[/.-]\\s*(\\d{2,4}))?$"));
    const QRegularExpressionMatch match = date.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const int month = match.captured(1).toInt();
    const int day = match.captured(2).toInt();
    // A leap year lets 02/29 stand, as a birthday may.
    const int year = match.captured(3).isEmpty() ? 2000 : match.captured(3).toInt();
    if (!QDate::isValid(match.captured(3).size() == 4 ? year : 2000, month, day)) return std::nullopt;
    return QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

NamesManager::NamesManager(AppContext& context, PeopleListsCaller caller, Mode mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      context_(context), caller_(std::move(caller)), mode_(mode) {
    setObjectName(QStringLiteral("NamesManager"));
    setWindowTitle(mode == Mode::Add      ? QStringLiteral("Add New Name")
                   : mode == Mode::Update ? QStringLiteral("Update Selected Name")
                                          : QStringLiteral("Update Names"));
    // The height is 4815 twips less 300.
    setFixedSize(twipsToPixels(3960), twipsToPixels(4815 - 300));

    Frame1 = makeControl<QGroupBox>(this, "Frame1", QRectF(120, 60, 3720, 2700));
    Frame1->setTitle(QStringLiteral("Properties"));
    caption(Frame1, QStringLiteral("Screen Name:"), QRectF(60, 300, 1200, 315));
    txtAppearancesNames = makeControl<db::BoundTextBox>(Frame1, "txtAppearancesNames", QRectF(1320, 300, 2280, 315));
    QFont bold = txtAppearancesNames->font();
    bold.setBold(true);
    txtAppearancesNames->setFont(bold);
    caption(Frame1, QStringLiteral("First Name:"), QRectF(60, 720, 1200, 315));
    txtAFirstName = makeControl<db::BoundTextBox>(Frame1, "txtAFirstName", QRectF(1320, 720, 2280, 315));
    caption(Frame1, QStringLiteral("Last Name:"), QRectF(60, 1140, 1200, 315));
    txtALastName = makeControl<db::BoundTextBox>(Frame1, "txtALastName", QRectF(1320, 1140, 2280, 315));
    caption(Frame1, QStringLiteral("MM/DD:"), QRectF(1320, 1500, 1080, 210), Qt::AlignLeft);
    caption(Frame1, QStringLiteral("YEAR:"), QRectF(2520, 1500, 1080, 210), Qt::AlignLeft);
    caption(Frame1, QStringLiteral("Birthday:"), QRectF(60, 1710, 1200, 315));
    txtBirthDate = makeControl<db::BoundTextBox>(Frame1, "txtBirthDate", QRectF(1320, 1710, 1080, 315));
    txtBirthYear = makeControl<db::BoundTextBox>(Frame1, "txtBirthYear", QRectF(2520, 1710, 1080, 315));
    caption(Frame1, QStringLiteral("Relation:"), QRectF(60, 2160, 1200, 315));
    Combo1 = makeControl<QComboBox>(Frame1, "Combo1", QRectF(1320, 2160, 2280, 315));

    Command1 = makeControl<QPushButton>(this, "Command1", QRectF(150, 2880, 1095, 375));
    Command1->setText(QStringLiteral("Add New"));
    Command1->setVisible(mode == Mode::Add);
    Command2 = makeControl<QPushButton>(this, "Command2", QRectF(1432, 2880, 1095, 375));
    Command2->setText(QStringLiteral("Cancel"));
    OKButton = makeControl<QPushButton>(this, "OKButton", QRectF(2715, 2880, 1095, 375));
    OKButton->setText(QStringLiteral("Done"));
    Help = new ModalHelpFrame(context_.data.rsHelp, this);
    setTwipsGeometry(Help, QRectF(120, 3360, 3720, 1080));

    db::Recordset& people = context_.data.rsAppearances;
    txtAppearancesNames->bind(&people, QStringLiteral("AppearancesNames"));
    txtAFirstName->bind(&people, QStringLiteral("AFirstName"));
    txtALastName->bind(&people, QStringLiteral("ALastName"));
    txtBirthDate->bind(&people, QStringLiteral("BirthDate"));
    txtBirthYear->bind(&people, QStringLiteral("BirthYear"));

    // First and last name are not watched; their text reaches the recordset only in saveRow.
    for (QWidget* watched : {static_cast<QWidget*>(txtAppearancesNames), static_cast<QWidget*>(txtBirthDate),
                             static_cast<QWidget*>(txtBirthYear), static_cast<QWidget*>(Combo1)})
        watched->installEventFilter(this);
    Help->attach(txtAppearancesNames, QStringLiteral("Name Properties*Screen Name"));
    Help->attach(txtAFirstName, QStringLiteral("Name Properties*First Name"));
    Help->attach(txtALastName, QStringLiteral("Name Properties*Last Name"));
    Help->attach(txtBirthDate, QStringLiteral("Name Properties*Birthday"));
    Help->attach(txtBirthYear, QStringLiteral("Name Properties*Birthday"));
    Help->attach(Command1, QStringLiteral("Name Properties*Add New"));
    connect(Command1, &QPushButton::clicked, this, &NamesManager::addNew);
    connect(Command2, &QPushButton::clicked, this, &NamesManager::cancel);
    connect(OKButton, &QPushButton::clicked, this, &NamesManager::done);

    // The relation list is filled before the remembered values are read. In modes other than Add,
    // cancel writes these remembered values back.
    popRelation();
    try {
        rememberedName_ = people.value(QStringLiteral("AppearancesNames")).toString();
        rememberedRelation_ = people.value(QStringLiteral("relationID"));
    } catch (const db::DbError& error) {
        showMessage(this, error.message(), windowTitle(), MessageButtons::Ok, MessageIcon::Warning);
    }
    modalHelp(QStringLiteral("Name Properties*Help"));
    txtAppearancesNames->setFocus();
}

void NamesManager::modalHelp(const QString& key) {
    Help->modalHelp(key);
}

// Indexes 0 and 1 are "Family Member" and the separator, both with data 0. Only an index of 2 or
// more names a real person, and an id not in the list (-1) shows nothing.
void NamesManager::selectRelation(int relation) {
    if (relation == 0) {
        Combo1->setCurrentIndex(Combo1->findText(kFamilyMember));
        return;
    }
    // A relation to somebody who is no longer a family member shows nothing chosen.
    Combo1->setCurrentIndex(Combo1->findData(relation) >= 2 ? Combo1->findData(relation) : -1);
}

void NamesManager::popRelation() {
    db::Recordset& people = context_.data.rsAppearances;
    Combo1->clear();
    Combo1->addItem(kFamilyMember, 0);
    Combo1->addItem(kSeparator, 0);
    if (!people.isOpen()) return;
    const int relationColumn = people.columnOf(QStringLiteral("relationID"));
    bool anyFamily = false;
    for (int i = 0; i < people.recordCount(); ++i) {
        // Only people with relationID 0 can be chosen as a relation, and the person being edited
        // is among them; leaveRelation refuses that choice.
        if (people.valueAt(i, relationColumn).toInt() != 0) continue;
        Combo1->addItem(people.valueAt(i, QStringLiteral("AppearancesNames")).toString(),
                        people.valueAt(i, QStringLiteral("AppearancesID")));
        anyFamily = true;
    }
    if (!anyFamily) {
        Combo1->setCurrentIndex(-1);
        return;
    }
    // A relation is selected only when the recordset is on a row or adding one. Otherwise the
    // first item, or none, stays shown.
    if (people.absolutePosition() > 0 || people.editMode() == db::EditMode::AddNew)
        selectRelation(people.value(QStringLiteral("relationID")).toInt());
}

void NamesManager::saveRow() {
    // Each box's pending text is written before update, or the typed values would not be in the
    // saved row.
    for (db::BoundTextBox* box : {txtAppearancesNames, txtAFirstName, txtALastName, txtBirthDate, txtBirthYear})
        box->writeChange();
    context_.data.rsAppearances.update();
}

bool NamesManager::leaveScreenName() {
    db::Recordset& people = context_.data.rsAppearances;
    const QString name = txtAppearancesNames->text();
    // A blank name disables Done and drops the row's pending changes instead of saving.
    if (name.trimmed().isEmpty()) {
        OKButton->setEnabled(false);
        people.cancelUpdate();
        popRelation();
        return false;
    }
    // A name over 20 characters is cleared and focus returns to the box, so the user must type it
    // again.
    if (name.size() > kMaxScreenName) {
        showMessage(this, QStringLiteral("Please Type No More Then 20 Charaters"), QStringLiteral("Add Name"));
        txtAppearancesNames->clear();
        keepFocus(txtAppearancesNames);
        popRelation();
        return false;
    }
    try {
        // Every valid focus-out saves the row, so the screen name is stored before Done. Each path
        // then refills the relation list, which can now show the new name.
        saveRow();
    } catch (const db::DbError& error) {
        tellSaveFailure(this, error);
        people.cancelUpdate();
        popRelation();
        return false;
    }
    OKButton->setEnabled(true);
    Command1->setEnabled(true);
    popRelation();
    return true;
}

void NamesManager::leaveRelation() {
    // The separator carries 0 like "Family Member", so it is shown as "Family Member".
    if (Combo1->currentText() == kSeparator) Combo1->setCurrentIndex(Combo1->findText(kFamilyMember));
    db::Recordset& people = context_.data.rsAppearances;
    // With no rows, or nothing chosen in the combo, relationID is left unchanged.
    if (!people.isOpen() || people.recordCount() == 0 || Combo1->currentIndex() < 0) return;
    const int chosen = Combo1->currentData().toInt();
    // The person cannot be their own relation; 0 is exempt because it means "Family Member".
    if (chosen != 0 && chosen == people.value(QStringLiteral("AppearancesID")).toInt()) {
        showMessage(this, QStringLiteral("Please choose a relation other then the selected name!"), QStringLiteral("Relation"));
        Combo1->setCurrentIndex(Combo1->findText(kFamilyMember));
        return;
    }
    people.setValue(QStringLiteral("relationID"), chosen);
}

bool NamesManager::leaveBirthDate() {
    const std::optional<QString> birthday = normalisedBirthday(txtBirthDate->text());
    if (!birthday) {
        showMessage(this, QStringLiteral("Please enter valid date: 'MM/DD'"), QStringLiteral("Birth Date"),
                    MessageButtons::Ok, MessageIcon::Critical);
        keepFocus(txtBirthDate);
        return false;
    }
    // The text is rewritten only when normalising changed it, e.g. "3.7" becomes "03/07".
    if (*birthday != txtBirthDate->text()) txtBirthDate->setText(*birthday);
    return true;
}

bool NamesManager::leaveBirthYear() {
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString year = txtBirthYear->text();
    // An empty year is accepted; "77" or "19777" is refused.
    if (year.isEmpty() || fourDigits.match(year).hasMatch()) return true;
    showMessage(this, QStringLiteral("Invalid entry, please type 4 digit year (i.e 1977)"), QStringLiteral("Year"),
                MessageButtons::Ok, MessageIcon::Warning);
    keepFocus(txtBirthYear);
    return false;
}

void NamesManager::addNew() {
    const QString prompt = QStringLiteral("Please Type Screen Name (up to 20 characters):");
    const QString title = QStringLiteral("New Name");
    std::optional<QString> answer = askText(this, prompt, title);
    // Cancel or a blank answer ends the question. An over-long answer re-prompts with the typed
    // text until it fits or is abandoned.
    if (!answer || answer->trimmed().isEmpty()) return;
    while (answer->size() > kMaxScreenName) {
        showMessage(this, QStringLiteral("Please Type No More Then 20 Characters"), QStringLiteral("Add Name"));
        answer = askText(this, prompt, title, *answer);
        if (!answer || answer->trimmed().isEmpty()) return;
    }
    db::Recordset& people = context_.data.rsAppearances;
    try {
        const int column = people.columnOf(QStringLiteral("AppearancesNames"));
        for (int i = 0; i < people.recordCount(); ++i) {
            // The comparison ignores case over all loaded rows. The clone is positioned at the
            // duplicate (absolute positions start at 1, hence i + 1), so the report can be built
            // without moving people.
            if (people.valueAt(i, column).toString().compare(*answer, Qt::CaseInsensitive) == 0) {
                const auto other = people.clone();
                other->setAbsolutePosition(i + 1);
                showMessage(this, screenNameInUseReport(*other), QStringLiteral("Add Name"), MessageButtons::Ok,
                            MessageIcon::Information);
                return;
            }
        }
        // The shown person's edits are saved before the recordset moves to the new row. The new
        // person gets relationID 0, and gNameID keeps the new AppearancesID.
        saveRow();
        people.addNew();
        people.setValue(QStringLiteral("AppearancesNames"), *answer);
        people.setValue(QStringLiteral("relationID"), 0);
        people.update();
        context_.state.gNameID = people.value(QStringLiteral("AppearancesID")).toInt();
    } catch (const db::DbError& error) {
        // Any failure, including saving the previous row, drops the pending changes of the current
        // row.
        people.cancelUpdate();
        tellSaveFailure(this, error);
        return;
    }
    mode_ = Mode::Add;
    setWindowTitle(QStringLiteral("Add New Name"));
    popRelation();
    Combo1->setCurrentIndex(Combo1->findText(kFamilyMember));
    OKButton->setEnabled(true);
    txtAppearancesNames->setFocus();
}

void NamesManager::done() {
    // The screen name, birthday and year are checked before anything is written; any failure keeps
    // the dialog open.
    if (txtAppearancesNames->text().trimmed().isEmpty()) {
        showMessage(this, QStringLiteral("Please fill the screen name"), QString(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    if (!leaveBirthDate() || !leaveBirthYear()) return;
    db::Recordset& people = context_.data.rsAppearances;
    // The choice's text is read before leaveRelation, which can reset the combo to "Family
    // Member".
    const QString relationText = Combo1->currentText();
    try {
        leaveRelation();
        if (Combo1->currentIndex() >= 0) people.setValue(QStringLiteral("relationID"), Combo1->currentData().toInt());
        saveRow();
        people.requery();
    } catch (const db::DbError& error) {
        tellSaveFailure(this, error);
        people.cancelUpdate();
        return;
    }
    // A blank choice, "Family Member" or the separator filters the caller's lists as "Family
    // Members"; otherwise the chosen person's screen name is the filter.
    closeAndRebuild(relationText.isEmpty() || relationText == kFamilyMember || relationText == kSeparator
                        ? QStringLiteral("Family Members")
                        : relationText);
}

void NamesManager::cancel() {
    db::Recordset& people = context_.data.rsAppearances;
    try {
        people.cancelUpdate();
        // In Add mode the added row is deleted if the recordset is on it, and the recordset moves
        // to its first row. Other modes write back only the remembered screen name and relation.
        if (mode_ == Mode::Add) {
            if (people.absolutePosition() > 0) people.deleteCurrent();
            people.moveFirst();
        } else if (people.absolutePosition() > 0) {
            people.setValue(QStringLiteral("AppearancesNames"), rememberedName_);
            people.setValue(QStringLiteral("relationID"), rememberedRelation_);
            people.update();
        }
    } catch (const db::DbError& error) {
        tellSaveFailure(this, error);
    }
    // The caller's current filter text is kept, or "Family Members" when it is blank or there is
    // no caller combo.
    const QString shown = caller_.Combo1 ? caller_.Combo1->currentText() : QString();
    closeAndRebuild(shown.isEmpty() ? QStringLiteral("Family Members") : shown);
}

void NamesManager::closeAndRebuild(const QString& filterText) {
    // The dialog is closed before the edits end and the caller's lists are rebuilt.
    QDialog::done(QDialog::Accepted);
    // Whatever the editor changed of the people is in the album now.
    context_.data.endPeopleEdits();
    if (caller_.Combo1 && caller_.DataList1) rebuildPeopleLists(context_.data, context_.state, caller_, filterText);
}

bool NamesManager::eventFilter(QObject* watched, QEvent* event) {
    // Checks run only while the dialog is visible, so focus changes after it closes do not
    // validate or save.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        if (watched == txtAppearancesNames) leaveScreenName();
        else if (watched == txtBirthDate) leaveBirthDate();
        else if (watched == txtBirthYear) leaveBirthYear();
        else if (watched == Combo1) leaveRelation();
    } else if (event->type() == QEvent::FocusIn && watched == Combo1) {
        modalHelp(QStringLiteral("Name Properties*Relation"));
    }
    // The base filter's result is returned, so the watched controls still receive every event.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tresko
