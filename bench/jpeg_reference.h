// JPEG files decoded by libjpeg alone: the plainest fast way to have a thumbnail's pixels,
// for references whose Tresko side decodes the thumbnails it shows.
#pragma once

#include <QStringList>

// Reads and decodes each file whole into memory; the pixels decoded, or -1 when a file is
// missing or is no JPEG that libjpeg reads.
qint64 decodeJpegs(const QStringList& files);
