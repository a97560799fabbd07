#include "shell/program_icon.h"

#include <QApplication>
#include <QIcon>

#include "platform/program_folder.h"

namespace tresko {

void useProgramIcon(const ProgramFolder& folder) {
    QApplication::setWindowIcon(QIcon(folder.path(QStringLiteral("Media/Tresko.png"))));
    // Lets a desktop find tresko.desktop, and so the icon, for the running program.
    QGuiApplication::setDesktopFileName(QStringLiteral("tresko"));
}

}  // namespace tresko
