/*
 * Passes a Player-tagged collider's entry on to the AdsManager, and does nothing while no manager
 * instance exists.
 */
#include "ads/OnCollisionAds.h"

#include "ads/AdsManager.h"
#include "platform/physics/Physics.h"

namespace verdant {

void OnCollisionAds::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    AdsManager* ads = AdsManager::Instance.Get();
    if (ads && ads->IsInterstitialDue()) ads->ShowInTimeInterAd();
}

}  // namespace verdant
