// Writes the page designer's page: the chosen template's folder copied to export/testing1,
// its index.htm with every ^^name^^ of a text box replaced by the box's text, HTML-escaped,
// and each photo box's picture saved as <box>.jpg at the box's size. The page is made whole
// in a folder beside export/testing1 and then takes its name (a WholeFolder), so a failed
// or killed write leaves the earlier page whole.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

namespace tresko {

class ProgramFolder;
struct PageTemplate;

struct DesignedPage {
    const PageTemplate* pageTemplate = nullptr;
    QHash<QString, QString> texts;    // by the text box's placeholder name
    QHash<QString, QImage> pictures;  // by the photo box's name
};

// The folder a template is read from and the folder the page is written to.
QString templateFolder(const ProgramFolder& folder, const QString& templateName);
QString designedPageFolder(const ProgramFolder& folder);
// The watermark laid over a template when it is chosen.
QString watermarkFile(const ProgramFolder& folder);

// Writes the page. A missing template folder or index.htm, or a photo box without a
// picture, is refused before anything is written. False, with *error set for the user,
// on failure.
bool createPage(const ProgramFolder& folder, const DesignedPage& page, QString* error);

// At the start: puts a whole earlier page back where a write killed at the wrong moment left
// none, and clears what such a write left beside it. What cannot be cleared is logged: the
// next page written says so.
void restoreDesignedPage(const ProgramFolder& folder);

}  // namespace tresko
