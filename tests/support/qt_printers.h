// Lets test failures print Qt values readably.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

// Googletest uses these overloads in failure messages; the quotes show an empty string or one with
// spaces at its ends.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// An invalid QVariant prints Null, unlike a valid one whose text is empty.
inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << (value.isValid() ? value.toString().toStdString() : std::string("Null"));
}
