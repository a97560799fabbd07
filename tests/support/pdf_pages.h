// Reads printed PDF pages back with poppler-utils: the page size and count (pdfinfo), the
// words and their boxes (pdftotext -bbox) and a rendered picture of a page (pdftoppm), all
// measured in twips from the page's top-left corner as it is viewed.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace tresko::test {

// Whether pdfinfo, pdftotext and pdftoppm are installed (scripts/deps installs them).
bool havePoppler();

struct PdfInfo {
    int pages = 0;
    QSizeF pageSize;  // twips, as the page is viewed: a page turned a quarter is read turned
    int rotation = 0;
};
std::optional<PdfInfo> readPdfInfo(const QString& path);

struct PdfWord {
    QString text;
    QRectF box;  // twips
};
QList<PdfWord> readPdfWords(const QString& path);

// The first page rendered at dpi, as it is viewed.
QImage renderPdfPage(const QString& path, int dpi);

// The bounding box, in twips, of the pixels of a page rendered at dpi that are near colour;
// empty when there are none.
QRectF colourBox(const QImage& page, const QColor& colour, int dpi);

}  // namespace tresko::test
