// The four print layouts (search, viewer, zoom, editor): where each picture and each line
// of text of a printed view goes on the page, in twips from the paper's top-left corner.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

#include "output/printing/print_content.h"

namespace tresko {

// The print dialog's choices that shape the page.
struct PageChoices {
    bool landscape = true;
    bool letter = true;      // false: the printer's own paper
    bool fitToPage = false;  // a single photo on 4 x 6 inch paper; otherwise at its size on screen
};

// A picture drawn stretched into its place: decoded from its file for the place's size on
// the device, or an image given as it is.
struct PlacedPicture {
    QString file;
    QImage image;
    QRectF place;
    int progress = -1;  // the progress value reached once the picture is ready; -1 for none
};

// One line of text whose top-left corner is at topLeft.
struct PlacedText {
    QPointF topLeft;
    QString text;
};

using PageItem = std::variant<PlacedPicture, PlacedText>;

// The values the progress bar shows while a page prints, out of maximum.
struct PrintProgressSteps {
    int maximum = 100;
    int start = 0;    // before anything is done
    int drawing = 0;  // every picture ready, the page being drawn
    int end = 100;    // the document ended
};

struct PageDrawing {
    // The page the layout asks for (width by height, twips); none keeps the chosen paper.
    std::optional<QSizeF> pageSize;
    std::vector<PageItem> items;  // in drawing order: a later item may cover an earlier one
    PrintProgressSteps progress;
};

// Text is printed in Liberation Sans at 10 points: 200 twips.
inline constexpr double kPrintedTextSize = 200;
// The band above a single photo that holds its caption line, and the one below for its names.
inline constexpr double kTextBand = 300;
// A "Fit to page" page: 4 x 6 inches.
inline constexpr double kPhotoPaperShort = 4 * 1440;
inline constexpr double kPhotoPaperLong = 6 * 1440;

PageDrawing layOutPage(const PrintContent& content, const PageChoices& choices);

// The names line of a zoom print: each name of the grid's cells followed by ", "; empty
// cells are skipped, and the three-blank prefix of a marked person's cell is left out.
QString zoomNamesLine(const QStringList& nameCells);
// The names line of an editor print: every entry as listed, each followed by ", ".
QString editorNamesLine(const QStringList& names);

// The scale of a "Fit to page" photo: the one that makes the window's reference length
// 5.6 inches, unless the photo or the names line under it would then run off the page;
// then the largest scale at which both fit.
double fitScale(double referenceLength, QSizeF photo, QSizeF page);

}  // namespace tresko
