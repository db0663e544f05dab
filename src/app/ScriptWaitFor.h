// src/app/ScriptWaitFor.h
// The automation script's `wait-for`: what it waits on, and the checks of UI paths' "[k]" steps.
//
//   wait-for ui PATH [S]        until the UI element at PATH is shown (as ui-click finds it)
//   wait-for QUERY OP N [S]     until the count QUERY compares with N: OP is == != < <= > >=, and
//                               QUERY is coins, inventory (units carried), seeds (growing; not those
//                               still about to come up), fruits, ripe (ripe fruits, loose or on
//                               plants) or plants
//
// S is seconds of game time (default kDefaultWaitForSeconds); the wait fails with an error line when
// they pass first. A last word of a ui line that is a number is taken as S.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace verdant {

struct ScriptCommand;

/// Seconds of game time a wait-for waits when the line gives none.
inline constexpr double kDefaultWaitForSeconds = 60.0;

/// Checks the "[k]" steps of a UI path: k is a whole number from 1 up (same-named siblings count from
/// 1, so "[0]" is refused). False with error set when one is not.
bool CheckUiPathIndexes(std::string_view path, std::string& error);
/// The rank k a path step "Name[k]" asks for (the step is cut to "Name"), or none for a plain step.
/// Call CheckUiPathIndexes first: a rank that is not a positive whole number reads as none.
std::optional<int> TakeUiPathIndex(std::string_view& step);

/// Parses the words after "wait-for" (rest: the line from the first of them on) into out.
bool ParseWaitFor(std::string_view rest, ScriptCommand& out, std::string& error);

/// The count a wait-for QUERY names, in the running game; none when the query cannot be answered here.
std::optional<long long> WaitForCount(std::string_view query, std::string& error);
/// True when value compares with target as op says.
bool WaitForHolds(long long value, std::string_view op, long long target);

}  // namespace verdant
