// src/tutorial/TutorialManager.h
// Leads a new player through the first actions of the game, one step at a time. A step ends by
// itself after its time, or when the game reports it done: planting, harvesting, selling and the
// seed shop report their first success with fixed step numbers (see core/TutorialHooks.h), and a
// report ends whatever step is current and goes on with the step after the reported one. While the
// tutorial runs, the gameplay buttons no step needs are hidden and a skip button is shown.
//
// Runs once per device: "first_open_tutor" becomes 1 when the tutorial finishes or is skipped, and
// a later start finishes it at once. A game quit in the middle comes back at the stored step
// ("currentTutor"). A profile whose first-success flags were set before there was a tutorial counts
// those steps as done, so it never waits for a report that will not come again.
#pragma once

#include "platform/core/Engine.h"
#include "tutorial/TutorItem.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verdant {

class LineDrawer;

/// The tutorial's steps and their flow.
class TutorialManager : public Component {
public:
    /// The tutorial of the current scene.
    static inline Ref<TutorialManager> Instance;

    /// Settings-store int: 1 once the tutorial finished or was skipped.
    static constexpr std::string_view kFirstOpenKey = "first_open_tutor";
    /// Settings-store int: the step to start from.
    static constexpr std::string_view kCurrentKey = "currentTutor";

    int currentTutor = 0;                      ///< the step that runs now (or runs next)
    Ref<LineDrawer> lineDrawer;                ///< the guide line
    std::vector<TutorItem> items;              ///< the steps in order; step numbers index it
    std::vector<Ref<GameObject>> itemsObjs;    ///< one more object per step, shown with it
    std::vector<Ref<GameObject>> uiButtons;    ///< gameplay controls hidden while the tutorial runs
    Ref<GameObject> skipButton;                ///< shown while the tutorial runs
    /// Step numbers with the settings-store flag that says the game already reported them.
    std::vector<std::pair<int, std::string>> reportFlags;

    /// Reports step value as done: ends the current step and goes on after value. Ignored when
    /// value is not a step, repeats the last report, or the tutorial is over.
    void Done(int value);
    /// Ends the tutorial for good (the skip button calls it).
    void Finish();
    /// True while the tutorial runs.
    bool running() const { return isRunning; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartTutorial(int index);
    Routine TutorialIsDO(int value);
    Routine TutorialIsTIME(int value);
    void UpdateState(int value);
    void HideHints();
    void ShowButtons(int step);
    bool IsStep(int value) const { return value >= 0 && value < static_cast<int>(items.size()); }

    RoutineHandle stepRoutine;
    int stepGeneration = 0;  // grows with every step started or ended
    int lastIndex = -1;  // the step last reported done; none yet, so step 0 can end too
    bool isRunning = false;
};

}  // namespace verdant
