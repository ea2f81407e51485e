#pragma once

#include <QtGlobal>

// A small deterministic random source (splitmix64) for generated data. Every draw is integer
// arithmetic, so the same seed gives the same sequence on every compiler and library version.
class DatasetRandom {
public:
    explicit DatasetRandom(quint64 seed) : m_state(seed) {}

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // 0 … n-1 (0 when n <= 0), by the multiply-shift reduction of the upper 32 bits.
    int below(int n)
    {
        if (n <= 0)
            return 0;
        return int(((next() >> 32) * quint64(n)) >> 32);
    }

    // lo … hi, both included.
    int range(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }

    // True with the given chance in thousandths.
    bool chance(int perMille) { return below(1000) < perMille; }

    // An independent stream derived from this one, for parts that must not disturb the others.
    DatasetRandom fork() { return DatasetRandom(next()); }

private:
    quint64 m_state;
};
