// The people of a photo as the album stores them. NamesInPhoto: each person's number in
// three digits and a comma, in the order added ("001,017,"). NamesCords: one 14-character
// entry per marked person, "017-1500X0020,", the position in twips on the picture fitted
// into 5760 x 5760 twips. An empty list is stored as Null.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tresko {

inline constexpr int kMaxPersonNumber = 999;
inline constexpr int kMarkEntryLength = 14;

QList<int> peopleInPhoto(const QVariant& namesInPhoto);
bool isPersonListed(const QVariant& namesInPhoto, int personId);
// Appends the person unless already listed. Throws std::out_of_range above 999.
QVariant addPersonToPhoto(const QVariant& namesInPhoto, int personId);
// Takes the person out; Null when nobody is left.
QVariant removePersonFromPhoto(const QVariant& namesInPhoto, int personId);

struct MarkedPosition {
    int personId = 0;
    int x = 0;  // twips from the left of the fitted picture
    int y = 0;  // twips from its top
};

QList<MarkedPosition> markedPositions(const QVariant& namesCords);
std::optional<MarkedPosition> markedPositionOf(const QVariant& namesCords, int personId);
// Writes the person's entry, replacing an earlier one in place or appending it.
// Positions are rounded and kept within 0 to 9999. Throws std::out_of_range above 999.
QVariant markPosition(const QVariant& namesCords, int personId, double x, double y);
// Cuts the person's entry out; Null when no entry is left.
QVariant removeMarkedPosition(const QVariant& namesCords, int personId);

// The three digits a person is written with.
QString personCode(int personId);

}  // namespace tresko
