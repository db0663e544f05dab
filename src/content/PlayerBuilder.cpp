/*
 * Assembles the player and its camera as ready-wired game objects. The builder makes the clips and
 * controller once, and BuildPlayer hands that controller to the character model it creates. Each
 * build adds components and sets their fields between BeginBuild and EndBuild. The player's
 * movement component is connected last to the animator, held-item display and sounds made before
 * it, and layers are assigned once the child objects exist.
 */
#include "content/PlayerBuilder.h"

#include "content/PlayerAnimations.h"
#include "customisation/PlayerCustomManager.h"
#include "items/HeldItemDisplay.h"
#include "items/HoldPoint.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/audio/SoundSynth.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"

#include <cmath>

namespace verdant {

namespace {

constexpr float kStepInterval = 0.35f;  // two steps per cycle of the 0.7 s run clip

// Unpacks a clip into samples and rate, the form Overlay mixes; ToClip makes the result a clip
// again.
SoundBuffer BufferOf(const AudioClipPtr& clip) {
    SoundBuffer b;
    b.samples = clip->data();
    b.sampleRate = clip->frequency();
    return b;
}

// Two footsteps a run cycle, as a loop the walk sound plays while the player moves on the ground.
AudioClipPtr WalkLoop() {
    // The buffer is 0.7 s long with steps at 0 and 0.35 s, so the gap across the loop point equals
    // the gap inside it. Changing the interval moves both together, but the run clip's length must
    // still match.
    SoundBuffer loop = Silence(2.0f * kStepInterval);
    Overlay(loop, BufferOf(SoundRecipes::Footstep(1)), 0.0f);
    Overlay(loop, BufferOf(SoundRecipes::Footstep(2)), kStepInterval);
    return ToClip("Player Steps", loop);
}

// Each sound gets its own child object, so the looping steps and the jump have separate sources.
// Play on awake is off, which leaves starting them to the movement code.
AudioSource& MakeSound(GameObject& parent, const char* name, AudioClipPtr clip, bool loop) {
    GameObject& go = parent.AddChild(name);
    AudioSource& source = go.AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.loop = loop;
    source.SetClip(std::move(clip));
    return source;
}

// Goes down the whole hierarchy, but reaches only children that exist at the time of the call.
void SetLayerBelow(GameObject& go, int layer) {
    go.SetLayer(layer);
    for (Transform* child : go.transform().Children()) SetLayerBelow(child->gameObject(), layer);
}

}  // namespace

void PlayerBuilder::DefineLayers() {
    // A refused definition is fine if the layer already carries the right name; just a different
    // name leads to the warning, and the build can still go on.
    if (!Layers::Define(PlayerLayers::kGround, PlayerLayers::kGroundName) &&
        Layers::LayerToName(PlayerLayers::kGround) != PlayerLayers::kGroundName) {
        Log::Warning("[PlayerBuilder] Layer 8 could not be named \"Ground\".");
    }
    if (!Layers::Define(PlayerLayers::kPlayer, PlayerLayers::kPlayerName) &&
        Layers::LayerToName(PlayerLayers::kPlayer) != PlayerLayers::kPlayerName) {
        Log::Warning("[PlayerBuilder] Layer 9 could not be named \"Player\".");
    }
}

// Returns mass times launch speed, an impulse. With mass 1, height 1, gravity 9.81 and a step of
// 0.02, gdt is 0.196 and the result about 4.53; the plain formula would give 4.43. A negative
// height counts as 0, which still yields mass * gdt.
float PlayerBuilder::JumpForceFor(float height, float mass) {
    // Stepped physics loses about half a step's climb against the exact v^2 / 2g, so the launch
    // speed solves v^2 / 2g - v dt / 2 = height for the physics step dt.
    const float g = Vec3(Physics::gravity()).Magnitude();
    const float gdt = g * Time::fixedDeltaTime();
    const float h = std::max(height, 0.0f);
    return mass * 0.5f * (gdt + std::sqrt(gdt * gdt + 8.0f * g * h));
}

// The controller is made from clips, and members are initialised in the order the class declares
// them, so clips must stay declared ahead of controller.
PlayerBuilder::PlayerBuilder()
    : clips(CharacterAnimations::MakeClips()), controller(PlayerAnimations::MakeController(clips)) {}

GameObject& PlayerBuilder::BuildPlayer(Vec3 position, const PlayerOptions& options) {
    // A parent decides the world, so the player is never created in a different one from its
    // parent.
    World& world = options.parent ? options.parent->gameObject().world() : World::Current();
    world.BeginBuild();
    GameObject& root = world.CreateObject(options.name, options.parent);
    root.SetTag("Player");
    root.transform().SetPosition(position);

    auto& capsule = root.AddComponent<CapsuleCollider>();
    capsule.SetHeight(options.height);
    capsule.SetRadius(options.radius);
    capsule.SetCenter(Vec3(0.0f, options.height * 0.5f, 0.0f));  // origin at the feet

    auto& body = root.AddComponent<Rigidbody>();
    body.SetMass(options.mass);
    body.SetFreezeRotation(true);   // physics never tips the player over; the controller turns it
    body.SetSleepThreshold(0.0f);   // a sleeping body would miss its moves
    body.SetInterpolation(RigidbodyInterpolation::Interpolate);  // walks smoothly at any frame rate

    GameObject& model = rig.Build("Model", options.outfit, controller, &root.transform());
    // The hold point is looked up in the finished model, so this has to follow rig.Build. Without
    // a right hand the player is still built, with a warning.
    if (Transform* hand = CharacterRig::FindHoldPoint(model, Hand::Right)) {
        hand->gameObject().AddComponent<HoldPoint>().t = hand;
    } else {
        Log::Warning("[PlayerBuilder] The character has no right-hand hold point; held items will not show.");
    }

    auto& held = root.AddComponent<HeldItemDisplay>();
    AudioSource& walk = MakeSound(root, "Steps", WalkLoop(), true);
    AudioSource& jump = MakeSound(root, "Jump", SoundRecipes::Jump(), false);

    auto& movement = root.AddComponent<PlayerController>();
    movement.runSpeed = options.runSpeed;
    movement.jumpForce = JumpForceFor(options.jumpHeight, options.mass);
    movement.turnSpeed = options.turnSpeed;
    // Removes the player's own layer from the ground mask, so that the player's capsule can't
    // count as ground. A mask of layers 8 and 9 (0x300) with the player on 9 becomes 0x100.
    movement.groundLayer = LayerMask(options.groundLayer.value & ~LayerMask::Of(options.playerLayer).value);
    movement.groundShere = options.groundSphere;
    movement.animator = model.GetComponent<Animator>();
    movement.heldItemDisplay = &held;
    movement.walkAudioSourse = &walk;
    movement.jumpAudioSourse = &jump;

    root.AddComponent<PlayerCustomManager>().playerModel = &model;
    // Must come after the model and both sound objects are attached; anything added later keeps
    // its own layer.
    SetLayerBelow(root, options.playerLayer);

    Ref<GameObject> made(root);
    world.EndBuild();
    return *made;
}

Camera& PlayerBuilder::BuildCamera(const CameraOptions& options) {
    World& world = World::Current();
    world.BeginBuild();
    GameObject& go = world.CreateObject(options.name);
    go.SetTag("MainCamera");
    Camera& camera = go.AddComponent<Camera>();
    camera.nearClipPlane = 0.1f;  // the camera may come within 0.8 m of the look point
    go.AddComponent<AudioListener>();

    auto& orbit = go.AddComponent<CameraController>();
    orbit.offset = options.offset;
    // The offset points from the target to the camera, so its negative is the viewing direction:
    // an offset of (0, 2, -4) looks along (0, -2, 4). A zero offset would give no direction.
    orbit.startRotationOffset = LookRotation(-options.offset);
    orbit.rotationY = options.startPitch;
    orbit.cameraYOffset = options.cameraYOffset;
    orbit.cameraYOffsetFirst = options.cameraYOffsetFirst;
    orbit.collisionLayers = options.collisionLayers;
    orbit.ignoreCollisionLayers = options.ignoreCollisionLayers;
    orbit.triggerCollisionLayers = options.triggerCollisionLayers;
    orbit.touchAreaImage = options.touchArea;

    Ref<Camera> made(camera);
    world.EndBuild();
    return *made;
}

}  // namespace verdant
