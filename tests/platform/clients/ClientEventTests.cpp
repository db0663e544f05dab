/*
 * Covers a list of callbacks that are called in the order they were added and may be removed by
 * id, all at once, or together with the component that owns them. The tests write each call to a
 * list or a counter and compare that after every change. The middle test changes the list from
 * inside a running call, where a plain loop over the stored listeners would break.
 */
#include "platform/clients/ClientEvent.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdant {
namespace {

TEST(ClientEventTest, ListenersRunInOrderAndCanBeRemoved) {
    ClientEvent<int> event;
    std::vector<std::string> calls;
    ListenerId a = event.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_EQ(event.AddListener(ClientEvent<int>::Listener{}), 0u);  // empty functions are not added
    event.Invoke(1);
    event.RemoveListener(a);
    // An id that belongs to no listener is ignored, and "b" stays in place.
    event.RemoveListener(999);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(event.listenerCount(), 1);
    event.RemoveAllListeners();
    EXPECT_EQ(event.listenerCount(), 0);
}

TEST(ClientEventTest, ChangesDuringACallAreSafe) {
    ClientEvent<> event;
    std::vector<std::string> calls;
    // Captured by reference, because the id is known only after the second AddListener, while the
    // first listener needs it during Invoke.
    ListenerId later = 0;
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveListener(later);  // removed before its turn: not called, also this time
        for (int i = 0; i < 16; ++i) event.AddListener([&] { calls.push_back("added"); });  // moves the list
    });
    later = event.AddListener([&] { calls.push_back("later"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // 1 is the id of the first listener. Without it the next Invoke calls just the 16 listeners
    // added during the first one; had it stayed, "first" would be in the list too.
    event.RemoveListener(1);
    event.Invoke();
    EXPECT_EQ(calls.size(), 16u);
}

TEST(ClientEventTest, ListenersOfARemovedOwnerAreDropped) {
    World world;
    world.MakeCurrent();
    struct Button : Component {};
    ClientEvent<> event;
    int calls = 0;
    auto& button = GameObject::Create("Reward Button").AddComponent<Button>();
    // Passing the component as owner ties the listener to it, so no id has to be kept for removal.
    event.AddListener(button, [&] { ++calls; });
    event.Invoke();
    Destroy(button.gameObject());
    event.Invoke();  // the component is gone: its listener must not run
    world.RunFrame(0.1);  // and once its memory is released neither
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.listenerCount(), 0);
}

}  // namespace
}  // namespace verdant
