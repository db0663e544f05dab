#include "core/PlantTimeLeft.h"

#include "core/GameManager.h"
#include "core/StringManager.h"
#include "platform/ui/UI.h"

#include <cmath>

namespace verdant {

std::string PlantTimeLeft::TimeLeftText(float timer, float growDuration) {
    const float left = growDuration - timer;
    if (!(left > 0.0f)) return "Ripe!";
    // Rounded up: a fruit a fraction of a second from ripe is not "00:00 left".
    return StringManager::ConvertNumberToTime(static_cast<int>(std::ceil(std::min(left, 359999.0f)))) + " left";
}

void PlantTimeLeft::LateUpdate() {
    Text* text = label.Get();
    const GameManager* gm = GameManager::Instance.Get();
    const IPlantInfoProvider* plant = gm ? gm->currentPlant.Get() : nullptr;
    if (!text || !plant) return;
    text->text = TimeLeftText(plant->Timer(), plant->GrowDuration());
}

}  // namespace verdant
