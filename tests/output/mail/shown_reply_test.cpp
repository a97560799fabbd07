/*
 * Checks that shownReply turns whatever an SMTP server sent into short, printable text. Breaks
 * become line feeds, and control characters and bytes that were not text become "?". Over-long
 * replies are cut and marked with "...".
 */
#include <gtest/gtest.h>

#include "output/mail/shown_reply.h"

using namespace tresko;

TEST(ShownReply, IsShortAndPrintableWhateverTheServerSent) {
    QString tenLines;
    for (int i = 1; i <= 10; ++i) tenLines += QStringLiteral("250-line %1\r\n").arg(i);
    // These eight lines are already in the shown form. They pass through unchanged, and they are
    // also the head of the cut ten-line reply.
    QString eightLines;
    for (int i = 1; i <= 8; ++i) eightLines += QStringLiteral("250-line %1\n").arg(i);
    const QString longLine = QStringLiteral("554 ") + QString(1000, u'x') + QStringLiteral("\r\n");
    // Each CRLF or lone CR becomes one LF. Letters beyond ASCII are kept, even outside the BMP. A
    // reply is cut after eight lines, or a line after kShownReplyCharacters characters counting
    // its code, and "...\n" marks the cut.
    const struct Case {
        const char* name;
        QString reply;
        QString shown;
    } cases[] = {
        {"a plain reply keeps its closing break", "421 too busy\r\n", "421 too busy\n"},
        {"a reply of two lines", "501-bad\r\n501 name\r\n", "501-bad\n501 name\n"},
        {"a reply without a closing break", "550 no", "550 no"},
        {"letters beyond ASCII stay", QStringLiteral("550 Empfänger unbekannt \U0001F4EE\r\n"),
         QStringLiteral("550 Empfänger unbekannt \U0001F4EE\n")},
        {"control characters and bytes that were no text", QString::fromUtf8("\x00\x01\x1b[2J\xff\xfe ok\r\n", 13),
         QStringLiteral("???[2J?? ok\n")},
        {"a lone carriage return is a break", "220 a\rb\r\n", "220 a\nb\n"},
        {"eight lines are kept whole", eightLines, eightLines},
        {"more lines are cut after eight", tenLines, eightLines + "...\n"},
        {"a long line is cut", longLine, QStringLiteral("554 ") + QString(kShownReplyCharacters - 4, u'x') + "...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownReply(c.reply), c.shown);
    }
}
