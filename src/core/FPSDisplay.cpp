#include "core/FPSDisplay.h"

#include "platform/ui/Text.h"

#include <cmath>

namespace verdant {

std::string FPSDisplay::FpsText(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return "FPS: 0";
    return "FPS: " + std::to_string(static_cast<long long>(std::nearbyint(1.0 / static_cast<double>(seconds))));
}

void FPSDisplay::Update() {
    if (Text* label = fpsText) label->text = FpsText(Time::unscaledDeltaTime());
}

}  // namespace verdant
