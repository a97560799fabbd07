// The end of a start as the benchmarks time it: the window exposed and painted once.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include <cstdio>

// Waits until the window is exposed, then lets it paint; false when it was not exposed
// within a minute.
inline bool waitForFirstPaint(const QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    const auto exposed = [&] {
        const QWindow* handle = window.windowHandle();
        return handle && handle->isExposed();
    };
    while (!exposed()) {
        if (waited.elapsed() > 60000) {
            std::fprintf(stderr, "the window was not exposed within a minute\n");
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QCoreApplication::processEvents();  // the first paint of the exposed window
    return true;
}
