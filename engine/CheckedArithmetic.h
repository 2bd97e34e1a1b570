#pragma once

#include "ScanErrors.h"

#include <cstdint>
#include <utility>

// Integer arithmetic of the scan engine never wraps: a result outside the
// type raises EIntOverflow, a narrowing outside the target raises ERangeError.
namespace checked {

inline std::int32_t add(std::int32_t a, std::int32_t b)
{
    std::int32_t result = 0;
    if (__builtin_add_overflow(a, b, &result))
        throw EIntOverflow();
    return result;
}

inline std::int32_t sub(std::int32_t a, std::int32_t b)
{
    std::int32_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        throw EIntOverflow();
    return result;
}

inline std::int32_t mul(std::int32_t a, std::int32_t b)
{
    std::int32_t result = 0;
    if (__builtin_mul_overflow(a, b, &result))
        throw EIntOverflow();
    return result;
}

template <typename To, typename From>
To narrow(From value)
{
    if (!std::in_range<To>(value))
        throw ERangeError();
    return static_cast<To>(value);
}

} // namespace checked
