/*
 * Splits rows into contiguous bands, runs the callback on the first band in the calling thread and
 * on each other band in a new thread, then joins them all. The band count is the shared setting,
 * or the core count when that is zero.
 */
#include "platform/imaging/picture_bands.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tresko::imaging {

namespace {

std::atomic<int> chosenThreads{0};

int bandCount(int rows) {
    int threads = chosenThreads.load();
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(threads, 1, std::max(rows, 1));
}

}  // namespace

void setBandThreads(int threads) {
    chosenThreads.store(std::max(threads, 0));
}

void forEachBand(int rows, qint64 pixels, const std::function<void(int first, int end)>& work) {
    if (rows <= 0) return;
    const int bands = pixels > kBandedPixels ? bandCount(rows) : 1;
    // Boundaries are computed in 64 bits: 10 rows in 3 bands start at 0, 3 and 6.
    auto bandStart = [&](int band) { return static_cast<int>(qint64(rows) * band / bands); };
    std::vector<std::thread> helpers;
    helpers.reserve(bands - 1);
    for (int band = 1; band < bands; ++band)
        helpers.emplace_back([&, band] { work(bandStart(band), bandStart(band + 1)); });
    work(0, bandStart(1));
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace tresko::imaging
