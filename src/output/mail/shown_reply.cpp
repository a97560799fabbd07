/*
 * Copies the reply one character at a time, turning line breaks into "\n" and unprintable
 * characters into "?", and stops with "...\n" once either limit is reached.
 */
#include "output/mail/shown_reply.h"

namespace tresko {

QString shownReply(const QString& reply) {
    QString shown;
    int lines = 0;
    for (qsizetype i = 0; i < reply.size(); ++i) {
        const QChar c = reply[i];
        if (c == u'\r' && i + 1 < reply.size() && reply[i + 1] == u'\n') continue;  // CR LF is one break
        if (c == u'\n' || c == u'\r') {
            shown += u'\n';
            // The cut comes only when more follows, so eight lines that end in a break come back
            // whole.
            if (++lines == kShownReplyLines && i + 1 < reply.size()) return shown + QStringLiteral("...\n");
            continue;
        }
        // The size minus lines counts the characters other than breaks, and a surrogate pair adds
        // two.
        if (shown.size() - lines >= kShownReplyCharacters) return shown + QStringLiteral("...\n");
        if (c.isHighSurrogate() && i + 1 < reply.size() && reply[i + 1].isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, reply[i + 1]);
            shown += QChar::isPrint(code) ? reply.mid(i, 2) : QStringLiteral("?");
            ++i;
            continue;
        }
        const bool printable = c.isPrint() && c != QChar::ReplacementCharacter;
        shown += printable ? c : QChar(u'?');
    }
    return shown;
}

}  // namespace tresko
