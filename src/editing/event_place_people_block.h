// The event, place and people block of the data editor and the batch editor: the event
// and place lists with their Add and Delete buttons, the relation filter, the people
// list, the names list with ">>" and "<<" between them, and the people's Add and
// Update buttons, built and wired by one routine.
#pragma once

#include <QString>

#include <functional>

#include "editing/event_place_lists.h"
#include "editing/people_lists.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace tresko {

struct AppContext;

namespace db {
class BoundCombo;
class DataList;
}  // namespace db

// The window's members that receive the block's controls; the objectNames are the
// same in both windows except for those the layout gives.
struct EventPlacePeopleControls {
    db::BoundCombo*& events;          // "EventsDrp"
    QPushButton*& addEvent;           // "Command10"
    QPushButton*& deleteEvent;
    db::BoundCombo*& places;          // "PlacesDrp"
    QPushButton*& addPlace;           // "Command9"
    QPushButton*& deletePlace;
    QComboBox*& relationFilter;       // "Combo1"
    db::DataList*& people;            // "DataList1"
    QPushButton*& addToNames;         // ">>", "Command2"
    QPushButton*& removeFromNames;    // "<<", "Command3"
    QLabel*& namesLabel;
    QListWidget*& names;              // "List2": the names in the photo, or to add to the photos
    QPushButton*& addPerson;          // "Command19"
    QPushButton*& updatePerson;       // "Command11"
    // Where the window keeps the event's and the place's labels, if it does.
    QLabel** eventLabel = nullptr;
    QLabel** placeLabel = nullptr;
};

// What differs between the two windows' blocks: the rows' distance from the frame's
// top, a few widths, the names of the Delete buttons and of the labels.
struct EventPlacePeopleLayout {
    double top;             // of the event row; the rows below keep their distances from it
    double moveButtonsTop;  // of ">>"; "<<" stands 480 below it
    double deleteWidth;     // of the event's and the place's Delete button
    double namesWidth;      // of the names list
    const char* deleteEventName;
    const char* deletePlaceName;
    const char* eventLabelName = "";
    const char* placeLabelName = "";
    const char* namesLabelName = "";
};

struct EventPlacePeopleHandlers {
    BlankRule blanks;  // for a typed event, place or screen name
    DeleteRules deleting;
    // After the Delete of an event or a place, whatever came of it (may be empty).
    std::function<void()> afterDelete;
    // The people lists' refill of the names (see PeopleListsCaller; may be empty).
    std::function<void()> refreshNamesInPhoto;
    std::function<void()> addToNames;       // ">>", or a person double-clicked
    std::function<void()> removeFromNames;  // "<<", or a name double-clicked
    std::function<void()> nameClicked;      // a name clicked, after "<<" is enabled (may be empty)
};

// Builds the block on its frame, in tab order, with ">>" and "<<" disabled until a
// person or a name is clicked; window is the parent of the block's questions. Returns
// the window's people lists, for the people editor.
PeopleListsCaller buildEventPlacePeopleBlock(AppContext& context, QWidget* window, QWidget* frame, const EventPlacePeopleLayout& layout,
                                const EventPlacePeopleControls& controls, const EventPlacePeopleHandlers& handlers);

}  // namespace tresko
