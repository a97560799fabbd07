// Picture buttons: a button drawn with one of the installation's button pictures.
#pragma once

#include <QString>

class QAbstractButton;

namespace tresko {

// Stretches the picture over the button behind its caption; a missing picture leaves
// the plain button.
void setButtonFace(QAbstractButton* button, const QString& picturePath);

}  // namespace tresko
