// What a message box shows of a mail server's reply: a server may send anything, and a
// box must stay readable and fit the screen.
#pragma once

#include <QString>

namespace tresko {

inline constexpr int kShownReplyLines = 8;
inline constexpr int kShownReplyCharacters = 480;

// The reply with its line breaks as "\n" and every other character that cannot be shown
// (a control character, a byte that was no text) as "?"; cut after kShownReplyLines lines
// or kShownReplyCharacters characters, where "..." and a line break end it. A short,
// printable reply comes back as it was, its closing line break included.
QString shownReply(const QString& reply);

}  // namespace tresko
