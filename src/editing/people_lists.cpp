/*
 * Carries out the people lists' shared actions on rsAppearances: filling the relation filter,
 * switching the recordset to the source the filter names, and adding or updating a person through
 * NamesManager. Adding and updating first reopen rsAppearances on the all-people source so a
 * search covers everyone, whatever the filter shows. rebuildPeopleLists runs fill, select, apply,
 * reopen and refill in that order, so DataList1 refills from a freshly opened recordset. Database
 * errors are shown to the user in a message box and are not passed on.
 */
#include "editing/people_lists.h"

#include <QComboBox>
#include <QListWidget>

#include "editing/people_editor.h"
#include "platform/db/criteria.h"
#include "platform/bound/data_list.h"
#include "platform/db/db_error.h"
#include "platform/db/save_failure.h"
#include "platform/db/recordset.h"
#include "platform/message_box.h"
#include "album/name_rows.h"
#include "album/album_queries.h"
#include "shell/app_context.h"

namespace tresko {

namespace {

// Filter entries are recognised by their text: peopleSourceFor and applyRelationFilter compare
// against these exact strings.
const QString kShowAll = QStringLiteral("Show All");
const QString kFamilyMembers = QStringLiteral("Family Members");
const QString kSeparator = QStringLiteral("-------------------");
// The prompt and warning texts in addPersonWithEditor spell out 20 as well and must change with
// this value.
constexpr int kMaxScreenName = 20;

// Closes before opening even when the source is unchanged, so the rows are always read again.
void reopenPeople(AlbumData& data, const QString& source) {
    db::Recordset& people = data.rsAppearances;
    people.close();
    people.open(source);
}

// With no caller window the message gets an empty title.
void warn(const PeopleListsCaller& caller, const db::DbError& error) {
    showMessage(caller.window, error.message(), caller.window ? caller.window->windowTitle() : QString(),
                MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace

// The three fixed entries carry 0 as their data, so choosing Family Members or the separator
// passes 0 to peopleOfRelation, the relation value that screenNameInUseReport reports as Family
// Member. If the family query fails, the three fixed entries stay.
void fillRelationFilter(AlbumData& data, const PeopleListsCaller& caller) {
    QComboBox* relationFilter = caller.Combo1;
    relationFilter->clear();
    relationFilter->addItem(kShowAll, 0);
    relationFilter->addItem(kFamilyMembers, 0);
    relationFilter->addItem(kSeparator, 0);
    try {
        for (const auto& [name, person] : queries::familyMembers(data.AlbumDB)) relationFilter->addItem(name, person);
    } catch (const db::DbError& error) {
        warn(caller, error);
    }
}

// Show All picks the all-people source; every other entry is looked up by the AppearancesID kept
// with it.
QString peopleSourceFor(const QComboBox* relationFilter) {
    if (relationFilter->currentText() == kShowAll) return queries::allPeople();
    return queries::peopleOfRelation(relationFilter->currentData().toInt());
}

void applyRelationFilter(AlbumData& data, const PeopleListsCaller& caller) {
    QComboBox* filter = caller.Combo1;
    // The separator stands for the family in the data editor's list.
    if (filter->currentText() == kSeparator && caller.trimFirstAnswer)
        filter->setCurrentIndex(filter->findText(kFamilyMembers));
    // There is no selection when the combo is empty or when rebuildPeopleLists was given a
    // filterText that is not an entry; rsAppearances then keeps its source.
    if (filter->currentIndex() < 0) return;
    try {
        const QString source = peopleSourceFor(filter);
        db::Recordset& people = data.rsAppearances;
        // Reopens only on a change of source, so the current row survives when the filter is
        // chosen again.
        if (!people.isOpen() || people.source() != source) reopenPeople(data, source);
    } catch (const db::DbError& error) {
        warn(caller, error);
    }
}

void rebuildPeopleLists(AlbumData& data, const ProgramState& state, const PeopleListsCaller& caller,
                        const QString& filterText) {
    fillRelationFilter(data, caller);
    // findText gives -1 for an unknown filterText, which clears the selection and makes the steps
    // after it skip reopening.
    caller.Combo1->setCurrentIndex(caller.Combo1->findText(filterText, Qt::MatchExactly));
    applyRelationFilter(data, caller);
    // Only a caller that sets this hook refills List2; the batch editor leaves it empty.
    if (caller.refreshNamesInPhoto) caller.refreshNamesInPhoto();
    try {
        // Reopens unconditionally, even after applyRelationFilter just opened the same source, so
        // rows changed since then are read again.
        if (caller.Combo1->currentIndex() >= 0) reopenPeople(data, peopleSourceFor(caller.Combo1));
    } catch (const db::DbError& error) {
        warn(caller, error);
    }
    caller.DataList1->refill();
    // A gNameID of 0 means no person is chosen, as addPersonWithEditor sets it before asking.
    if (state.gNameID != 0) caller.DataList1->selectBoundValue(state.gNameID);
}

// Null fields become empty text; a null birthday and year give "Birthday: /".
QString screenNameInUseReport(db::Recordset& people) {
    auto text = [&](const char* field) {
        const QVariant value = people.value(QString::fromLatin1(field));
        return value.isNull() ? QString() : value.toString();
    };
    QStringList lines = {QStringLiteral("Screen Name Already Used With The Following Info."), QString(),
                         QStringLiteral("Screen Name: ") + text("AppearancesNames"), QString(),
                         QStringLiteral("First Name: ") + text("AFirstName"), QString(),
                         QStringLiteral("Last Name: ") + text("ALastName"), QString(),
                         QStringLiteral("Birthday: ") + text("BirthDate") + u'/' + text("BirthYear"), QString()};
    const int relation = people.value(QStringLiteral("relationID")).toInt();
    // A relationID of 0 means a family member. Any other value is looked up as an AppearancesID
    // among the recordset's rows, and if no row matches, no Relation line is written.
    if (relation == 0) {
        lines << QStringLiteral("Relation: Family Member") << QString();
    } else {
        for (int i = 0; i < people.recordCount(); ++i) {
            if (people.valueAt(i, QStringLiteral("AppearancesID")).toInt() == relation) {
                lines << QStringLiteral("Relation: ") + people.valueAt(i, QStringLiteral("AppearancesNames")).toString()
                      << QString();
                break;
            }
        }
    }
    lines << QStringLiteral("Please try to add a different Screen Name");
    return lines.join(QStringLiteral("\r\n"));
}

void addPersonWithEditor(AppContext& context, const PeopleListsCaller& caller) {
    // Cleared first, so an add that is abandoned leaves no person to select when the lists are
    // rebuilt.
    context.state.gNameID = 0;
    const QString prompt = QStringLiteral("Please Type Screen Name (up to 20 characters):");
    const QString title = QStringLiteral("New Name");
    std::optional<QString> answer = askText(caller.window, prompt, title);
    if (answer && caller.trimFirstAnswer) answer = answer->trimmed();
    // The data editor trims the first answer and then takes answers as typed; the batch
    // editor counts blanks only as nothing at every prompt.
    auto nothing = [&](const std::optional<QString>& a) {
        // Example: with trimFirstAnswer set, a first answer of "  " trims to empty and counts as
        // nothing, but the same answer given again later stays two characters long and is taken.
        return !a || a->isEmpty() || (!caller.trimFirstAnswer && a->trimmed().isEmpty());
    };
    if (nothing(answer)) return;
    // Example: a 25-character answer is shown again for editing until it is 20 characters or
    // fewer, or is cancelled.
    while (answer->size() > kMaxScreenName) {
        showMessage(caller.window, QStringLiteral("Please Type No More Then 20 Characters"), QStringLiteral("Add Name"));
        answer = askText(caller.window, prompt, title, *answer);
        if (nothing(answer)) return;
    }
    db::Recordset& people = context.data.rsAppearances;
    try {
        // Searches everyone, not just the filtered relation, so a screen name used under another
        // relation is still found.
        reopenPeople(context.data, queries::allPeople());
        if (people.recordCount() > 0 && people.find(db::Criteria::equals(QStringLiteral("AppearancesNames"), *answer))) {
            showMessage(caller.window, screenNameInUseReport(people), QStringLiteral("Add Name"), MessageButtons::Ok,
                        MessageIcon::Information);
            // After a duplicate, the filtered source is restored, since no editor will follow.
            reopenPeople(context.data, peopleSourceFor(caller.Combo1));
            return;
        }
        context.state.gNameID = addPersonRow(context.data, *answer);
    } catch (const db::DbError& error) {
        // A code-19 error whose message contains CHECK is reported as the album being full; any
        // other error gets saveFailureText.
        showMessage(caller.window,
                    error.code() == 19 && error.message().contains(QLatin1String("CHECK"))
                        ? QStringLiteral("The album holds 999 people, as many as it can.")
                        : db::saveFailureText(QStringLiteral("The new name"), error),
                    QStringLiteral("Add Name"), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // In Add mode, Cancel in the editor deletes the person that was just stored.
    NamesManager editor(context, caller, NamesManager::Mode::Add, caller.window);
    editor.exec();
}

void updatePersonWithEditor(AppContext& context, const PeopleListsCaller& caller) {
    if (caller.DataList1->currentRow() < 0) {
        showMessage(caller.window, QStringLiteral("Please Select Name To Update"), QStringLiteral("Update Name"),
                    MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const QVariant chosen = caller.DataList1->boundValue();
    try {
        reopenPeople(context.data, queries::allPeople());
        // When the chosen person is not found, the function returns without a message and
        // rsAppearances stays on the all-people source.
        if (!context.data.rsAppearances.find(db::Criteria::equals(QStringLiteral("AppearancesID"), chosen))) return;
        context.state.gNameID = context.data.rsAppearances.value(QStringLiteral("AppearancesID")).toInt();
    } catch (const db::DbError& error) {
        showMessage(caller.window, error.message(), QStringLiteral("Update Name"), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    NamesManager editor(context, caller, NamesManager::Mode::Update, caller.window);
    editor.exec();
}

void updateNamesWithEditor(AppContext& context, const PeopleListsCaller& caller) {
    // Opens the editor on rsAppearances as it stands, with no search and no change to gNameID.
    NamesManager editor(context, caller, NamesManager::Mode::UpdateNames, caller.window);
    editor.exec();
}

}  // namespace tresko
