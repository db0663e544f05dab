/*
 * Assembles the gate, bumpers, cannon, dance floor dressing and welcome board from PropKit parts
 * and connects their behaviour components. Build runs one builder per prop or position; each
 * paints its meshes into a MeshBuilder, hangs the objects under the ground transform and gives the
 * components pointers to the siblings they work on. Placement is therefore local to the ground,
 * and moving that transform moves the props with it. The door controller and the fruit templates
 * are function statics: they are made on first use, shared by later calls and kept until the
 * program ends.
 */
#include "content/PlayfulProps.h"

#include "content/BotPopulation.h"
#include "content/ContentArt.h"
#include "content/CropKinds.h"
#include "content/CropMeshes.h"
#include "content/PropKit.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/TextMesh.h"
#include "world/DoorScript.h"
#include "world/LookAtCamera.h"
#include "world/ObstacleKnockback.h"
#include "world/RandomItemShooter.h"

#include <memory>
#include <string>
#include <vector>

namespace verdant::PlayfulProps {

namespace {

constexpr Color kWood{0.62f, 0.42f, 0.24f};
constexpr Color kCap{0.90f, 0.18f, 0.16f};
constexpr Color kStem{0.96f, 0.92f, 0.82f};

/// Fires its shooter every interval seconds: the scene's event for the fruit cannon.
class ShootEvery : public Component {
public:
    Ref<RandomItemShooter> shooter;
    float interval = 14.0f;
    void Start() override {
        // The first shot comes 4 seconds after Start and the next ones follow at interval, so with
        // the default at 4, 18 and 32 seconds. The interval is handed over here once, so set it
        // before Start. The shooter is looked up again at each shot, and a shot is skipped when
        // the reference yields null.
        InvokeRepeating([this] {
            if (RandomItemShooter* s = shooter.Get()) s->ShootRandomItem();
        }, 4.0f, interval);
    }
};

/// Flips its switch every period seconds: the party lights' beat.
class ToggleEvery : public Component {
public:
    Ref<ReplacerObj> replacer;
    float period = 0.5f;
    void Start() override {
        // The period is also the initial delay, so with the default the first flip comes at 0.5
        // seconds and the starting state gets a full beat like the later ones.
        InvokeRepeating([this] {
            if (ReplacerObj* r = replacer.Get()) r->Toggle();
        }, period, period);
    }
};

// Made once and shared by whatever gates are built. Its single state has no clip, so the animator
// plays no motion of its own; it carries the "open" and "close" triggers, and the leaves are
// turned by the DoorSwing that BuildGate adds.
AnimatorControllerPtr DoorController() {
    static const AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<AnimatorController>("Door");
        c->AddParameter("open", AnimatorControllerParameterType::Trigger);
        c->AddParameter("close", AnimatorControllerParameterType::Trigger);
        c->SetDefaultState(c->AddState("Still", nullptr));
        return c;
    }();
    return controller;
}

void BuildGate(const Options& o) {
    MeshPtr leafMesh = [&] {
        MeshBuilder b;
        // One leaf spans half the gap less 5 cm. For the default gap of 3.2 m that is 1.55 m, so
        // two closed leaves leave 10 cm between them in the middle. The mesh starts at x = 0,
        // which puts the hinge line at the object's origin.
        const float w = o.gateWidth * 0.5f - 0.05f;
        PropKit::Box(b, Vec3(w * 0.5f, 0.25f, 0), Vec3(w, 0.08f, 0.06f), kWood);
        PropKit::Box(b, Vec3(w * 0.5f, 0.85f, 0), Vec3(w, 0.08f, 0.06f), kWood);
        for (int i = 0; i < 6; ++i) {
            // The six slats run from 0.1 to w - 0.1, both ends included. With w = 1.55 they stand
            // 0.27 m apart, at 0.1, 0.37 and so on up to 1.45.
            const float x = 0.1f + (w - 0.2f) * static_cast<float>(i) / 5.0f;
            PropKit::Box(b, Vec3(x, 0.55f, 0), Vec3(0.09f, 1.0f, 0.04f), Color(0.95f, 0.93f, 0.88f));
        }
        return PropKit::Finish(b, "GateLeaf", 0.03f, 21);
    }();
    GameObject& gate = PropKit::MakeObject("GardenGateDoor", o.ground, o.gardenGate);
    // The trigger is half a metre wider than the gap on either side and reaches 2.5 m before and
    // behind the fence line. Its centre at 1 m with a height of 2 m puts its bottom on the ground.
    BoxCollider& zone = gate.AddComponent<BoxCollider>();
    zone.SetTrigger(true);
    zone.SetCenter(Vec3(0, 1.0f, 0));
    zone.SetSize(Vec3(o.gateWidth + 1.0f, 2.0f, 5.0f));
    Animator& animator = gate.AddComponent<Animator>();
    animator.SetController(DoorController());
    AudioSource& audio = gate.AddComponent<AudioSource>();
    audio.outputGroup = AudioGroup::Sound;
    DoorScript& door = gate.AddComponent<DoorScript>();
    // DoorScript and DoorSwing are given the same animator, which is the link between them set up
    // here; giving them different ones would break it.
    door.animator = &animator;
    door.audioSource = &audio;
    door.openClip = SoundRecipes::DoorOpen();
    door.closeClip = SoundRecipes::DoorClose();
    // Two leaves hinged at the posts, swinging into the garden.
    GameObject& left = PropKit::MakeObject("LeafLeft", &gate.transform(), Vec3(-o.gateWidth * 0.5f, 0, 0));
    PropKit::DrawnChild(left, "Boards", leafMesh, Vec3::zero);
    // The half turn makes the shared leaf mesh point from the right post back toward the middle.
    // The swing is given the Hinge child instead of this object, so a local rotation set on the
    // hinge starts from zero and leaves the half turn intact.
    GameObject& right = PropKit::MakeObject("LeafRight", &gate.transform(), Vec3(o.gateWidth * 0.5f, 0, 0), 180.0f);
    GameObject& rightHinge = PropKit::MakeObject("Hinge", &right.transform(), Vec3::zero);
    PropKit::DrawnChild(rightHinge, "Boards", leafMesh, Vec3::zero);
    DoorSwing& swing = gate.AddComponent<DoorSwing>();
    swing.animator = &animator;
    swing.leaf = &left.transform();
    swing.mirrorLeaf = &rightHinge.transform();
    swing.openAngle = -100.0f;
}

void BuildBumper(Vec3 at, Transform* ground) {
    MeshPtr mesh = [] {
        MeshBuilder b;
        PropKit::Cylinder(b, Vec3(0, 0.35f, 0), 0.22f, 0.7f, 10, kStem);
        // The stretch flattens the cap to 0.55 * 0.6 = 0.33 m above and below its centre, so it
        // reaches from about 0.47 to 1.13 m. The spots at height 1.02 sit just under that surface
        // and their 9 cm radius makes them show through it.
        PropKit::Ball(b, Vec3(0, 0.8f, 0), 0.6f, kCap, 1, Vec3(1.0f, 0.55f, 1.0f));
        for (int i = 0; i < 5; ++i) {
            const float a = 6.283f * static_cast<float>(i) / 5.0f;
            PropKit::Ball(b, Vec3(0.38f * std::cos(a), 1.02f, 0.38f * std::sin(a)), 0.09f, kStem);
        }
        return PropKit::Finish(b, "Bumper", 0.04f, 33);
    }();
    GameObject& bumper = PropKit::MakeObject("Bumper", ground, at);
    PropKit::Draw(bumper, mesh);
    PropKit::Solid(bumper, Vec3(0, 0.6f, 0), Vec3(1.1f, 1.2f, 1.1f));
    bumper.AddComponent<ObstacleKnockback>();
}

// Templates for at most five fruits, taken from the front of the crop list, or fewer if the list
// is shorter. The static vector owns them, which is what lets the shooters keep plain pointers.
// The art is captured by copy, so the builder function does not depend on the loop's local
// variable. Model scale and collider radius use the same factor 1.6 and must change together.
const std::vector<std::unique_ptr<Template>>& FruitShots() {
    static const std::vector<std::unique_ptr<Template>> shots = [] {
        std::vector<std::unique_ptr<Template>> out;
        for (const CropKind& crop : Crops()) {
            if (out.size() >= 5) break;
            const CropMeshes::FruitArt art = CropMeshes::Fruit(crop);
            out.push_back(std::make_unique<Template>("Shot " + std::string(crop.name), [art](GameObject& root) {
                ContentArt::AddModel(root, "Model", art.mesh, ContentArt::Painted(), Vec3::zero, Quat::identity,
                                     Vec3(1.6f, 1.6f, 1.6f));
                root.AddComponent<SphereCollider>().SetRadius(art.radius * 1.6f);
                root.AddComponent<ObstacleKnockback>();
            }));
        }
        return out;
    }();
    return shots;
}

void BuildCannon(Vec3 at, float yaw, Transform* ground) {
    MeshPtr mesh = [] {
        MeshBuilder b;
        PropKit::Box(b, Vec3(0, 0.25f, 0), Vec3(1.0f, 0.5f, 1.0f), Color(0.40f, 0.30f, 0.22f));
        PropKit::Cylinder(b, Vec3(0, 0.85f, 0.25f), 0.24f, 1.1f, 12, Color(0.25f, 0.30f, 0.38f), Euler(-45.0f, 0, 0));
        return PropKit::Finish(b, "FruitCannon", 0.04f, 41);
    }();
    GameObject& cannon = PropKit::MakeObject("FruitCannon", ground, at, yaw);
    PropKit::Draw(cannon, mesh);
    PropKit::Solid(cannon, Vec3(0, 0.5f, 0), Vec3(1.1f, 1.0f, 1.1f));
    // The muzzle is a child of the cannon, so the cannon's yaw turns it as well; only its pitch is
    // set here.
    GameObject& muzzle = PropKit::MakeObject("ShootPoint", &cannon.transform(), Vec3(0, 1.4f, 0.8f));
    muzzle.transform().SetLocalEulerAngles(Vec3(-45.0f, 0, 0));
    RandomItemShooter& shooter = cannon.AddComponent<RandomItemShooter>();
    shooter.shootPoint = &muzzle.transform();
    for (const auto& t : FruitShots()) shooter.itemsToShoot.push_back(t.get());
    cannon.AddComponent<ShootEvery>().shooter = &shooter;
}

void BuildDanceFloorDressing(Vec3 floor, Transform* ground) {
    // A label over the floor that turns to the camera while the player is near.
    GameObject& holder = PropKit::MakeObject("DanceFloorLabel", ground, floor);
    TextMesh& text = PropKit::Label(holder, "Label", "Dance Floor", Vec3(0, 4.6f, 0), 0.55f, Color(1.0f, 0.95f, 0.6f));
    LookAtCamera& look = holder.AddComponent<LookAtCamera>();
    // Only the text is given as the object to turn. The star and the lights hang on the same
    // holder and would turn along if the holder itself were given.
    look.rotateObj = &text.transform();
    look.visibilityRadius = 30.0f;
    // A star spinning over it, sweeping through the colours.
    MeshPtr star = [] {
        MeshBuilder b;
        PropKit::Ball(b, Vec3::zero, 0.45f, Color(1, 1, 1), 1);
        // Three crossed spindles make the points of the star.
        PropKit::Ball(b, Vec3::zero, 0.2f, Color(1, 1, 1), 1, Vec3(5.0f, 1.0f, 1.0f));
        PropKit::Ball(b, Vec3::zero, 0.2f, Color(1, 1, 1), 1, Vec3(1.0f, 5.0f, 1.0f));
        PropKit::Ball(b, Vec3::zero, 0.2f, Color(1, 1, 1), 1, Vec3(1.0f, 1.0f, 5.0f));
        return PropKit::Finish(b, "PartyStar", 0.0f);
    }();
    GameObject& spinner = PropKit::MakeObject("PartyStar", &holder.transform(), Vec3(0, 3.6f, 0));
    MeshRenderer& renderer = PropKit::Draw(spinner, star, ContentArt::Glow(Color(1, 1, 1), 0.35f));
    Rotate& rotate = spinner.AddComponent<Rotate>();
    rotate.vector = Vec3(0.2f, 1.0f, 0.0f);
    rotate.rotationSpeed = 60.0f;
    RainbowColorLerp& hue = spinner.AddComponent<RainbowColorLerp>();
    hue.targetRenderer = &renderer;
    hue.speed = 0.25f;
    // Party lights on the rim, two sets taking turns on the beat.
    MeshPtr bulb = [] {
        MeshBuilder b;
        PropKit::Ball(b, Vec3::zero, 0.12f, Color(1, 1, 1));
        return PropKit::Finish(b, "PartyBulb", 0.0f);
    }();
    GameObject& setA = PropKit::MakeObject("LightsA", &holder.transform(), Vec3::zero);
    GameObject& setB = PropKit::MakeObject("LightsB", &holder.transform(), Vec3::zero);
    for (int i = 0; i < 12; ++i) {
        const float a = 6.283f * static_cast<float>(i) / 12.0f;
        // Even bulbs go to set A and odd ones to set B, while the colour changes every two bulbs.
        // Bulbs 0 to 3 are thus pink A, pink B, blue A and blue B, so both sets hold both colours
        // and light the whole rim.
        GameObject& set = i % 2 == 0 ? setA : setB;
        const Color c = i % 4 < 2 ? Color(1.0f, 0.35f, 0.6f) : Color(0.4f, 0.8f, 1.0f);
        PropKit::DrawnChild(set, "Bulb", bulb, Vec3(3.15f * std::cos(a), 0.12f, 3.15f * std::sin(a)), Quat::identity,
                            ContentArt::Glow(c, 0.9f));
    }
    // Set B starts dark so that the two sets are in opposite states before the first flip. The
    // switch and its timer sit on the holder, because on one of the sets they would be deactivated
    // along with it.
    setB.SetActive(false);
    ReplacerObj& swap = holder.AddComponent<ReplacerObj>();
    swap.obj1 = &setA;
    swap.obj2 = &setB;
    holder.AddComponent<ToggleEvery>().replacer = &swap;
}

void BuildWelcomeBoard(Vec3 at, Transform* ground) {
    GameObject& board = PropKit::MakeObject("WelcomeBoard", ground, at, 180.0f);
    MeshPtr mesh = [] {
        MeshBuilder b;
        PropKit::Box(b, Vec3(0, 0.6f, 0), Vec3(0.1f, 1.2f, 0.1f), kWood);
        PropKit::RoundBox(b, Vec3(0, 1.35f, 0), Vec3(1.6f, 0.7f, 0.08f), 0.04f, Color(0.96f, 0.90f, 0.72f));
        return PropKit::Finish(b, "WelcomeBoard", 0.02f, 5);
    }();
    PropKit::Draw(board, mesh);
    // Lettering on both faces of the board, each read from its own side.
    TextMesh& front = PropKit::Label(board, "Text", "Welcome!", Vec3(0, 1.35f, 0.045f), 0.3f, Color(0.35f, 0.22f, 0.12f));
    front.faceCamera = false;
    front.transform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
    TextMesh& back = PropKit::Label(board, "TextBack", "Welcome!", Vec3(0, 1.35f, -0.045f), 0.3f,
                                    Color(0.35f, 0.22f, 0.12f));
    back.faceCamera = false;
    board.AddComponent<LookAtPlayerY>().returnDistance = 8.0f;
}

}  // namespace

void Build(const Options& options) {
    BuildGate(options);
    BuildBumper(Vec3(-8.5f, 0.0f, 1.0f), options.ground);
    BuildBumper(Vec3(8.5f, 0.0f, 1.0f), options.ground);
    BuildCannon(Vec3(10.0f, 0.0f, -2.2f), 40.0f, options.ground);
    // One label, star and ring of lights per floor position listed in BotPopulation, so the
    // dressing follows the floors when that list changes.
    for (Vec3 floor : BotPopulation::kDanceFloors) BuildDanceFloorDressing(floor, options.ground);
    BuildWelcomeBoard(Vec3(-3.5f, 0.0f, 5.0f), options.ground);
}

}  // namespace verdant::PlayfulProps
