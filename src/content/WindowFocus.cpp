#include "content/WindowFocus.h"

#include "content/GameScreen.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>

namespace verdant::WindowFocus {

namespace {

/// A window's own way out, tried in this order: "Cancel" never confirms what the window asks.
constexpr const char* kCloseNames[] = {"Cancel", "Close", "CloseButton"};

CanvasGroup& GroupOn(GameObject& go) {
    CanvasGroup* group = go.GetComponent<CanvasGroup>();
    return group ? *group : go.AddComponent<CanvasGroup>();
}

void SetShown(CanvasGroup& group, bool shown) {
    group.alpha = shown ? 1.0f : 0.0f;
    group.interactable = shown;
    group.blocksRaycasts = shown;
}

/// Moves the guide aside for open windows and answers Escape.
class FocusKeeper : public Component {
public:
    Ref<GameScreenControls> controls;
    Ref<TutorialManager> guide;
    std::vector<Ref<GameObject>> fullViews;
    std::vector<Ref<GameObject>> overlays;
    std::vector<Ref<GameObject>> sidePanels;
    std::vector<Ref<GameObject>> questions;
    Ref<Button> settingsButton;
    Ref<RectTransform> notice;
    float noticeTop = 0.0f;    // the strip's place while no window is open
    float noticeAlpha = 1.0f;  // and its colour's alpha there

    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) OnEscape();
    }

    void LateUpdate() override {
        const bool window = controls && controls->AnyWindowOpen();
        const bool full = OpenFullView() != nullptr;
        if (window != docked) Dock(window);
        FitHints();
        CloseStaleQuestions();
        if (full != hidden) {
            hidden = full;
            for (const Ref<GameObject>& o : overlays) {
                if (GameObject* go = o.Get()) SetShown(GroupOn(*go), !full);
            }
        }
        // Docked, the hint shares the top bar with the message strip: a message that is up is read
        // alone, the hint comes back when it goes.
        const RectTransform* strip = notice.Get();
        const bool messageUp = docked && strip && strip->gameObject().activeInHierarchy();
        const bool guideShown = !full && !messageUp;
        if (guideShown != guideWasShown) {
            guideWasShown = guideShown;
            if (TutorialManager* g = guide.Get()) SetShown(GroupOn(g->gameObject()), guideShown);
        }
    }

private:
    GameObject* OpenFullView() const {
        for (const Ref<GameObject>& v : fullViews) {
            if (GameObject* go = v.Get(); go && go->activeInHierarchy()) return go;
        }
        return nullptr;
    }

    static bool IsOpen(const Ref<GameObject>& panel) {
        const GameObject* go = panel.Get();
        return go && go->activeInHierarchy();
    }

    static Button* CloseButtonOf(GameObject& panel) {
        for (const char* name : kCloseNames) {
            Transform* t = panel.transform().Find(name);
            Button* button = t ? t->gameObject().GetComponent<Button>() : nullptr;
            if (button && button->gameObject().activeInHierarchy()) return button;
        }
        return nullptr;
    }

    // A window other than a question opened this frame: the questions still open are about a tap
    // the player has moved on from.
    void CloseStaleQuestions() {
        GameScreenControls* c = controls.Get();
        if (!c) return;
        std::vector<const GameObject*> open;
        bool newlyOpened = false;
        for (const GameScreenControls::Window& w : c->windows) {
            if (!IsOpen(w.panel)) continue;
            open.push_back(w.panel.Get());
            const bool question = std::any_of(questions.begin(), questions.end(),
                                              [&](const Ref<GameObject>& q) { return q.Get() == w.panel.Get(); });
            const bool wasOpen = std::find(openLastFrame.begin(), openLastFrame.end(), w.panel.Get()) != openLastFrame.end();
            if (!question && !wasOpen) newlyOpened = true;
        }
        openLastFrame = open;
        if (!newlyOpened) return;
        for (const Ref<GameObject>& q : questions) {
            if (!IsOpen(q)) continue;
            if (Button* close = CloseButtonOf(*q.Get())) close->Click();
        }
    }

    // Docked, a hint keeps clear of the coin balance, narrower on a narrow screen, its text shrinking
    // to fit; in its own place it has its full width and size.
    void FitHints() {
        TutorialManager* g = guide.Get();
        const Canvas* canvas = g ? g->gameObject().GetComponent<Canvas>() : nullptr;
        if (!canvas) return;
        const float width =
            docked ? std::clamp(canvas->RootPlacement().size.x - 2 * kDockedSideRoom, 0.0f, kHintWidth) : kHintWidth;
        for (const TutorItem& item : g->items) {
            GameObject* hint = item.tutorObj.Get();
            RectTransform* rect = hint ? hint->GetComponent<RectTransform>() : nullptr;
            if (!rect || rect->sizeDelta.x == width) continue;
            rect->sizeDelta.x = width;
            if (Text* text = hint->GetComponentInChildren<Text>(true)) {
                text->bestFit = width < kHintWidth;
                text->maxFontSize = text->fontSize;
                text->minFontSize = 16.0f;
            }
        }
    }

