/*
 * Sets a button's stylesheet so that a picture file is stretched as its border image, with
 * separate looks for the pressed, checked and disabled states.
 */
#include "platform/button_face.h"

#include <QAbstractButton>
#include <QFileInfo>

namespace tresko {

void setButtonFace(QAbstractButton* button, const QString& picturePath) {
    if (!QFileInfo::exists(picturePath)) return;
    QString url = picturePath;
    // Backslashes become forward slashes and quotes are escaped so the path fits inside the quoted
    // url; for example, C:\b\x.png becomes C:/b/x.png.
    url.replace(u'\\', u'/').replace(u'"', QStringLiteral("\\\""));
    button->setStyleSheet(QStringLiteral(
        "QAbstractButton { border-image: url(\"%1\") 0 0 0 0 stretch stretch; border: 0; padding: 2px 6px; "
        "color: black; }"
        "QAbstractButton:pressed, QAbstractButton:checked { padding-top: 4px; padding-left: 8px; color: #202060; "
        "font-weight: bold; }"
        "QAbstractButton:disabled { color: #707070; }"
        // A check box drawn as a button shows its state by its face alone.
        "QCheckBox { spacing: 0; } QCheckBox::indicator { width: 0; height: 0; border: 0; image: none; }")
                              .arg(url));
}

}  // namespace tresko
