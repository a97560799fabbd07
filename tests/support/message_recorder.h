// Answers every message box the code shows and remembers what was asked.
#pragma once

#include <vector>

#include "platform/message_box.h"

namespace tresko::test {

class MessageRecorder {
public:
    // Questions get the given answer; plain messages get OK.
    explicit MessageRecorder(MessageAnswer answer = MessageAnswer::Ok) {
        setMessageAnswerer([this, answer](const Message& message) {
            messages.push_back(message);
            return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : answer;
        });
    }
    ~MessageRecorder() { setMessageAnswerer({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Message> messages;
};

}  // namespace tresko::test
