/*
 * Fits an image control into a box while keeping the picture's aspect ratio: fitImageRect works
 * out the new rectangle in twips, and the two wrappers read the control's twips geometry, pass it
 * through and write the result back.
 */
#include "shell/image_fitting.h"

#include <QWidget>

#include "platform/twips.h"

namespace tresko {

QRectF fitImageRect(const QRectF& image, double picW, double picH, double boxW, double boxH) {
    const double boxTop = image.top() - (boxH - image.height()) / 2;
    const double boxLeft = image.left() - (boxW - image.width()) / 2;
    if (picW <= 0 || picH <= 0) return QRectF(boxLeft, boxTop, boxW, boxH);
    // Example: image (0,0,100,100), box 200x100, picture 400x200 gives boxLeft -50 and boxTop 0;
    // height is 200*200/400 = 100, so the result is (-50,0,200,100).
    if (picW > picH) {
        const double height = picH * boxW / picW;
        return QRectF(boxLeft, boxTop + (boxH - height) / 2, boxW, height);
    }
    const double width = picW * boxH / picH;
    return QRectF(boxLeft + (boxW - width) / 2, boxTop, width, boxH);
}

void FitImage(QWidget* image, double picW, double picH, double boxW, double boxH) {
    image->hide();
    FitImageItem(image, picW, picH, boxW, boxH);
}

void FitImageItem(QWidget* image, double picW, double picH, double boxW, double boxH) {
    setTwipsGeometry(image, fitImageRect(twipsGeometry(image), picW, picH, boxW, boxH));
}

}  // namespace tresko
