// src/tutorial/TutorItem.h
// One step of the tutorial as the scene describes it: what it shows, what it runs when it begins,
// whether it ends by itself after a while or waits for the game to report it, and where the guide
// line points meanwhile.
#pragma once

#include "platform/core/Engine.h"

#include <functional>
#include <string>
#include <vector>

namespace verdant {

/// A tutorial step.
struct TutorItem {
    std::string nameTutor;                 ///< the step's name for the scene's author; never shown
    bool isDO = false;                     ///< the step has been reported done
    Ref<GameObject> tutorObj;              ///< the step's hint, shown only while the step is current
    std::function<void()> _event;          ///< what the step runs when it becomes current
    bool isTime = false;                   ///< ends by itself after time seconds (else waits for isDO)
    float time = 0.0f;                     ///< seconds of game time a timed step lasts
    bool isArrow = true;                   ///< the guide line shows during the step
    Ref<Transform> pos;                    ///< the guide line's target during the step
    std::vector<Ref<GameObject>> buttons;  ///< gameplay buttons the step needs, shown while it is current
};

}  // namespace verdant
