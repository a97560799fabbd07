// The program-wide state the windows hand each other work through: the browse
// recordsets, which window began a browse, the search selection, page state and the
// picture shown last. Everything lives for the whole run.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

#include "platform/db/recordset.h"

namespace tresko {

// The photo a Shift-click extends the search selection from: the result clicked last, and
// its place among the results (from 1) when it was clicked.
struct SelectionAnchor {
    QString pictureId;
    int position = 0;
};

struct ProgramState {
    // A search may find most of the album, of which a page is shown at a time: its rows'
    // cells are read as they are used.
    ProgramState() { rsSearch.setRowReading(db::RowReading::OnDemand); }

    db::Recordset rsSearch;  // the search window's results
    db::Recordset rsViewer;  // the photos the viewer pages through
    db::Recordset rsZoom;    // the zoom and full-screen windows' photos

    QString gViewFrom;  // "DBeditor", "Search" or "Viewer"

    // The PictureIDs of the selected search results, each once, and how many they are.
    QStringList gSelected;
    int gSelCount = 0;
    SelectionAnchor gAnchor;  // none when empty: it goes with the selection
    std::array<QVariant, 24> gThumbPos{};
    int gThumbCount = 0;
    int gViewerCount = 0;
    std::array<QStringList, 4> gSlotCords{};
    bool gSearchPageFlag = false;

    QString gPicPath;  // the picture file a display routine loaded last
    QImage gPicture;   // and its picture

    int gNameID = 0;            // the person chosen or created for the people editor
    QString gRemovePhotoID;     // the thumbnail right-clicked in the sub-album editor
    QString gLastDir;           // the folder last chosen in Add From File

    bool isSelected(const QString& pictureId) const { return gSelected.contains(pictureId); }
    void select(const QString& pictureId) {
        if (pictureId.isEmpty() || isSelected(pictureId)) return;
        gSelected << pictureId;
        gSelCount = static_cast<int>(gSelected.size());
    }
    void deselect(const QString& pictureId) {
        gSelected.removeAll(pictureId);
        gSelCount = static_cast<int>(gSelected.size());
    }

    // Forgets the search selection and the photo a Shift-click would extend it from.
    void resetSelection() {
        gSelected.clear();
        gSelCount = 0;
        gAnchor = {};
    }
};

}  // namespace tresko
