// The timing and the result lines every benchmark program shares: rounds of both sides
// alternated in pairs, the median of each side and of the pairs' ratios reported with the
// spread of those ratios, in one "bench NAME: ..." line.
#pragma once

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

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

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The medians of paired rounds. The ratio is the median of each round's own ratio, so that
// a burst of other work on a shared machine, which slows both sides of a pair alike, moves
// it far less than it moves either side's time; the spread is the lowest and highest ratio.
struct Result {
    double tresko = 0;
    double reference = 0;
    double ratio = 0;
    double lowestRatio = 0;
    double highestRatio = 0;
    int rounds = 0;
};

inline Result pairedMedians(const std::vector<double>& tresko, const std::vector<double>& reference) {
    std::vector<double> ratios;
    for (std::size_t k = 0; k < tresko.size() && k < reference.size(); ++k) ratios.push_back(tresko[k] / reference[k]);
    Result result;
    result.tresko = median(tresko);
    result.reference = median(reference);
    result.ratio = median(ratios);
    if (!ratios.empty()) {
        result.lowestRatio = *std::min_element(ratios.begin(), ratios.end());
        result.highestRatio = *std::max_element(ratios.begin(), ratios.end());
    }
    result.rounds = int(ratios.size());
    return result;
}

// Rounds of Tresko then the reference, one pair after another, so that each pair meets the
// same machine; with a warm-up of each side first unless a round is too costly to spare.
inline Result measure(const QString& name, const std::function<double()>& tresko, const std::function<double()>& reference,
                      int rounds = repeats(), bool warmUp = true) {
    if (warmUp) {
        tresko();
        reference();
    }
    std::vector<double> treskoRounds;
    std::vector<double> referenceRounds;
    for (int round = 1; round <= rounds; ++round) {
        treskoRounds.push_back(tresko());
        referenceRounds.push_back(reference());
        progress(QStringLiteral("%1 round %2: tresko=%3 reference=%4 ratio=%5")
                     .arg(name)
                     .arg(round)
                     .arg(treskoRounds.back(), 0, 'f', 4)
                     .arg(referenceRounds.back(), 0, 'f', 4)
                     .arg(treskoRounds.back() / referenceRounds.back(), 0, 'f', 2));
    }
    return pairedMedians(treskoRounds, referenceRounds);
}

// "bench NAME: tresko=S reference=S ratio=R spread=LOW-HIGH rounds=N goal<=G (NOTE)"; the
// goal is left out when the case has none, the note when empty.
inline void report(const char* name, const Result& result, double goal, const char* note = "") {
    std::printf("bench %s: tresko=%.4f reference=%.4f ratio=%.2f spread=%.2f-%.2f rounds=%d", name, result.tresko,
                result.reference, result.ratio, result.lowestRatio, result.highestRatio, result.rounds);
    if (goal > 0) std::printf(" goal<=%.1f", goal);
    if (*note) std::printf(" (%s)", note);
    std::printf("\n");
    std::fflush(stdout);
}
