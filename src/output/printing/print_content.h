// What a printed window shows, as plain data for the print layouts: picture files (or the
// pictures themselves) with their places in twips as the window shows them, captions and names.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <variant>

namespace tresko {

// A picture as a window shows it: the file it was decoded from and its place inside its
// container, in twips. No file: the place shows no picture and nothing is printed for it.
struct ShownPicture {
    QString file;
    QRectF place;

    bool shown() const { return !file.isEmpty(); }
};

// A picture as the window holds it on screen, printed as it is: what the user sees prints,
// whatever became of the file it came from.
struct ShownImage {
    QImage image;
    QRectF place;

    bool shown() const { return !image.isNull(); }
};

// The search window's page: the thumbnails its 24 slots show, placed inside the thumbnail panel.
struct SearchPrint {
    static constexpr int kSlots = 24;
    std::array<ShownImage, kSlots> thumbnails;
};

// One tile of the viewer's page: the photo placed inside the viewer, the info panel beside it.
struct ViewerTile {
    ShownPicture photo;
    double infoWidth = 0;
    QImage namesGrid;  // the names grid as the screen shows it, marker pictures included
    QSizeF namesGridSize;  // in twips
    QString year;
    QString place;  // "Event in Place"
};

struct ViewerPrint {
    std::array<ViewerTile, 4> tiles;
};

// The zoom window's photo at the size it is shown (zoomed or not), its two captions and the
// texts of the first column of its names grid, row by row, empty rows included.
struct ZoomPrint {
    ShownPicture photo;
    QString year;
    QString place;
    QStringList nameCells;
};

// The data editor's photo with the texts of its year, event and place boxes and the
// entries of its names list as listed.
struct EditorPrint {
    ShownPicture photo;
    QString year;
    QString event;
    QString place;
    QStringList names;
};

using PrintContent = std::variant<SearchPrint, ViewerPrint, ZoomPrint, EditorPrint>;

}  // namespace tresko
