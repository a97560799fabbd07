/*
 * Parses and prints photo keys and picks the number a new photo gets. parse checks the length, the
 * two-letter source and five digits, and text writes them back with the number zero-padded to
 * five, so a parsed key prints as it was read. nextPhotoNumber reads the album's last key through
 * parse and returns either the next number or the message that says why none can follow.
 */
#include "album/picture_id.h"

namespace tresko {

std::optional<PictureId> PictureId::parse(const QString& text) {
    // Checking the length first keeps text[i] in range below, and five digits cap number at 99999.
    if (text.size() != 7) return std::nullopt;
    PictureId id;
    const QString prefix = text.left(2);
    if (prefix == QLatin1String("HD")) id.source = Source::HD;
    else if (prefix == QLatin1String("CD")) id.source = Source::CD;
    else return std::nullopt;
    int number = 0;
    for (int i = 2; i < 7; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') return std::nullopt;
        // For "HD00123" the number runs 0, 0, 1, 12, 123.
        number = number * 10 + (c.unicode() - u'0');
    }
    id.number = number;
    return id;
}

QString PictureId::fileStem() const {
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString PictureId::text() const {
    return (source == Source::HD ? QStringLiteral("HD") : QStringLiteral("CD")) + fileStem();
}

NextPhotoNumber nextPhotoNumber(const QVariant& lastPictureId) {
    // An empty album has no last key, so its first photo is number 1.
    if (!lastPictureId.isValid() || lastPictureId.isNull()) return {1, {}};
    const auto last = PictureId::parse(lastPictureId.toString());
    if (!last) {
        return {std::nullopt, QStringLiteral("The album's last photo has the malformed key \"%1\"; "
                                             "no new photo number can follow it.")
                                  .arg(lastPictureId.toString())};
    }
    // parse never yields more than 99999, so this holds only when the last photo is exactly
    // kMaxPhotoNumber.
    if (last->number >= kMaxPhotoNumber) {
        return {std::nullopt, QStringLiteral("The album is full: it holds photo number %1, the highest "
                                             "a photo can have. No more photos can be added.")
                                  .arg(kMaxPhotoNumber)};
    }
    return {last->number + 1, {}};
}

QString newPictureId(int number) {
    return PictureId{PictureId::Source::HD, number}.text();
}

}  // namespace tresko
