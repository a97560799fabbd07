/*
 * Styles a label as a centred counter; a given fontStyle goes into a bold font shorthand, and
 * without one only the weight becomes bold.
 */
#include "platform/counter_label.h"

#include <QLabel>

namespace tresko {

void styleAsCounter(QLabel* label, const char* fontStyle) {
    label->setAlignment(Qt::AlignCenter);
    const QString font = fontStyle ? QStringLiteral("font: bold %1;").arg(QString::fromLatin1(fontStyle))
                                   : QStringLiteral("font-weight: bold;");
    label->setStyleSheet(QStringLiteral("QLabel { background: black; color: rgb(0, 255, 0); %1 }").arg(font));
}

}  // namespace tresko
