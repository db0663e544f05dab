#include "ads/BannerObjs.h"

#include "ads/AdRevenue.h"

namespace verdant {

void BannerObjs::Start() {
    if (AdRevenue::HasInternet()) {
        unityEvent.Invoke();
    } else {
        Log::Error("Ads is not avaliable");
    }
}

}  // namespace verdant
