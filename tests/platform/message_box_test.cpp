// What a message box and an input box show of text that came from outside the program: every
// character as it is, none taken for markup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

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

}  // namespace
