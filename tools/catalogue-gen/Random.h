/*
 * Deterministic 64-bit generator with helpers for ranges, percentages, picks and shuffles. Every
 * helper consumes next(), so the order of calls fixes all later values.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// A small deterministic generator (splitmix64): the same sequence on every
// platform and compiler, unlike the standard distributions.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // 0 ... n - 1
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Inclusive of both ends: between(2, 3) is 2 + below(2), so 2 or 3.
    int between(int low, int high) { return low + below(high - low + 1); }
    // The resolution is a ten-thousandth of a percent: p = 3.0 gives threshold 30000 of 1000000,
    // true in about 3% of draws, and p = 0 is never true.
    bool percent(double p) { return (next() % 1'000'000) < static_cast<std::uint64_t>(p * 10'000); }

    template<typename T>
    const T &pick(const std::vector<T> &values) { return values[static_cast<size_t>(below(int(values.size())))]; }

    template<typename T>
    void shuffle(std::vector<T> &values)
    {
        for (size_t i = values.size(); i > 1; --i)
            std::swap(values[i - 1], values[static_cast<size_t>(below(int(i)))]);
    }

private:
    std::uint64_t m_state;
};
