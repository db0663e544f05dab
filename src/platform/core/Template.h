// src/platform/core/Template.h
// A named object template: a builder function that makes an object hierarchy with its components.
// Instantiate runs the builder for each copy, so copies never share state; the builder wires the
// template's internal references itself (a plant's slot points, a slot's child images) by keeping
// the pointers it gets while it builds. The object is woken (Awake, OnEnable) only after the
// builder has returned, so fields set by the builder are in place when the components wake.
//
// A template can be inspected without putting it into the scene: Prototype() builds one copy once,
// in a world of its own where nothing ever runs, and its components can be read (for instance the
// radius of a seed's planting zone).
//
//   const Template carrotSeed("Carrot Seed", [](GameObject& root) {
//       auto& growth = root.AddComponent<SeedGrowth>();
//       growth.itemId = "Carrot Seed";
//       auto& model = root.AddChild("Model");
//       growth.visual = &model.AddComponent<GrowVisual>();
//   });
//   GameObject* seed = Instantiate(carrotSeed, spot, Quat::identity, gardenRoot);
#pragma once

#include "platform/math/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace verdant {

class GameObject;
class Transform;
class World;

/// A named recipe for an object hierarchy.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    /// A template named name (copies are named name + "(Clone)").
    Template(std::string name, Builder build);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// The template's name.
    const std::string& name() const { return templateName; }
    /// True when the template has a builder.
    bool IsValid() const { return static_cast<bool>(builder); }
    /// One copy of the template that never runs, for reading its configuration; built on first use.
    GameObject& Prototype() const;
    /// Runs the builder on root (used by Instantiate).
    void Build(GameObject& root) const;

private:
    std::string templateName;
    Builder builder;
    mutable std::unique_ptr<World> prototypeWorld;
    mutable GameObject* prototype = nullptr;
};

/// The game's named templates, so that data files (the item catalogue) can name them.
namespace Templates {
/// Makes a template findable by its name; a later one of the same name replaces it. The caller keeps
/// ownership and keeps it alive while it is registered.
void Register(const Template& t);
/// The template of that name, or null.
const Template* Find(std::string_view name);
/// Forgets every registration (tests).
void Clear();
}  // namespace Templates

/// Makes a copy of a template at a world position and rotation, under parent (or as a root).
GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
/// Same, for a template that may be missing: logs an error and returns null when it is.
GameObject* Instantiate(const Template* original, Vec3 position, Quat rotation, Transform* parent = nullptr);
/// Makes a copy of a template under parent keeping the template's own local pose.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);

}  // namespace verdant
