// tresko-bench-start PROGRAM_FOLDER
// Tresko started on PROGRAM_FOLDER by the program's own start routine, until its main
// window is exposed and painted; it then prints "started WIDTH HEIGHT" (the window's size)
// and leaves at once, without the exit (tresko-bench times that on its own). A program of
// its own, linked as the program is, so that its start loads what the program's loads.
#include <QApplication>

#include <cstdio>
#include <memory>
#include <unistd.h>

#include "answer_messages.h"
#include "first_paint.h"
#include "app/program_start.h"

int main(int argc, char** argv) {
    tresko::setUpProcess();
    QApplication app(argc, argv);
    const QString folder = QApplication::arguments().value(1);
    tresko::setUpApplication(folder);
    answerMessagesOnStderr();
    const std::unique_ptr<tresko::RunningProgram> program = tresko::startProgram(folder);
    if (!program || !waitForFirstPaint(*program->window)) return 1;
    std::printf("started %d %d\n", program->window->width(), program->window->height());
    std::fflush(stdout);
    ::_exit(0);
}