    void Dock(bool dock) {
        docked = dock;
        if (RectTransform* strip = notice.Get()) {
            strip->anchoredPosition.y = dock ? kNoticeDockedTop : noticeTop;
            // Opaque over the top bar, whose captions would show through it.
            if (Image* image = strip->gameObject().GetComponent<Image>()) {
                if (dock) noticeAlpha = image->color.a;
                image->color.a = dock ? 1.0f : noticeAlpha;
            }
        }
        TutorialManager* g = guide.Get();
        if (!g) return;
        if (Canvas* canvas = g->gameObject().GetComponent<Canvas>()) {
            if (!dock) canvas->sortOrder = undockedOrder;
            else {
                undockedOrder = canvas->sortOrder;
                canvas->sortOrder = kGuideOverWindowsOrder;
            }
        }
        for (const TutorItem& item : g->items) {
            GameObject* hint = item.tutorObj.Get();
            if (!hint) continue;
            if (RectTransform* rect = hint->GetComponent<RectTransform>()) rect->anchoredPosition.y = dock ? kHintDockedTop : kHintTop;
            // Docked over the top bar, the hint takes the pointer, so the buttons it covers are not
            // pressed through it unseen; it is opaque there, the top bar's captions would show through.
            if (Image* image = hint->GetComponent<Image>()) {
                image->raycastTarget = dock;
                if (dock) undockedAlpha = image->color.a;
                image->color.a = dock ? 1.0f : undockedAlpha;
            }
        }
        if (GameObject* skip = g->skipButton.Get()) SetShown(GroupOn(*skip), !dock);
    }

    /// The open window drawn on top, with its close button; the full-screen views count too.
    Button* TopCloseButton() const {
        Button* best = nullptr;
        int bestOrder = -1;
        auto consider = [&](GameObject* panel) {
            if (!panel || !panel->activeInHierarchy()) return;
            const Canvas* canvas = panel->GetComponentInParent<Canvas>();
            const int order = canvas ? canvas->sortOrder : 0;
            if (order <= bestOrder) return;
            if (Button* button = CloseButtonOf(*panel)) {
                best = button;
                bestOrder = order;
            }
        };
        if (GameScreenControls* c = controls.Get()) {
            for (const GameScreenControls::Window& w : c->windows) consider(w.panel.Get());
        }
        for (const Ref<GameObject>& v : fullViews) consider(v.Get());
        for (const Ref<GameObject>& p : sidePanels) consider(p.Get());
        return best;
    }

    void OnEscape() {
        if (Button* close = TopCloseButton()) {
            close->Click();
        } else if (Button* open = settingsButton.Get(); open && !OpenFullView()) {
            open->Click();
        }
    }

    std::vector<const GameObject*> openLastFrame;
    bool docked = false;
    bool hidden = false;
    bool guideWasShown = true;
    int undockedOrder = 15;
    float undockedAlpha = 1.0f;
};

}  // namespace

void Build(const Options& options) {
    GameObject& go = GameObject::Create("WindowFocus");
    FocusKeeper& keeper = go.AddComponent<FocusKeeper>();
    keeper.controls = options.controls;
    keeper.guide = options.guide;
    for (GameObject* v : options.fullViews) {
        if (v) keeper.fullViews.push_back(Ref<GameObject>(*v));
    }
    for (GameObject* o : options.overlays) {
        if (o) keeper.overlays.push_back(Ref<GameObject>(*o));
    }
    for (GameObject* p : options.sidePanels) {
        if (p) keeper.sidePanels.push_back(Ref<GameObject>(*p));
    }
    for (GameObject* q : options.questions) {
        if (q) keeper.questions.push_back(Ref<GameObject>(*q));
    }
    if (options.notice) {
        keeper.notice = options.notice->GetComponent<RectTransform>();
        if (RectTransform* strip = keeper.notice.Get()) keeper.noticeTop = strip->anchoredPosition.y;
    }
    if (options.settingsButton) keeper.settingsButton = options.settingsButton->GetComponent<Button>();
}

}  // namespace verdant::WindowFocus
