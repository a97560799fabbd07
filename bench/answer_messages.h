// Messages the program would show, written to stderr and answered, so that no benchmark
// process waits for a click.
#pragma once

#include <cstdio>

#include "platform/message_box.h"

inline void answerMessagesOnStderr() {
    tresko::setMessageAnswerer([](const tresko::Message& message) {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
        return message.buttons == tresko::MessageButtons::Ok ? tresko::MessageAnswer::Ok : tresko::MessageAnswer::No;
    });
}
