// tests/support/SkipOutsideCi.h
// For tests that need a window or a GL context: on a developer's machine without a display they
// are skipped, but in CI (the CI environment variable set, as .ci/run sets it) a missing display or
// GL context fails them, so a broken set-up cannot pass as a green run that tested nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace verdant::testing {

/// True when the suite runs in CI (CI set to anything but "", "0" or "false").
inline bool InCi() {
    const char* ci = std::getenv("CI");
    if (!ci) return false;
    const std::string_view value(ci);
    return !value.empty() && value != "0" && value != "false";
}

}  // namespace verdant::testing

/// Skips the test outside CI and fails it in CI; stream the reason after it, as after GTEST_SKIP()
/// (built the way GTEST_SKIP is, with the result chosen when it runs).
#define VERDANT_SKIP_OUTSIDE_CI()                                                                        \
    return ::testing::internal::AssertHelper(::verdant::testing::InCi() ? ::testing::TestPartResult::kFatalFailure \
                                                                        : ::testing::TestPartResult::kSkip,        \
                                             __FILE__, __LINE__, "") = ::testing::Message()
