// The page designer's templates: each one's folder name, its caption and the text and
// photo boxes drawn on its page, with the placeholder each box fills.
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

#include <vector>

namespace tresko {

struct TemplateBox {
    QString text;       // what the name field shows at first
    QString textTag;    // the placeholder's name: ^^textTag^^ in the page
    QRectF textPlace;   // twips on the template's page
    bool fixedText = false;  // a caption the user cannot change ("Bride")
    QString photoTag;   // the picture file's name without .jpg
    QRectF photoPlace;  // twips on the template's page
};

struct PageTemplate {
    QString name;     // the folder under export/templates
    QString caption;  // as the template choice shows it
    std::vector<TemplateBox> boxes;
};

// "Wedding" and "New Baby", in the order the choice offers them.
const std::vector<PageTemplate>& pageTemplates();

// The size of a photo box's picture in the page: its twips at 15 to the pixel, whatever
// the screen the designer is shown on.
QSize photoBoxPixels(const TemplateBox& box);

}  // namespace tresko
