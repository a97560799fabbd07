// The number of copies as the print dialog's box holds it: typed text, read as a 16-bit
// number is read from text.
#pragma once

#include <QString>

#include <optional>

namespace tresko {

// The copies the text asks for: a decimal number with blanks around it allowed, a sign, a
// fraction and an exponent allowed, rounded to the nearest whole number (a half to the even
// one: "2.5" is 2, "3.5" is 4). nullopt for a text that is no number, a number outside the
// 16-bit range, and fewer than one copy, which no printer takes.
std::optional<int> copiesFromText(const QString& text);

}  // namespace tresko
