#include "platform/render/Screen.h"

#include <algorithm>

namespace verdant::Screen {

namespace {
// The one display of the game, as the window backend reports it.
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int width() { return S().width; }
int height() { return S().height; }
float dpi() { return S().dpi; }
void SetSize(int w, int h) {
    S().width = std::max(w, 1);
    S().height = std::max(h, 1);
}
void SetDpi(float d) { S().dpi = d >= 1.0f ? d : 96.0f; }

}  // namespace verdant::Screen
