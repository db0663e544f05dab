// src/analytics/FireBaseEvent.h
// Reports a named event when a UI or animation event of the scene calls GO; the name is scene data.
#pragma once

#include "platform/core/Engine.h"

#include <string>

namespace verdant {

/// Logs value when GO is called.
class FireBaseEvent : public Component {
public:
    std::string value;  ///< the event name

    /// Logs value.
    void GO();
};

}  // namespace verdant
