// A fresh world per test, current while the test runs, with frames of a chosen step.
#pragma once

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdant::test {

class WorldTest : public ::testing::Test {
protected:
    WorldTest() { world.MakeCurrent(); }

    /// Runs n frames of dt seconds each.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }

    World world;
};

/// A journal shared by the recording components of a test.
using Journal = std::vector<std::string>;

/// Writes every life-cycle call it gets into a journal as "<label>.<call>".
class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string label;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("Quit"); }

    void Note(const std::string& call) {
        if (journal) journal->push_back(label + "." + call);
    }
};

/// Makes a root object carrying a Recorder; fields are set before it wakes by building it.
inline Recorder& MakeRecorder(World& w, Journal& journal, const std::string& label, Transform* parent = nullptr) {
    w.BeginBuild();
    GameObject& go = w.CreateObject(label, parent);
    auto& r = go.AddComponent<Recorder>();
    r.journal = &journal;
    r.label = label;
    w.EndBuild();
    return r;
}

}  // namespace verdant::test
