#include "shell/program_font.h"

#include <QApplication>
#include <QFont>

namespace tresko {

void useProgramFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    QApplication::setFont(font);
}

}  // namespace tresko
