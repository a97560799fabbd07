// A small deterministic random source for the generators: the standard library's
// distributions differ between versions, splitmix64 does not.
#pragma once

#include <cstdint>

class BenchRandom {
public:
    explicit BenchRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < 1
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    // 0 <= result < n
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // low <= result <= high
    int intBetween(int low, int high) { return low + below(high - low + 1); }
    bool chance(double p) { return unit() < p; }

private:
    std::uint64_t state_;
};
