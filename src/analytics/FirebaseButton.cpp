/*
 * Connects a button's click to analytics: OnEnable finds the button and registers OnClick, which
 * reports value through the facade instance or, without one, through the static Send.
 */
#include "analytics/FirebaseButton.h"

#include "analytics/FirebaseAnalyticsManager.h"
#include "platform/ui/Button.h"

namespace verdant {

void FirebaseButton::OnEnable() {
    if (isInit) return;
    if (!button) button = GetComponent<Button>();
    Button* target = button.Get();
    if (!target) {
        Log::Warning("[FirebaseButton] '" + gameObject().name() + "' has no button; its clicks are not reported.");
        return;
    }
    // Once only: enabling again must not report every click twice.
    target->onClick.AddListener([self = Ref<FirebaseButton>(this)] {
        if (FirebaseButton* b = self.Get()) b->OnClick();
    });
    // Set only once a listener exists, so an object without a button looks again at its next
    // enabling.
    isInit = true;
}

void FirebaseButton::OnClick() {
    if (FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance.Get()) {
        analytics->LogEvent(value);
    } else {
        FirebaseAnalyticsManager::Send(value);
    }
}

}  // namespace verdant
