// Pictures drawn behind or round a window's controls: a background, a panel's paper, a
// frame's outline, each a stretched picture of the installation's Media folder.
#pragma once

#include <QRectF>
#include <QString>

class QLabel;
class QWidget;

namespace tresko {

// Lays the picture, stretched, under every other control of owner: over the twips given,
// or over the whole of owner when none are. A missing picture leaves owner as it was.
QLabel* addPictureBackground(QWidget* owner, const QString& picturePath, const QString& name, const QRectF& twips = {});

// Lays the picture, stretched over the whole of owner, above its controls; clicks go
// through it. For outlines: the picture is clear where the controls show.
QLabel* addPictureOutline(QWidget* owner, const QString& picturePath, const QString& name);

}  // namespace tresko
