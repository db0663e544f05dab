// src/core/SaveNotice.h
// The notice that progress is not being saved: while the settings store cannot write the profile
// (read-only folder, full disk, a file-size limit) the game plays on, and this label, hidden the
// rest of the time, tells the player so instead of letting them believe their progress is kept.
// The store keeps trying; the notice goes as soon as a save works again.
#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/UI.h"

namespace verdant {

/// Shows its label while saving fails.
class SaveNotice : public Component {
public:
    /// The text shown.
    static constexpr const char* kText = "Progress cannot be saved right now; the game keeps trying";

    Ref<GameObject> notice;  ///< the label's object, shown while saving fails

    /// Builds the hidden notice under hud (a screen canvas), in the top middle, below the guide's hint.
    static SaveNotice& Build(Transform& hud);

    void Update() override;
};

}  // namespace verdant
