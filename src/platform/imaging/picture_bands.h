// Shares the rows of a large picture among all cores, for the picture operations.
#pragma once

#include <QtGlobal>

#include <functional>

namespace tresko::imaging {

// Pictures of more pixels than this are worked on in bands; smaller ones cost less than
// starting the threads would.
inline constexpr qint64 kBandedPixels = qint64(1) << 20;

// Calls work(first, end) on horizontal bands covering rows [0, rows), one band a thread,
// and returns when all are done. A picture of at most kBandedPixels pixels is one band
// worked on by the calling thread. Each row's result must depend only on the input, never
// on where a band starts, so that any number of bands gives the same picture.
void forEachBand(int rows, qint64 pixels, const std::function<void(int first, int end)>& work);

// The number of bands forEachBand makes of a large picture: 0 (the default) means one
// for each core. Tests set it to compare one band with many.
void setBandThreads(int threads);

}  // namespace tresko::imaging
