// src/core/InternetController.h
// The connectivity watcher: every few seconds it asks whether the device is online and shows the
// offline notice while it is not. The notice hides again when the connection comes back, and once
// the player closed it, it stays closed for the rest of the run.
#pragma once

#include "platform/core/Engine.h"

#include <functional>

namespace verdant {

/// Whether the device can reach the network (static only).
struct Internet {
    Internet() = delete;
    /// True unless the platform reports the network as not reachable.
    static bool IsHas();
};

/// Shows the offline notice while there is no connection.
class InternetController : public Component {
public:
    Ref<GameObject> internetPanel;            ///< the offline notice
    float checkInterval = 5.0f;               ///< seconds of game time between checks
    std::function<bool()> isOnline = &Internet::IsHas;  ///< the check (tests give their own)

    /// Shows the notice when offline, hides it when online (and leaves it shut once closed).
    void CheckInternet();
    /// The notice's close button: hides it for the rest of the run.
    void CloseNotice();
    /// True once the player closed the notice.
    bool closedByPlayer() const { return closed; }

    void Start() override;

private:
    Routine Watch();
    bool closed = false;
};

}  // namespace verdant
