#pragma once

#include <compare>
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
    friend std::strong_ordering operator<=>(const ExactSum& a, const ExactSum& b)
    {
        return a.m_high != b.m_high ? a.m_high <=> b.m_high : a.m_low <=> b.m_low;
    }
    // `*this` less `other`, which is no greater.
    ExactSum minus(const ExactSum& other) const
    {
        ExactSum result;
        result.m_low = m_low - other.m_low;
        result.m_high = m_high - other.m_high - (m_low < other.m_low ? 1 : 0);
        return result;
    }
    // The nearest double, for figures that are shown rounded.
    double toDouble() const { return double(m_high) * 18446744073709551616.0 + double(m_low); }

    // Whether the sum fits in 64 bits, and those bits.
    bool fitsIn64Bits() const { return m_high == 0; }
    std::uint64_t low64Bits() const { return m_low; }

    // The decimal digits, without separators.
    void appendDigits(std::string& out) const;

private:
    std::uint64_t m_low = 0;
    std::uint64_t m_high = 0;
};
