#include "output/printing/print_layouts.h"

#include <algorithm>

namespace tresko {

namespace {

// 5.6 inches in twips, computed in double precision as the layouts always computed it: the
// double just below 8064.
const double kFitLength = 5.6 * 1440;
// The boxes the windows fit their photo into: the editor's square and the zoom view's height.
constexpr double kEditorReference = 5760;
constexpr double kZoomReference = 6960;
constexpr double kSearchEnlargement = 1.4;
constexpr double kViewerEnlargement = 1.5;

QRectF scaled(const QRectF& rect, double factor) {
    return QRectF(rect.left() * factor, rect.top() * factor, rect.width() * factor, rect.height() * factor);
}

PageDrawing searchPage(const SearchPrint& search) {
    PageDrawing page;
    page.progress = {SearchPrint::kSlots - 1, 0, SearchPrint::kSlots - 1, SearchPrint::kSlots - 1};
    for (int slot = 0; slot < SearchPrint::kSlots; ++slot) {
        const ShownImage& thumbnail = search.thumbnails[slot];
        // The page is the screen's page enlarged about the thumbnail panel's corner.
        if (thumbnail.shown())
            page.items.push_back(PlacedPicture{{}, thumbnail.image, scaled(thumbnail.place, kSearchEnlargement), slot});
    }
    return page;
}

PageDrawing viewerPage(const ViewerPrint& viewer) {
    PageDrawing page;
    page.progress = {100, 0, 75, 100};
    for (int slot = 0; slot < 4; ++slot) {
        const ViewerTile& tile = viewer.tiles[slot];
        if (!tile.photo.shown()) continue;
        const QRectF& photo = tile.photo.place;
        // The columns and rows spread apart: the right column moves right by a fifth of its x,
        // the top row down by a fifth of its y, the bottom row by 0.6 of its y and 300 more.
        const bool left = slot % 2 == 0;
        const bool top = slot < 2;
        const double x = left ? photo.left() : photo.left() * 1.2;
        const double y = top ? photo.top() * 1.2 : photo.top() * 1.6 + 300;
        const double height = photo.height() * kViewerEnlargement;
        const int ready = std::min(25 * (slot + 1), 75);
        // The names grid stands unscaled to the left of the photo, level with its top.
        page.items.push_back(PlacedPicture{{}, tile.namesGrid, QRectF(QPointF(x - tile.infoWidth, y), tile.namesGridSize), -1});
        page.items.push_back(
            PlacedPicture{tile.photo.file, {}, QRectF(x, y, photo.width() * kViewerEnlargement, height), ready});
        page.items.push_back(PlacedText{QPointF(x, y + height), tile.year + QStringLiteral(", ") + tile.place});
    }
    return page;
}

// The zoom and editor layouts: the caption line at the top, the photo under it, the names
// line under the photo.
PageDrawing photoPage(const ShownPicture& photo, const QString& caption, const QString& names,
                      std::optional<QSizeF> fitPage, double reference) {
    PageDrawing page;
    page.progress = {100, 25, 75, 100};
    page.pageSize = fitPage;
    const QSizeF size = photo.place.size();
    const double s = fitPage ? fitScale(reference, size, *fitPage) : 1;
    page.items.push_back(PlacedText{QPointF(0, 0), caption});
    if (photo.shown())
        page.items.push_back(PlacedPicture{photo.file, {}, QRectF(0, kTextBand, size.width() * s, size.height() * s), 50});
    page.items.push_back(PlacedText{QPointF(0, size.height() * s + kTextBand), names});
    return page;
}

PageDrawing zoomPage(const ZoomPrint& zoom, const PageChoices& choices) {
    // The zoom page turns with the orientation.
    const std::optional<QSizeF> fit =
        !choices.fitToPage ? std::nullopt
        : choices.landscape ? std::optional(QSizeF(kPhotoPaperLong, kPhotoPaperShort))
                            : std::optional(QSizeF(kPhotoPaperShort, kPhotoPaperLong));
    return photoPage(zoom.photo, zoom.year + QStringLiteral(", ") + zoom.place, zoomNamesLine(zoom.nameCells), fit,
                     kZoomReference);
}

PageDrawing editorPage(const EditorPrint& editor, const PageChoices& choices) {
    // The editor's page stays upright whatever the orientation.
    const std::optional<QSizeF> fit =
        choices.fitToPage ? std::optional(QSizeF(kPhotoPaperShort, kPhotoPaperLong)) : std::nullopt;
    const QString caption = editor.year + QStringLiteral(", ") + editor.event + QStringLiteral(" in ") + editor.place;
    return photoPage(editor.photo, caption, editorNamesLine(editor.names), fit, kEditorReference);
}

}  // namespace

QString zoomNamesLine(const QStringList& nameCells) {
    QString line;
    for (const QString& cell : nameCells) {
        if (cell.isEmpty()) continue;
        // A marked person's cell begins with three blanks, where the grid shows the marker.
        line += (cell.startsWith(u' ') ? cell.mid(3) : cell) + QStringLiteral(", ");
    }
    return line;
}

QString editorNamesLine(const QStringList& names) {
    QString line;
    for (const QString& name : names) line += name + QStringLiteral(", ");
    return line;
}

double fitScale(double referenceLength, QSizeF photo, QSizeF page) {
    double scale = kFitLength / referenceLength;
    if (photo.width() > 0) scale = std::min(scale, page.width() / photo.width());
    if (photo.height() > 0) scale = std::min(scale, (page.height() - 2 * kTextBand) / photo.height());
    return scale;
}

PageDrawing layOutPage(const PrintContent& content, const PageChoices& choices) {
    struct Layouts {
        const PageChoices& choices;
        PageDrawing operator()(const SearchPrint& search) const { return searchPage(search); }
        PageDrawing operator()(const ViewerPrint& viewer) const { return viewerPage(viewer); }
        PageDrawing operator()(const ZoomPrint& zoom) const { return zoomPage(zoom, choices); }
        PageDrawing operator()(const EditorPrint& editor) const { return editorPage(editor, choices); }
    };
    return std::visit(Layouts{choices}, content);
}

}  // namespace tresko
