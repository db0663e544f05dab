/*
 * Keeps a shop's button up while the player stands in the zone, and swaps it for the shop window
 * on a press.
 */
#include "shops/ShopTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/ui/UI.h"

namespace verdant {

void ShopTrigger::Start() {
    ShowButton(false);
    GameObject* button = buttonUI;
    if (Button* control = button ? button->GetComponent<Button>() : nullptr) {
        control->onClick.AddListener([self = Ref<ShopTrigger>(this)] {
            if (ShopTrigger* zone = self) zone->OpenShop();
        });
    }
}

void ShopTrigger::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(kPlayerTag)) ShowButton(true);
}

void ShopTrigger::OnTriggerExit(Collider& other) {
    if (other.CompareTag(kPlayerTag)) ShowButton(false);
}

void ShopTrigger::OpenShop() {
    if (GameObject* panel = shopPanel) panel->SetActive(true);
    ShowButton(false);
}

// The shared count moves only when this zone's own state changes, so repeated calls do not count
// twice: entering takes it from 0 to 1, pressing back to 0, and leaving afterwards keeps 0. A zone
// without a button is not counted.
void ShopTrigger::ShowButton(bool shown) {
    if (GameObject* button = buttonUI) button->SetActive(shown);
    const bool up = shown && buttonUI;
    if (up != showing) buttonsShown += up ? 1 : -1;
    showing = up;
}

void ShopTrigger::OnDestroy() { ShowButton(false); }

}  // namespace verdant
