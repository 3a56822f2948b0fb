// Which of the compilers' checkers this build runs under, for the few places that work
// differently there: gcc says so with a macro, clang through __has_feature.
#pragma once

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
inline constexpr bool kLeakChecker = true;  // the address sanitizer checks for leaks at exit
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
inline constexpr bool kLeakChecker = true;
#elif __has_feature(leak_sanitizer)
inline constexpr bool kAddressSanitizer = false;
inline constexpr bool kLeakChecker = true;
#else
inline constexpr bool kAddressSanitizer = false;
inline constexpr bool kLeakChecker = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
inline constexpr bool kLeakChecker = false;
#endif

}  // namespace engine
