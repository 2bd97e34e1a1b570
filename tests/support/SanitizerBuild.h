#pragma once

// What the sanitizers of this build change for a test.

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer comes with UndefinedBehaviorSanitizer here, whose type
// checks read memory through a pipe: with no descriptor free, they fail on
// sound code.
inline constexpr bool kSanitizerNeedsFreeDescriptors = true;
#else
inline constexpr bool kSanitizerNeedsFreeDescriptors = false;
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer's allocator ends the process rather than fail an allocation.
inline constexpr bool kSanitizerEndsFailedAllocations = true;
#else
inline constexpr bool kSanitizerEndsFailedAllocations = false;
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Every access is checked: randomized tests run their many rounds here, where
// a stray read or write is caught the moment it happens.
inline constexpr bool kSanitizerChecksEveryAccess = true;
#else
inline constexpr bool kSanitizerChecksEveryAccess = false;
#endif
