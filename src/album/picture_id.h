// A photo's key: "HD" (files under the program folder) or "CD" (files on a photo CD)
// followed by the photo number in five digits.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace tresko {

inline constexpr int kMaxPhotoNumber = 99999;

struct PictureId {
    enum class Source { HD, CD };
    Source source = Source::HD;
    int number = 0;

    // Accepts only "HD" or "CD" and exactly five digits; anything else is no key.
    static std::optional<PictureId> parse(const QString& text);
    QString text() const;
    // The five digits that name the photo's picture, thumbnail and sound files.
    QString fileStem() const;
    bool onCd() const { return source == Source::CD; }
};

// The number a new photo gets, from the PictureID of the album's last row in PictureID
// order (Null or invalid when the album is empty): that number plus one, or 1.
// Empty when the numbers are used up or the last key is malformed.
struct NextPhotoNumber {
    std::optional<int> number;
    QString problem;  // why there is no number, as the user is told
};
NextPhotoNumber nextPhotoNumber(const QVariant& lastPictureId);

// "HD" and the number in five digits.
QString newPictureId(int number);

}  // namespace tresko
