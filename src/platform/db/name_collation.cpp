#include "platform/db/name_collation.h"

#include <QCollator>
#include <QLocale>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "platform/db/db_error.h"

namespace tresko::db {

namespace {

const QCollator& nameCollator() {
    // One per thread: a collator is not safe to share between threads.
    thread_local const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

bool isAscii(const unsigned char* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (text[i] & 0x80) return false;
    }
    return true;
}

int collateNames(void*, int aLength, const void* a, int bLength, const void* b) {
    return compareNames(QString::fromUtf8(static_cast<const char*>(a), aLength),
                        QString::fromUtf8(static_cast<const char*>(b), bLength));
}

bool asciiContainsNoCase(const unsigned char* text, int textLength, const unsigned char* part,
                         int partLength) {
    if (partLength == 0) return true;
    for (int start = 0; start + partLength <= textLength; ++start) {
        int i = 0;
        while (i < partLength && std::tolower(text[start + i]) == std::tolower(part[i])) ++i;
        if (i == partLength) return true;
    }
    return false;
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
    bool found;
    if (isAscii(text, textLength) && isAscii(part, partLength)) {
        found = asciiContainsNoCase(text, textLength, part, partLength);
    } else {
        found = containsText(QString::fromUtf8(reinterpret_cast<const char*>(text), textLength),
                             QString::fromUtf8(reinterpret_cast<const char*>(part), partLength));
    }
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
