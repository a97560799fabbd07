// Every message box of the program goes through here, so that tests can answer them.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "platform/message.h"

class QWidget;

namespace tresko {

// Shows a modal message box, its text as plain text; the title defaults to the program's
// title "Tresko". Enter presses the button of defaultAnswer when given, else the box's own
// choice (Yes or OK). A box ended without an answer (the program closing) answers Cancel,
// else No, else OK.
MessageAnswer showMessage(QWidget* parent, const QString& text, const QString& title = {},
                          MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None,
                          std::optional<MessageAnswer> defaultAnswer = std::nullopt);

// The core's way of asking, shown in message boxes over parent.
Ask askWith(QWidget* parent);

// Asks for a line of text in an input box, its prompt shown as plain text; empty when cancelled
// or ended without an answer.
std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& title,
                               const QString& defaultText = {});

// Tests install an answerer: every message is passed to it instead of being shown.
using MessageAnswerer = std::function<MessageAnswer(const Message&)>;
void setMessageAnswerer(MessageAnswerer answerer);
// An input answerer gets the prompt and title and returns the answer (empty: cancelled).
using InputAnswerer = std::function<std::optional<QString>(const QString& prompt, const QString& title)>;
void setInputAnswerer(InputAnswerer answerer);

}  // namespace tresko
