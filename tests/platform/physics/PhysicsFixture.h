// A fresh world per test with its physics service, helpers that place colliders, and a component
// that writes the contact and pointer calls it gets into a shared journal.
#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdant::test {

/// Journal lines look like "<object>.<call> <other object>", e.g. "Zone.enter Player".
using Journal = std::vector<std::string>;

/// Records OnTriggerEnter / OnTriggerExit / OnCollisionEnter / OnMouseDown.
class ContactLog : public Component {
public:
    Journal* journal = nullptr;
    Collision lastCollision;
    std::vector<Vec3> positionsAtCalls;  ///< the object's position at each call

    void OnTriggerEnter(Collider& other) override { Note("enter " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { Note("exit " + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        lastCollision = c;
        Note("hit " + c.gameObject().name());
    }
    void OnMouseDown() override { Note("down"); }

    void Note(const std::string& what) {
        positionsAtCalls.push_back(transform().position());
        if (journal) journal->push_back(gameObject().name() + "." + what);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest() : physics(world.GetOrAddService<PhysicsWorld>()) {
        world.MakeCurrent();
        world.clock().fixedDeltaTime = kStep;
    }

    /// Runs n frames of one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kStep);
    }

    /// A root object at p carrying a box collider of the given size.
    BoxCollider& Box(const std::string& name, Vec3 p, Vec3 size = Vec3::one, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        go.transform().SetPosition(p);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    /// A root object at p carrying a sphere collider.
    SphereCollider& Sphere(const std::string& name, Vec3 p, float radius = 0.5f, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        go.transform().SetPosition(p);
        auto& s = go.AddComponent<SphereCollider>();
        s.SetRadius(radius);
        return s;
    }

    /// A contact journal on an object.
    ContactLog& Log(GameObject& go) {
        auto& log = go.AddComponent<ContactLog>();
        log.journal = &journal;
        return log;
    }

    /// How often a line is in the journal.
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : journal) n += l == line;
        return n;
    }

    World world;
    PhysicsWorld& physics;
    Journal journal;
};

}  // namespace verdant::test
