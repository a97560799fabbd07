// A photo made small enough to go by mail: at most 320 pixels wide, or 240 high when it is
// no wider than that, saved as a JPEG of compression factor 5.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace tresko {

inline constexpr int kMailPictureWidth = 320;
inline constexpr int kMailPictureHeight = 240;
inline constexpr int kMailPictureFactor = 5;

// The size a photo goes by mail at. A picture wider than 320 pixels becomes 320 wide (a
// portrait one too, so it may end up higher than 240); otherwise one higher than 240 becomes
// 240 high; the other side keeps the proportion, halves rounded to even. A smaller picture
// keeps its size. nullopt for a side beyond what a picture may have.
std::optional<QSize> mailPictureSize(QSize picture);

// The photo's file decoded at its mail size; a null image when it cannot be read.
QImage loadMailPicture(const QString& path);

}  // namespace tresko
