// The offline notice and the frame-rate label on the real runtime.
#include "core/FPSDisplay.h"
#include "core/InternetController.h"
#include "core/SceneEvents.h"
#include "platform/core/Engine.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

// The lambda captures online by reference, so changing the local variable is what drops or
// restores the connection at the watcher's next check.
TEST(InternetControllerTest, TheOfflineNoticeFollowsTheConnectionUntilThePlayerClosesIt) {
    Runtime rt(RuntimeOptions{});
    bool online = true;
    GameObject& notice = GameObject::Create("Notice");
    notice.SetActive(false);
    GameObject& go = GameObject::Create("Watcher");
    // The object stays inactive until the panel and the connection query are set, so the component
    // does not run without them.
    go.SetActive(false);
    InternetController& watcher = go.AddComponent<InternetController>();
    watcher.internetPanel = &notice;
    watcher.isOnline = [&online] { return online; };
    go.SetActive(true);

    // Steps are frames: at 60 a second, 5 * 60 of them is five seconds, and each later stretch of
    // that length has to contain a check.
    rt.Step(5 * 60 + 2);
    EXPECT_FALSE(notice.activeSelf()) << "online: no notice";
    online = false;
    rt.Step(5 * 60);
    EXPECT_TRUE(notice.activeSelf()) << "the next check finds the connection gone";
    online = true;
    rt.Step(5 * 60);
    EXPECT_FALSE(notice.activeSelf()) << "back online: the notice goes";
    online = false;
    rt.Step(5 * 60);
    ASSERT_TRUE(notice.activeSelf());
    watcher.CloseNotice();
    // The connection is still gone here, so three more check periods would bring the notice back
    // if closing it did not last.
    rt.Step(3 * 5 * 60);
    EXPECT_FALSE(notice.activeSelf()) << "closed by the player: shut for the run";
}

TEST(FPSDisplayTest, ShowsTheRateOfTheLastFrameRoundedHalfToEven) {
    EXPECT_EQ(FPSDisplay::FpsText(1.0f / 60.0f), "FPS: 60");
    EXPECT_EQ(FPSDisplay::FpsText(0.25f), "FPS: 4");
    EXPECT_EQ(FPSDisplay::FpsText(2.0f), "FPS: 0") << "half a frame a second: the tie goes to the even 0";
    // A frame time of zero has no rate; the label has to show 0 instead of the result of a
    // division by zero.
    EXPECT_EQ(FPSDisplay::FpsText(0.0f), "FPS: 0");
}

TEST(SceneEventsTest, EventOnEnableRaisesEachTimeAndDestroyObjRemoves) {
    Runtime rt(RuntimeOptions{});
    GameObject& go = GameObject::Create("Shown");
    // Inactive while the listener is added, so the two later activations are both heard and the
    // count is exactly 2.
    go.SetActive(false);
    EventOnEnable& e = go.AddComponent<EventOnEnable>();
    int raised = 0;
    e.unityEvent.AddListener([&raised] { ++raised; });
    go.SetActive(true);
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(raised, 2);
    GameObject& panel = GameObject::Create("Panel");
    DestroyObj& d = go.AddComponent<DestroyObj>();
    d.obj = &panel;
    // The Ref can be asked after the object is gone, when the plain reference panel must no longer
    // be used.
    Ref<GameObject> panelRef(panel);
    d.Destroy();
    rt.Step();
    EXPECT_EQ(panelRef.Get(), nullptr);
    d.Destroy();  // gone already: nothing happens
}

}  // namespace
}  // namespace verdant
