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

    // Forgets the search selection.
    void resetSelection() {
        gSelected.clear();
        gSelCount = 0;
    }
};

}  // namespace tresko
