#pragma once
// The card backdrop's small random source: a splitmix64 stream from a seed, giving the
// same uniform numbers in [0, 1) and coins on every standard library and machine (the
// standard distributions differ between libraries, so the patterns would too).

#include <cstdint>

namespace kelvra {

class CardSeededRandom {
public:
    explicit CardSeededRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits over 2^53.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    int coin() { return int(next() >> 63); }

private:
    std::uint64_t m_state;
};

} // namespace kelvra
