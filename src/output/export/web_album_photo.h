// A photo's picture in a web album: the size limits of the export's optimisations and
// the resize rule that keeps a photo within them.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace tresko {

// The optimisations of the export, by their place in the dialog's list.
enum class WebOptimisation { Screen800 = 0, WebUpload = 1, Screen1024 = 2, None = 3 };

struct SizeLimit {
    int width = 0;
    int height = 0;
    int jpegFactor = 0;  // imaging's compression factor for every picture saved
};

// The limits of a list index (-1 when the user typed into the list and chose nothing);
// none for "No optimization" and for no entry: the photo is then copied unchanged.
std::optional<SizeLimit> sizeLimitFor(int optimisation);

// The size a photo of this size is saved at: a landscape photo wider than the limit gets
// the limit's width, a portrait one taller than it the limit's height, the other side in
// proportion (halves to even); anything else, a square photo too, keeps its size.
QSize exportedSize(QSize picture, const SizeLimit& limit);

// Writes the photo file as the web album's picture: copied unchanged without a limit,
// otherwise decoded at its exported size and saved as JPEG (a picture that cannot be
// decoded is copied as it is, for the browser to show what it can). With a valid
// previewBox, *preview gets the picture fitted into it. False, with *error set, when the
// target could not be written.
bool exportPhoto(const QString& source, const QString& target, const std::optional<SizeLimit>& limit, QSize previewBox,
                 QImage* preview, QString* error);

}  // namespace tresko
