/*
 * Holds the page designer's two templates as one table built once, and turns a photo box's size in
 * twips into the pixel size its picture is scaled to.
 */
#include "output/designer/page_template.h"


#include "platform/imaging/picture.h"

namespace tresko {

const std::vector<PageTemplate>& pageTemplates() {
    // A function-local static, built on the first call, so every caller gets the same vector and
    // references into it stay valid; places are twips, so the Bride photo box at 240, 1800 is 2895
    // by 3660 twips.
    static const std::vector<PageTemplate> templates{
        {QStringLiteral("Wedding"), QStringLiteral("Wedding"),
         {{QStringLiteral("Bride Mom"), QStringLiteral("txtBmom"), QRectF(240, 1440, 1350, 285), false, QStringLiteral("imgBmom"), QRectF(240, 120, 1350, 1350)},
          {QStringLiteral("Bride Dad"), QStringLiteral("txtBdad"), QRectF(1800, 1440, 1350, 285), false, QStringLiteral("imgBdad"), QRectF(1800, 120, 1350, 1350)},
          {QStringLiteral("Groom Mom"), QStringLiteral("txtGmom"), QRectF(3840, 1440, 1350, 285), false, QStringLiteral("imgGmom"), QRectF(3840, 120, 1350, 1350)},
          {QStringLiteral("Groom Dad"), QStringLiteral("txtGdad"), QRectF(5400, 1440, 1350, 285), false, QStringLiteral("imgGdad"), QRectF(5400, 120, 1350, 1350)},
          {QStringLiteral("Bride"), QStringLiteral("lblBride"), QRectF(1320, 5160, 735, 255), true, QStringLiteral("imgBride"), QRectF(240, 1800, 2895, 3660)},
          {QStringLiteral("Groom"), QStringLiteral("lblGroom"), QRectF(4920, 5160, 735, 255), true, QStringLiteral("imgGroom"), QRectF(3840, 1800, 2895, 3660)}}},
        {QStringLiteral("Baby"), QStringLiteral("New Baby"),
         {{QStringLiteral("Dad"), QStringLiteral("txtDad"), QRectF(240, 5160, 1590, 285), false, QStringLiteral("imgdad"), QRectF(240, 3600, 1590, 1590)},
          {QStringLiteral("Baby"), QStringLiteral("lblBaby"), QRectF(3120, 4320, 735, 255), true, QStringLiteral("imgbaby"), QRectF(1920, 960, 3135, 3660)},
          {QStringLiteral("Mom"), QStringLiteral("txtMom"), QRectF(5160, 1680, 1590, 285), false, QStringLiteral("imgmom"), QRectF(5160, 120, 1590, 1590)}}},
    };
    return templates;
}

QSize photoBoxPixels(const TemplateBox& box) {
    // Each side is divided by 15 and rounded with roundHalfEven: the Bride box's 2895 by 3660
    // twips give 193 by 244 pixels, the Dad box's 1590 by 1590 give 106 by 106.
    return QSize(roundHalfEven(box.photoPlace.width() / 15.0), roundHalfEven(box.photoPlace.height() / 15.0));
}

}  // namespace tresko
