// Fitting a picture into a box with its aspect ratio kept, in twips.
#pragma once

#include <QRectF>

class QWidget;

namespace tresko {

// The place of an image after fitting: the box is taken to be centred where the image
// is now, and the picture's longer side (by ratio) fills the box. A picture without
// width or height fills the box.
QRectF fitImageRect(const QRectF& image, double picW, double picH, double boxW, double boxH);

// Fits the image control of a window; hides it first, the caller shows it again.
void FitImage(QWidget* image, double picW, double picH, double boxW, double boxH);
// The same for one element of an image control array, which stays visible.
void FitImageItem(QWidget* image, double picW, double picH, double boxW, double boxH);

}  // namespace tresko
