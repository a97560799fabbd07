// The timing and the result lines every benchmark program shares: rounds of both sides
// alternated, the best of each kept, one "bench NAME: ..." line printed for it.
#pragma once

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline void progress(const QString& line) {
    std::printf("# %s\n", qPrintable(line));
    std::fflush(stdout);
}

inline int repeats() {
    const int n = qEnvironmentVariableIntValue("TRESKO_BENCH_REPEAT");
    return n > 0 ? n : 5;
}

struct Result {
    double tresko = std::numeric_limits<double>::infinity();
    double reference = std::numeric_limits<double>::infinity();
};

// One warm-up of each side, then alternating rounds so that both meet the same machine
// state; the best round counts, being the least disturbed by everything else running.
inline Result measure(const QString& name, const std::function<double()>& tresko, const std::function<double()>& reference) {
    tresko();
    reference();
    Result best;
    for (int round = 1; round <= repeats(); ++round) {
        const double t = tresko();
        const double r = reference();
        progress(QStringLiteral("%1 round %2: tresko=%3 reference=%4").arg(name).arg(round).arg(t, 0, 'f', 4).arg(r, 0, 'f', 4));
        best.tresko = std::min(best.tresko, t);
        best.reference = std::min(best.reference, r);
    }
    return best;
}

inline void report(const char* name, const Result& result, double goal) {
    std::printf("bench %s: tresko=%.4f reference=%.4f ratio=%.2f goal<=%.1f\n", name, result.tresko,
                result.reference, result.tresko / result.reference, goal);
    std::fflush(stdout);
}
