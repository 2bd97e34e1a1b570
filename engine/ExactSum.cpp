#include "ExactSum.h"

#include <array>
#include <cstdio>

void ExactSum::appendDigits(std::string& out) const
{
    // Long division by 10^9 over 32-bit limbs, most significant first: each
    // step fits in 64 bits on either build.
    std::array<std::uint32_t, 4> limbs{std::uint32_t(m_high >> 32), std::uint32_t(m_high),
                                       std::uint32_t(m_low >> 32), std::uint32_t(m_low)};
    std::array<std::uint32_t, 5> groups{}; // nine digits each, least significant first
    std::size_t groupCount = 0;
    do {
        std::uint64_t remainder = 0;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t current = (remainder << 32) | limb;
            limb = std::uint32_t(current / 1'000'000'000u);
            remainder = current % 1'000'000'000u;
        }
        groups[groupCount++] = std::uint32_t(remainder);
    } while (limbs != std::array<std::uint32_t, 4>{});

    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", unsigned(groups[groupCount - 1]));
    out += digits;
    for (std::size_t i = groupCount - 1; i-- > 0;) {
        std::snprintf(digits, sizeof digits, "%09u", unsigned(groups[i]));
        out += digits;
    }
}
