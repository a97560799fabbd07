/*
 * Builds the event, place and people controls on a frame, hands each one to the window through the
 * reference members of EventPlacePeopleControls, and wires their signals. Every position is in
 * twips and offset from layout.top. Add and Delete call addNameToList and deleteNameFromList on
 * the context's rsEvents and rsPlaces. The people controls go through a PeopleListsCaller that is
 * built here, copied into the lambdas and returned to the window. The controls are assigned before
 * any connect, because the lambdas read the pointers that are stored in controls.
 */
#include "editing/event_place_people_block.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/bound/bound_combo.h"
#include "platform/bound/data_list.h"
#include "platform/button_face.h"
#include "platform/twips.h"
#include "shell/app_context.h"

namespace tresko {

PeopleListsCaller buildEventPlacePeopleBlock(AppContext& context, QWidget* window, QWidget* frame,
                                             const EventPlacePeopleLayout& layout, const EventPlacePeopleControls& controls,
                                             const EventPlacePeopleHandlers& handlers) {
    // Each row sits at a fixed distance below top. Place is 420 below, the relation filter 900,
    // the people and names lists 1290, and the people buttons 3750. Labels sit 30 lower than their
    // combos. Example: top = 240 puts PlacesDrp at 660.
    const double top = layout.top;
    QLabel* eventLabel =
        makeCaptioned<QLabel>(frame, layout.eventLabelName, QStringLiteral(" Event:"), QRectF(120, top + 30, 900, 300));
    controls.events = makeControl<db::BoundCombo>(frame, "EventsDrp", QRectF(1020, top, 2520, 330));
    controls.addEvent = makeCaptioned<QPushButton>(frame, "Command10", QStringLiteral("Add"), QRectF(3600, top, 720, 330));
    controls.deleteEvent = makeCaptioned<QPushButton>(frame, layout.deleteEventName, QStringLiteral("Delete"),
                                                      QRectF(4380, top, layout.deleteWidth, 330));
    QLabel* placeLabel =
        makeCaptioned<QLabel>(frame, layout.placeLabelName, QStringLiteral(" Place:"), QRectF(120, top + 450, 900, 300));
    controls.places = makeControl<db::BoundCombo>(frame, "PlacesDrp", QRectF(1020, top + 420, 2520, 330));
    controls.addPlace = makeCaptioned<QPushButton>(frame, "Command9", QStringLiteral("Add"), QRectF(3600, top + 420, 720, 330));
    controls.deletePlace = makeCaptioned<QPushButton>(frame, layout.deletePlaceName, QStringLiteral("Delete"),
                                                      QRectF(4380, top + 420, layout.deleteWidth, 330));
    controls.relationFilter = makeControl<QComboBox>(frame, "Combo1", QRectF(120, top + 900, 2160, 330));
    controls.people = makeControl<db::DataList>(frame, "DataList1", QRectF(120, top + 1290, 2160, 2400));
    controls.addToNames =
        makeCaptioned<QPushButton>(frame, "Command2", QStringLiteral(">>"), QRectF(2340, layout.moveButtonsTop, 480, 360));
    controls.removeFromNames =
        makeCaptioned<QPushButton>(frame, "Command3", QStringLiteral("<<"), QRectF(2340, layout.moveButtonsTop + 480, 480, 360));
    // These stay disabled until a click enables them: a person with a current row for ">>", any
    // name for "<<".
    controls.addToNames->setEnabled(false);
    controls.removeFromNames->setEnabled(false);
    controls.namesLabel = makeCaptioned<QLabel>(frame, layout.namesLabelName, QStringLiteral("Names In Photo:"),
                                                QRectF(2880, top + 930, 2280, 300));
    controls.names = makeControl<QListWidget>(frame, "List2", QRectF(2880, top + 1290, layout.namesWidth, 2400));
    controls.addPerson = makeCaptioned<QPushButton>(frame, "Command19", QStringLiteral("Add"), QRectF(120, top + 3750, 1020, 360));
    controls.updatePerson =
        makeCaptioned<QPushButton>(frame, "Command11", QStringLiteral("Update"), QRectF(1260, top + 3750, 1020, 360));
    // Label pointers are optional; only a window that gave a place to keep them receives them.
    if (controls.eventLabel) *controls.eventLabel = eventLabel;
    if (controls.placeLabel) *controls.placeLabel = placeLabel;

    // Add and Update buttons get the green face from the Media folder; both Delete buttons get the
    // red one.
    const QString media = context.folder.path(QStringLiteral("Media")) + u'/';
    for (QPushButton* b : {controls.addEvent, controls.addPlace, controls.addPerson, controls.updatePerson})
        setButtonFace(b, media + QStringLiteral("Btn_Grn.jpg"));
    for (QPushButton* b : {controls.deleteEvent, controls.deletePlace}) setButtonFace(b, media + QStringLiteral("Btn_Red.jpg"));

    // The slots capture this pointer and copies of the lists and handlers, because the call's
    // locals are gone when a button is clicked. The recordsets are captured by reference into
    // context.data.
    AppContext* app = &context;
    const auto addTo = [&](QPushButton* add, const NameList& list, db::Recordset& entries, db::BoundCombo* combo) {
        // blanks is copied per button, so changing handlers later does not affect an already wired
        // Add.
        QObject::connect(add, &QPushButton::clicked, window, [app, window, list, &entries, combo, blanks = handlers.blanks] {
            addNameToList(app->data, window, list, entries, combo, blanks);
        });
    };
    addTo(controls.addEvent, NameList::events(), context.data.rsEvents, controls.events);
    addTo(controls.addPlace, NameList::places(), context.data.rsPlaces, controls.places);
    const auto deleteFrom = [&](QPushButton* remove, const NameList& list, db::Recordset& entries, db::BoundCombo* combo) {
        QObject::connect(remove, &QPushButton::clicked, window,
                         [app, window, list, &entries, combo, rules = handlers.deleting, after = handlers.afterDelete] {
                             deleteNameFromList(app->data, window, list, entries, combo, rules);
                             if (after) after();
                         });
    };
    deleteFrom(controls.deleteEvent, NameList::events(), context.data.rsEvents, controls.events);
    deleteFrom(controls.deletePlace, NameList::places(), context.data.rsPlaces, controls.places);

    // The caller is filled once and copied by value into each slot, so changes to the returned
    // copy do not reach these slots.
    PeopleListsCaller peopleLists;
    peopleLists.window = window;
    peopleLists.Combo1 = controls.relationFilter;
    peopleLists.List2 = controls.names;
    peopleLists.DataList1 = controls.people;
    peopleLists.refreshNamesInPhoto = handlers.refreshNamesInPhoto;
    // The caller keeps only a yes/no form of the blank rule: true for TrimFirstAnswer, false for
    // AsTyped.
    peopleLists.trimFirstAnswer = handlers.blanks == BlankRule::TrimFirstAnswer;
    QObject::connect(controls.relationFilter, &QComboBox::activated, window,
                     [app, peopleLists] { applyRelationFilter(app->data, peopleLists); });
    QObject::connect(controls.addPerson, &QPushButton::clicked, window,
                     [app, peopleLists] { addPersonWithEditor(*app, peopleLists); });
    QObject::connect(controls.updatePerson, &QPushButton::clicked, window,
                     [app, peopleLists] { updatePersonWithEditor(*app, peopleLists); });

    QObject::connect(controls.people, &QListWidget::itemClicked, window,
                     [people = controls.people, add = controls.addToNames] {
                         // ">>" is only enabled here, never disabled; the window's own handlers
                         // must do that.
                         if (people->currentRow() >= 0) add->setEnabled(true);
                     });
    // addToNames and removeFromNames are called without a check, so both must be set. afterDelete
    // and nameClicked are checked before use.
    QObject::connect(controls.people, &QListWidget::itemDoubleClicked, window, [add = handlers.addToNames] { add(); });
    QObject::connect(controls.addToNames, &QPushButton::clicked, window, [add = handlers.addToNames] { add(); });
    QObject::connect(controls.names, &QListWidget::itemClicked, window,
                     [remove = controls.removeFromNames, clicked = handlers.nameClicked] {
                         // "<<" is enabled before nameClicked runs, so the handler sees it
                         // enabled.
                         remove->setEnabled(true);
                         if (clicked) clicked();
                     });
    QObject::connect(controls.names, &QListWidget::itemDoubleClicked, window, [remove = handlers.removeFromNames] { remove(); });
    QObject::connect(controls.removeFromNames, &QPushButton::clicked, window, [remove = handlers.removeFromNames] { remove(); });
    return peopleLists;
}

}  // namespace tresko
