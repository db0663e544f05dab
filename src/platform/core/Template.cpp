/*
 * Turns a builder function into objects: Make opens a build in the target world, runs the builder
 * on a new root, names and places it, then closes the build, which wakes the components. The
 * registry maps names to templates it does not own, and Prototype keeps one copy in a private
 * world that does not run.
 */
#include "platform/core/Template.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <unordered_map>

namespace verdant {

namespace {
// Content registers its templates once at start-up, like a build's asset list.
std::unordered_map<std::string, const Template*>& Registry() {
    // Created on first call, so templates defined as globals elsewhere can register during static
    // initialisation in any order.
    static std::unordered_map<std::string, const Template*> r;
    return r;
}
}  // namespace

namespace Templates {
void Register(const Template& t) { Registry()[t.name()] = &t; }
const Template* Find(std::string_view name) {
    auto it = Registry().find(std::string(name));
    return it == Registry().end() ? nullptr : it->second;
}
void Clear() { Registry().clear(); }
}  // namespace Templates

Template::Template(std::string name, Builder build) : templateName(std::move(name)), builder(std::move(build)) {}

// Defined here because deleting the prototype world through unique_ptr needs the full World type,
// which the header only declares.
Template::~Template() = default;

void Template::Build(GameObject& root) const {
    if (builder) builder(root);
}

GameObject& Template::Prototype() const {
    if (!prototype) {
        prototypeWorld = World::MakePrototypeWorld();
        prototype = &prototypeWorld->CreateObject(templateName);
        Build(*prototype);
    }
    return *prototype;
}

static GameObject* Make(const Template& original, Transform* parent, const Vec3* position, const Quat* rotation) {
    World& w = parent ? parent->gameObject().world() : World::Current();
    w.BeginBuild();
    GameObject& root = w.CreateObject(original.name());
    original.Build(root);
    // Renaming, parenting and placing come before EndBuild, so an Awake sees the final name and
    // pose.
    root.SetName(original.name() + "(Clone)");
    if (parent) root.transform().SetParent(parent, false);
    if (position) root.transform().SetPosition(*position);
    if (rotation) root.transform().SetRotation(*rotation);
    Ref<GameObject> made(root);
    w.EndBuild();
    return made.Get();  // an Awake may have removed it again
}

GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent) {
    return Make(original, parent, &position, &rotation);
}

GameObject* Instantiate(const Template* original, Vec3 position, Quat rotation, Transform* parent) {
    if (!original) {
        Log::Error("[Template] Instantiate was given no template.");
        return nullptr;
    }
    return Make(*original, parent, &position, &rotation);
}

GameObject* Instantiate(const Template& original, Transform* parent) { return Make(original, parent, nullptr, nullptr); }

}  // namespace verdant
