#pragma once

#include <cstdint>
#include <string>

// A sum of whole non-negative numbers that never rounds: 128 bits in two
// halves (the 32-bit build has no 128-bit integer). Sizes in thousands of
// bytes are added up here beside the engine's Reals, whose digits run out at
// 2^53, so that the data formats can give every digit.
class ExactSum {
public:
    ExactSum() = default;
    explicit ExactSum(std::uint64_t value) : m_low(value) {}

    ExactSum& operator+=(const ExactSum& other)
    {
        const std::uint64_t low = m_low + other.m_low;
        m_high += other.m_high + (low < m_low ? 1 : 0);
        m_low = low;
        return *this;
    }
    friend bool operator==(const ExactSum&, const ExactSum&) = default;

    // Whether the sum fits in 64 bits, and those bits.
    bool fitsIn64Bits() const { return m_high == 0; }
    std::uint64_t low64Bits() const { return m_low; }

    // The decimal digits, without separators.
    void appendDigits(std::string& out) const;

private:
    std::uint64_t m_low = 0;
    std::uint64_t m_high = 0;
};
