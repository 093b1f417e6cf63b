// Whether the tests are built with AddressSanitizer, whose own handler takes
// SIGSEGV, SIGBUS and SIGFPE after the program's: it reports the signal and
// ends the process with an exit status of its own instead of the signal.
#pragma once

namespace qirel::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace qirel::test
