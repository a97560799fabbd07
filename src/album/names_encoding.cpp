/*
 * Encodes and decodes a photo's two name fields. NamesInPhoto lists people as three-digit codes,
 * each followed by a comma, as 012,007,. NamesCords holds one 14-character entry per marked
 * person: code, hyphen, four-digit x, the letter X, four-digit y and a comma, as 007-0120X0340,.
 * Readers skip malformed pieces instead of failing, the add functions throw out_of_range for a
 * number outside 1 to 999, and removals return Null when nothing is left.
 */
#include "album/names_encoding.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tresko {

namespace {

QString textOf(const QVariant& value) {
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

QVariant nullWhenEmpty(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void checkPerson(int personId) {
    if (personId < 1 || personId > kMaxPersonNumber)
        throw std::out_of_range("a person's number must lie between 1 and 999");
}

// Index of the person's 14-character entry, or -1.
qsizetype markEntryIndex(const QString& cords, int personId) {
    const QString code = personCode(personId) + u'-';
    // The scan steps 14 characters at a time from the start, so only entries on those boundaries
    // are found; person 7 is looked for as 007- at 0, 14, 28 and so on.
    for (qsizetype at = 0; at + kMarkEntryLength <= cords.size(); at += kMarkEntryLength) {
        if (cords.mid(at, 4) == code) return at;
    }
    return -1;
}

// Rounds to the nearest whole value and keeps it within four digits: 12345.6 becomes 9999 and -3
// becomes 0.
int boundedTwips(double value) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, 9999);
}

}  // namespace

QString personCode(int personId) {
    return QStringLiteral("%1").arg(personId, 3, 10, QLatin1Char('0'));
}

QList<int> peopleInPhoto(const QVariant& namesInPhoto) {
    QList<int> people;
    // The empty piece after the trailing comma is dropped and pieces that are not numbers are
    // ignored, so 007,abc,12, gives 7 and 12.
    for (const QString& piece : textOf(namesInPhoto).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = piece.trimmed().toInt(&ok);
        if (ok) people << id;
    }
    return people;
}

bool isPersonListed(const QVariant& namesInPhoto, int personId) {
    return peopleInPhoto(namesInPhoto).contains(personId);
}

QVariant addPersonToPhoto(const QVariant& namesInPhoto, int personId) {
    checkPerson(personId);
    const QString names = textOf(namesInPhoto);
    // A person already listed leaves the text as it was, so no code is added twice; otherwise
    // adding 7 to 012, gives 012,007,.
    if (isPersonListed(names, personId)) return nullWhenEmpty(names);
    return names + personCode(personId) + u',';
}

QVariant removePersonFromPhoto(const QVariant& namesInPhoto, int personId) {
    QString kept;
    // Rebuilding from the parsed list writes every kept code in three-digit form and drops any
    // piece that was not a number.
    for (int id : peopleInPhoto(namesInPhoto)) {
        if (id != personId) kept += personCode(id) + u',';
    }
    return nullWhenEmpty(kept);
}

QList<MarkedPosition> markedPositions(const QVariant& namesCords) {
    QList<MarkedPosition> positions;
    const QString cords = textOf(namesCords);
    for (qsizetype at = 0; at + kMarkEntryLength <= cords.size(); at += kMarkEntryLength) {
        const QString entry = cords.mid(at, kMarkEntryLength);
        // An entry with its hyphen, X or comma out of place is skipped whole, and the scan moves
        // on to the next 14 characters.
        if (entry[3] != u'-' || entry[8] != u'X' || entry[13] != u',') continue;
        bool okId = false, okX = false, okY = false;
        MarkedPosition position{entry.left(3).toInt(&okId), entry.mid(4, 4).toInt(&okX),
                                entry.mid(9, 4).toInt(&okY)};
        if (okId && okX && okY) positions << position;
    }
    return positions;
}

std::optional<MarkedPosition> markedPositionOf(const QVariant& namesCords, int personId) {
    for (const MarkedPosition& position : markedPositions(namesCords)) {
        if (position.personId == personId) return position;
    }
    return std::nullopt;
}

QVariant markPosition(const QVariant& namesCords, int personId, double x, double y) {
    checkPerson(personId);
    const QString entry = QStringLiteral("%1-%2X%3,")
                              .arg(personCode(personId))
                              .arg(boundedTwips(x), 4, 10, QLatin1Char('0'))
                              .arg(boundedTwips(y), 4, 10, QLatin1Char('0'));
    QString cords = textOf(namesCords);
    const qsizetype at = markEntryIndex(cords, personId);
    // An existing entry for the person is overwritten in place, keeping the order of the others; a
    // new one goes at the end.
    if (at >= 0) cords.replace(at, kMarkEntryLength, entry);
    else cords += entry;
    return cords;
}

QVariant removeMarkedPosition(const QVariant& namesCords, int personId) {
    QString cords = textOf(namesCords);
    const qsizetype at = markEntryIndex(cords, personId);
    if (at >= 0) cords.remove(at, kMarkEntryLength);
    return nullWhenEmpty(cords);
}

}  // namespace tresko
