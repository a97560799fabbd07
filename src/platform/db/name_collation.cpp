#include "platform/db/name_collation.h"

#include <QCollator>
#include <QLocale>
#include <sqlite3.h>

#include <algorithm>
#include <array>

#include "platform/db/db_error.h"

namespace tresko::db {

namespace {

const QCollator& nameCollator() {
    // One per thread: a collator is not safe to share between threads.
    thread_local const QCollator collator = [] {
        // The C locale, which a system set to no language reports, compares code points and
        // would put every accented name after "z": names then sort as English sorts them.
        const QLocale system;
        QCollator c{system.language() == QLocale::C ? QLocale(QLocale::English) : system};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

int collateNames(void*, int aLength, const void* a, int bLength, const void* b) {
    return compareNames(QString::fromUtf8(static_cast<const char*>(a), aLength),
                        QString::fromUtf8(static_cast<const char*>(b), bLength));
}

// Each byte with the ASCII capitals made small; every other byte is itself.
constexpr std::array<unsigned char, 256> kFolded = [] {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    return table;
}();

enum class Search { Found, Absent, NeedsUnicode };

// Looks for an ASCII part in the UTF-8 text byte by byte, in one pass that also notes
// whether the text is ASCII. A match found is a match whatever else the text holds;
// none found in a text with other letters says nothing (the Kelvin sign folds to 'k').
Search findAsciiPart(const unsigned char* text, int textLength, const unsigned char* part, int partLength) {
    if (partLength == 0) return Search::Found;
    const unsigned char first = kFolded[part[0]];
    const int lastStart = textLength - partLength;
    unsigned char seen = 0;
    for (int start = 0; start <= lastStart; ++start) {
        seen |= text[start];
        if (kFolded[text[start]] != first) continue;
        int i = 1;
        while (i < partLength && kFolded[text[start + i]] == kFolded[part[i]]) ++i;
        if (i == partLength) return Search::Found;
    }
    for (int i = std::max(lastStart + 1, 0); i < textLength; ++i) seen |= text[i];
    return seen & 0x80 ? Search::NeedsUnicode : Search::Absent;
}

bool isAscii(const unsigned char* text, int length) {
    return std::none_of(text, text + length, [](unsigned char byte) { return byte & 0x80; });
}

void containsFunction(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = sqlite3_value_text(args[0]);
    const int textLength = sqlite3_value_bytes(args[0]);
    const auto* part = sqlite3_value_text(args[1]);
    const int partLength = sqlite3_value_bytes(args[1]);
    const Search search =
        isAscii(part, partLength) ? findAsciiPart(text, textLength, part, partLength) : Search::NeedsUnicode;
    const bool found =
        search == Search::NeedsUnicode
            ? containsText(QString::fromUtf8(reinterpret_cast<const char*>(text), textLength),
                           QString::fromUtf8(reinterpret_cast<const char*>(part), partLength))
            : search == Search::Found;
    sqlite3_result_int(context, found ? 1 : 0);
}

}  // namespace

int compareNames(const QString& a, const QString& b) {
    const int result = nameCollator().compare(a, b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool containsText(const QString& text, const QString& part) {
    return text.contains(part, Qt::CaseInsensitive);
}

void registerAlbumTextRules(sqlite3* handle) {
    int rc = sqlite3_create_collation_v2(handle, kNameCollation, SQLITE_UTF8, nullptr,
                                         collateNames, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function_v2(handle, "contains", 2,
                                        SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, containsFunction, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        throw DbError(QStringLiteral("Could not register the album's text rules: %1")
                          .arg(QString::fromUtf8(sqlite3_errmsg(handle))),
                      rc);
    }
}

}  // namespace tresko::db
