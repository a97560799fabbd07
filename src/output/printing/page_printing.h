// Prints one laid-out page on a paged device, a printer or a PDF file: sets the paper,
// decodes each picture for its place at the device's resolution, draws and ends the document.
#pragma once

#include <QString>

#include <functional>

#include "output/printing/print_layouts.h"

class QPagedPaintDevice;

namespace tresko {

// Called with the progress bar's value and maximum as the page gets ready.
using PrintProgress = std::function<void(int value, int maximum)>;

// Sets the paper from the choices (the orientation, Letter or the device's own paper, no
// margins: twips count from the paper's corner) and the page the layout asks for, then prints.
// Everything that can fail (the paper, every picture) is done before the document begins, so
// a failure never leaves half a page sent. Returns what failed, empty when the page printed.
QString printPage(QPagedPaintDevice& device, const PageDrawing& page, const PageChoices& choices,
                  const PrintProgress& progress = {});

}  // namespace tresko
