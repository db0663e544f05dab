// src/platform/log/Assert.h
// Checks for programming errors: a required reference the scene builder forgot, a service that must
// exist, a state the code can never reach. They are on in Debug and sanitizer builds, where a failed
// check writes an error line naming the file, the line and the condition and stops the program at
// once, so a wrongly wired scene fails where it is wrong instead of quietly doing nothing. Release
// builds compile them out: the condition is not evaluated, so it must have no side effects.
//
// Bad stored data, player input and missing files are not programming errors: they get a log line
// and a safe default, never an assert.
#pragma once

#include <string_view>

namespace verdant::detail {
/// Writes the failed check to the log and aborts.
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file, int line);
}  // namespace verdant::detail

#ifndef NDEBUG
/// Stops the program (Debug builds) when cond is false.
#define VERDANT_ASSERT(cond) \
    ((cond) ? static_cast<void>(0) : ::verdant::detail::AssertFailed(#cond, {}, __FILE__, __LINE__))
/// Stops the program (Debug builds) when cond is false, saying msg.
#define VERDANT_ASSERT_MSG(cond, msg) \
    ((cond) ? static_cast<void>(0) : ::verdant::detail::AssertFailed(#cond, (msg), __FILE__, __LINE__))
#else
#define VERDANT_ASSERT(cond) static_cast<void>(0)
#define VERDANT_ASSERT_MSG(cond, msg) static_cast<void>(0)
#endif
