#include "platform/message_box.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>

#include <algorithm>

#include "platform/twips.h"

namespace tresko {

namespace {

// The widest prompt an input box shows on one line.
constexpr double kInputBoxTwips = 7200;

MessageAnswerer& answerer() {
    static MessageAnswerer instance;
    return instance;
}

InputAnswerer& inputAnswerer() {
    static InputAnswerer instance;
    return instance;
}

QMessageBox::StandardButtons standardButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon standardIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None:
    default: return QMessageBox::NoIcon;
    }
}

// The window manager draws the title in a bar of its own, beside its icon and buttons, in a bold
// face: a box only as wide as its text would cut a longer title there.
void makeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;  // a layout of another kind: the box keeps the width Qt gives it
    QFont bold = box.font();
    bold.setBold(true);
    const int decorations = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + decorations;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::StandardButton standardButton(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Ok:
    default: return QMessageBox::Ok;
    }
}

// A box ended with no button pressed (the program closing under it) says what its Cancel or
// No would: what the user was asked to confirm is never done unasked.
MessageAnswer unanswered(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::Ok:
    default: return MessageAnswer::Ok;
    }
}

}  // namespace

MessageAnswer showMessage(QWidget* parent, const QString& text, const QString& title, MessageButtons buttons,
                          MessageIcon icon, std::optional<MessageAnswer> defaultAnswer) {
    const Message message{title.isEmpty() ? QStringLiteral("Tresko") : title, text, icon, buttons};
    if (answerer()) return answerer()(message);
    QMessageBox box(standardIcon(icon), message.title, QString(), standardButtons(buttons), parent);
    // A message may carry what came from outside (a server's reply, a file or album name, the
    // user's own words): every character is shown as it is, never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    makeRoomForTitle(box);
    if (defaultAnswer) box.setDefaultButton(standardButton(*defaultAnswer));
    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    switch (pressed ? box.standardButton(pressed) : QMessageBox::NoButton) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default: return unanswered(buttons);
    }
}

void setMessageAnswerer(MessageAnswerer newAnswerer) {
    answerer() = std::move(newAnswerer);
}

}  // namespace tresko

namespace tresko {

std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) {
    if (inputAnswerer()) return inputAnswerer()(prompt, title);
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // A prompt wider than an input box wraps, as an input box's does, rather than widen the
    // box past the screen; a shorter one keeps its lines. Like a message box's text, it is
    // shown as plain text.
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        int widest = 0;
        for (const QString& line : prompt.split(u'\n')) widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        const int room = twipsToPixels(kInputBoxTwips);
        if (widest > room) {
            label->setWordWrap(true);
            label->setMinimumWidth(room);
        }
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void setInputAnswerer(InputAnswerer answerer) {
    inputAnswerer() = std::move(answerer);
}

Ask askWith(QWidget* parent) {
    return [parent](const Message& message) {
        return showMessage(parent, message.text, message.title, message.buttons, message.icon);
    };
}

}  // namespace tresko
