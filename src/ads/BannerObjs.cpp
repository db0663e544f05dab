/*
 * Gates an event on a network check made once, at start; a later connection does not run it.
 */
#include "ads/BannerObjs.h"

#include "ads/AdCommon.h"
#include "core/InternetController.h"

namespace verdant {

void BannerObjs::Start() {
    if (Internet::IsHas()) {
        unityEvent.Invoke();
    } else {
        Log::Error("Ads is not avaliable");
    }
}

}  // namespace verdant
