// What a message box and an input box show of text that came from outside the program: every
// character as it is, none taken for markup; and what they answer, pressed or ended unanswered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "support/modal_dialog.h"

using namespace tresko;

namespace {

const QString kOutsideTexts[] = {
    QStringLiteral("SMTP Error: 501 Syntax: RCPT TO: <address>\n. Please make sure you are connected to the internet."),
    QStringLiteral("<i>x</i>"),
    QStringLiteral("a & b &amp; c"),
    QStringLiteral("The album \"<b>Summer</b>\" could not be opened.\n"),
    QStringLiteral("<html><body><p>Photos</p></body></html>"),
};

// Runs `opening` and reads the label (of that name; any, when none is given) of the modal dialog it shows, which is then closed.
template <class Dialog>
std::pair<QString, Qt::TextFormat> shownIn(const QString& labelName, const std::function<void()>& opening) {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    test::whileModalOpen<Dialog>(opening, [&](Dialog& dialog) {
        const QList<QLabel*> labels = dialog.template findChildren<QLabel*>(labelName);
        for (QLabel* label : labels) {
            if (label->text().isEmpty()) continue;
            text = label->text();
            format = label->textFormat();
        }
        dialog.reject();
    });
    return {text, format};
}

TEST(MessageBoxTest, TextFromOutsideIsShownAsPlainText) {
    setMessageAnswerer({});
    setInputAnswerer({});
    for (const QString& outside : kOutsideTexts) {
        SCOPED_TRACE(outside.toStdString());
        const auto [boxText, boxFormat] = shownIn<QMessageBox>(QStringLiteral("qt_msgbox_label"), [&] {
            showMessage(nullptr, outside, QStringLiteral("SMTP Error"), MessageButtons::Ok, MessageIcon::Information);
        });
        EXPECT_EQ(boxText, outside);
        EXPECT_EQ(boxFormat, Qt::PlainText);

        const auto [promptText, promptFormat] =
            shownIn<QInputDialog>(QString(), [&] { askText(nullptr, outside, QStringLiteral("Rename")); });
        EXPECT_EQ(promptText, outside);
        EXPECT_EQ(promptFormat, Qt::PlainText);
    }
}

// A box ended with no button pressed (the program closing under it, say) never answers what
// the user was asked to confirm; a button pressed answers as itself.
TEST(MessageBoxTest, EndedUnansweredABoxSaysCancelElseNoElseOkAndAnInputBoxNothing) {
    setMessageAnswerer({});
    struct Case {
        MessageButtons buttons;
        MessageAnswer unanswered;
        std::vector<std::pair<QMessageBox::StandardButton, MessageAnswer>> pressed;
    };
    const Case cases[] = {
        {MessageButtons::Ok, MessageAnswer::Ok, {{QMessageBox::Ok, MessageAnswer::Ok}}},
        {MessageButtons::YesNo, MessageAnswer::No, {{QMessageBox::Yes, MessageAnswer::Yes}, {QMessageBox::No, MessageAnswer::No}}},
        {MessageButtons::OkCancel,
         MessageAnswer::Cancel,
         {{QMessageBox::Ok, MessageAnswer::Ok}, {QMessageBox::Cancel, MessageAnswer::Cancel}}},
        {MessageButtons::YesNoCancel,
         MessageAnswer::Cancel,
         {{QMessageBox::Yes, MessageAnswer::Yes}, {QMessageBox::No, MessageAnswer::No}, {QMessageBox::Cancel, MessageAnswer::Cancel}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        const auto ask = [&](const std::function<void(QMessageBox&)>& ending) {
            std::optional<MessageAnswer> answer;
            test::whileModalOpen<QMessageBox>(
                [&] { answer = showMessage(nullptr, QStringLiteral("Delete it?"), QStringLiteral("Delete"), c.buttons); }, ending);
            return answer;
        };
        EXPECT_EQ(ask([](QMessageBox& box) { box.reject(); }), c.unanswered);
        for (const auto& [button, answer] : c.pressed)
            EXPECT_EQ(ask([button = button](QMessageBox& box) { QTest::mouseClick(box.button(button), Qt::LeftButton); }), answer);
    }

    // An input box ended so gives nothing of what was typed in it.
    setInputAnswerer({});
    std::optional<QString> answer = QStringLiteral("not asked");
    test::whileModalOpen<QInputDialog>([&] { answer = askText(nullptr, QStringLiteral("Name:"), QStringLiteral("New")); },
                                       [](QInputDialog& box) {
                                           QTest::keyClicks(box.findChild<QLineEdit*>(), QStringLiteral("Graduation"));
                                           box.reject();
                                       });
    EXPECT_EQ(answer, std::nullopt);
}

}  // namespace
