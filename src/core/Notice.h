// src/core/Notice.h
// The short message strip of the game screen: what the player is told when an action is refused
// ("Not enough coins", "No stock") or something happened away from them. One message shows at a
// time; a new one replaces the shown one and starts its time over. Any part of the game calls
// Notice::Show; without a notice strip in the scene (fixtures, headless tools) the text goes to the
// debug log only, so callers never need to check.
#pragma once

#include "platform/core/Engine.h"

#include <string>
#include <string_view>

namespace verdant {

class Text;

/// Shows one short message on the game screen for a few seconds, then fades it out.
class Notice : public Component {
public:
    /// The notice strip of the current scene.
    static inline Ref<Notice> Instance;

    Ref<Text> label;              ///< the message text; its object is shown while a message is up
    Ref<GameObject> panel;        ///< the strip behind the text (the label's object when empty)
    float showSeconds = 2.2f;     ///< time a message stays fully visible, seconds of game time
    float fadeSeconds = 0.4f;     ///< time it then takes to fade out

    /// Shows text on the current scene's strip (logged as well; only logged without a strip).
    static void Show(std::string_view text);

    /// The message shown now, empty when none is up.
    std::string_view Current() const { return shown ? std::string_view(current) : std::string_view(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    /// Puts text up now, replacing any message shown.
    void Display(std::string_view text);

private:
    GameObject* Strip() const;
    void SetAlpha(float alpha);

    std::string current;
    bool shown = false;
    float elapsed = 0.0f;
};

}  // namespace verdant
