// The program's start, from the process's settings to the main window shown: one routine for
// the program itself and for the benchmark that times it.
#pragma once

#include <QString>

#include <memory>

#include "shell/app_context.h"
#include "shell/main_window.h"

namespace tresko {

// A started Tresko: the album's context and the main window on it, closed in that order's reverse.
struct RunningProgram {
    explicit RunningProgram(const QString& programFolder) : context(programFolder) {}

    AppContext context;
    std::unique_ptr<MDIForm1> window;
};

// What must be settled before the application object exists.
void setUpProcess();

// The application's name, font and icon; called once the application object exists.
void setUpApplication(const QString& programFolder);

// Opens the context's album (or offers its restore), loads the main window and wires the other
// windows to it, not yet shown. Null when the program must stop; the user has been told why.
std::unique_ptr<MDIForm1> loadMainWindow(AppContext& context);

// Opens the album of the program folder (or offers its restore), loads the main window,
// wires the other windows to it and shows it maximised. Null when the program must stop;
// the user has been told why.
std::unique_ptr<RunningProgram> startProgram(const QString& programFolder);

// From now on a session ending (SIGTERM) or Ctrl+C closes the main window like Quit, so the
// album is compacted and backed up as at every exit.
void closeOnShutdownSignal(MDIForm1& window);

}  // namespace tresko
