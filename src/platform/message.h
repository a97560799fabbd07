// What the program says to the user and how the user answers, without a window: the core
// hands a Message to an Ask it was given, and the windows' side shows it in a message box.
#pragma once

#include <QString>

#include <functional>

namespace tresko {

enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct Message {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// Puts a message to the user and returns the answer.
using Ask = std::function<MessageAnswer(const Message&)>;

// How far a long task has come, for whatever shows it.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void setValue(int value) = 0;  // 0 to 100
    virtual void showNow() = 0;
    virtual void finish() = 0;
};

}  // namespace tresko
