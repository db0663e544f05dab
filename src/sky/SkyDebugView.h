// src/sky/SkyDebugView.h
// What the automation script and the debug tools read and set of the sky cycle.
#pragma once

#include "platform/json/JsonWriter.h"

#include <string>

namespace verdant::SkyDebugView {

/// Writes "sky": {"state":T,"index":I,"transition":B}; false with error when the scene has no sky cycle.
bool Write(JsonWriter& w, std::string& error);
/// Switches the sky to the state tag at once; false with error for an unknown tag or without a sky cycle.
bool Set(const std::string& tag, std::string& error);

}  // namespace verdant::SkyDebugView
