/*
 * Both functions build the same stretched QLabel showing a picture file as a child of owner, with
 * mouse clicks passing through it; they differ only in stacking: the background is lowered beneath
 * the owner's other children, the outline raised above them.
 */
#include "platform/picture_background.h"

#include <QLabel>
#include <QPixmap>

#include "platform/twips.h"

namespace tresko {

namespace {

QLabel* stretchedPicture(QWidget* owner, const QString& picturePath, const QString& name, const QRectF& twips) {
    auto* picture = new QLabel(owner);
    picture->setObjectName(name);
    picture->setScaledContents(true);
    picture->setPixmap(QPixmap(picturePath));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An empty twips rectangle, which is the outline's case, covers the owner's whole current
    // rect.
    if (twips.isEmpty()) picture->setGeometry(owner->rect());
    else setTwipsGeometry(picture, twips);
    picture->show();
    return picture;
}

}  // namespace

QLabel* addPictureBackground(QWidget* owner, const QString& picturePath, const QString& name, const QRectF& twips) {
    QLabel* picture = stretchedPicture(owner, picturePath, name, twips);
    picture->lower();
    return picture;
}

QLabel* addPictureOutline(QWidget* owner, const QString& picturePath, const QString& name) {
    QLabel* picture = stretchedPicture(owner, picturePath, name, {});
    picture->raise();
    return picture;
}

}  // namespace tresko
