#include "content/BotPopulation.h"

#include "bots/BotBehavior.h"
#include "bots/BotGardenManager.h"
#include "bots/BotManager.h"
#include "bots/BotNameGenerator.h"
#include "bots/NameTag.h"
#include "content/ContentArt.h"
#include "content/CropKinds.h"
#include "content/CropMeshes.h"
#include "content/GameLayers.h"
#include "content/PropKit.h"
#include "content/WorldProps.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/procedural/CharacterRig.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "world/LookAtCamera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace verdant::BotPopulation {

namespace {

constexpr float kGardenSide = 6.0f;
// Half a bot's width at the shoulders, with a hand's breadth to spare: how far bots keep apart.
constexpr float kBotRadius = 0.4f;

/// Centres of the bot gardens: two rows west of the player's garden, two rows east of it.
constexpr std::array<Vec3, 8> kGardens = {
    Vec3(-22.0f, 0.0f, 20.0f), Vec3(22.0f, 0.0f, 19.0f), Vec3(-34.0f, 0.0f, 20.0f), Vec3(34.0f, 0.0f, 19.0f),
    Vec3(-22.0f, 0.0f, 30.0f), Vec3(22.0f, 0.0f, 29.0f), Vec3(-34.0f, 0.0f, 30.0f), Vec3(34.0f, 0.0f, 29.0f),
};

/// Eight looks, told apart at a glance by shirt, trousers, hair and headwear.
const std::array<Outfit, 8>& Looks() {
    static const std::array<Outfit, 8> looks = [] {
        std::array<Outfit, 8> o{};
        auto set = [&](int i, Color skin, Color shirt, Color trousers, Color shoes, Color hair, Headwear head) {
            o[static_cast<size_t>(i)] = Outfit{skin, shirt, trousers, shoes, hair, head};
        };
        set(0, Color(0.96f, 0.78f, 0.62f), Color(0.92f, 0.26f, 0.24f), Color(0.20f, 0.22f, 0.30f),
            Color(0.95f, 0.95f, 0.95f), Color(0.95f, 0.95f, 0.95f), Headwear::Cap);
        set(1, Color(0.55f, 0.36f, 0.24f), Color(0.98f, 0.80f, 0.20f), Color(0.25f, 0.45f, 0.75f),
            Color(0.20f, 0.20f, 0.20f), Color(0.10f, 0.08f, 0.07f), Headwear::Hair);
        set(2, Color(0.88f, 0.68f, 0.52f), Color(0.36f, 0.78f, 0.42f), Color(0.45f, 0.32f, 0.20f),
            Color(0.35f, 0.22f, 0.14f), Color(0.90f, 0.62f, 0.20f), Headwear::Hair);
        set(3, Color(0.72f, 0.52f, 0.38f), Color(0.62f, 0.36f, 0.85f), Color(0.15f, 0.15f, 0.18f),
            Color(0.85f, 0.20f, 0.25f), Color(0.20f, 0.60f, 0.95f), Headwear::Cap);
        set(4, Color(0.98f, 0.84f, 0.72f), Color(0.98f, 0.55f, 0.75f), Color(0.95f, 0.92f, 0.85f),
            Color(0.55f, 0.30f, 0.45f), Color(0.55f, 0.25f, 0.12f), Headwear::Hair);
        set(5, Color(0.42f, 0.28f, 0.20f), Color(0.95f, 0.95f, 0.95f), Color(0.55f, 0.10f, 0.12f),
            Color(0.15f, 0.15f, 0.15f), Color(0.10f, 0.10f, 0.10f), Headwear::None);
        set(6, Color(0.90f, 0.72f, 0.58f), Color(0.20f, 0.75f, 0.80f), Color(0.30f, 0.30f, 0.32f),
            Color(0.95f, 0.60f, 0.15f), Color(0.95f, 0.85f, 0.45f), Headwear::Hair);
        set(7, Color(0.80f, 0.60f, 0.45f), Color(0.98f, 0.52f, 0.16f), Color(0.18f, 0.35f, 0.20f),
            Color(0.45f, 0.28f, 0.18f), Color(0.25f, 0.25f, 0.30f), Headwear::Cap);
        return o;
    }();
    return looks;
}

/// A display object that only shows a mesh: no collider, no growth, nothing to harvest.
std::unique_ptr<Template> DisplayTemplate(std::string name, MeshPtr mesh, float scale) {
    return std::make_unique<Template>(std::move(name), [mesh, scale](GameObject& root) {
        ContentArt::AddModel(root, "Model", mesh, ContentArt::Painted(), Vec3::zero, Quat::identity,
                             Vec3(scale, scale, scale));
    });
}

/// The three tiers of garden furnishing: sprouts, leafy plants with buds, then grown fruit plants
/// of the rarest crops with fruit piled beside them.
struct GardenTiers {
    std::vector<std::unique_ptr<Template>> owned;
    std::vector<const Template*> low, medium, high;
};
const GardenTiers& Tiers() {
    static const GardenTiers tiers = [] {
        GardenTiers t;
        const std::vector<CropKind>& crops = Crops();
        auto add = [&](std::vector<const Template*>& tier, std::unique_ptr<Template> made) {
            tier.push_back(made.get());
            t.owned.push_back(std::move(made));
        };
        const size_t count = crops.size();
        for (size_t i = 0; i < count && i < 4; ++i) {
            add(t.low, DisplayTemplate("BotLow" + std::to_string(i), CropMeshes::SeedlingStage(crops[i], 1), 1.6f));
        }
        for (size_t i = count / 3; i < count && t.medium.size() < 4; ++i) {
            add(t.medium, DisplayTemplate("BotMedium" + std::to_string(i),
                                          CropMeshes::SeedlingStage(crops[i], CropMeshes::kSeedlingStages - 1), 2.2f));
        }
        for (size_t i = count; i-- > 0 && t.high.size() < 4;) {
            if (crops[i].singleUse) {
                add(t.high, DisplayTemplate("BotHigh" + std::to_string(i), CropMeshes::Fruit(crops[i]).mesh, 1.4f));
            } else {
                add(t.high, DisplayTemplate("BotHigh" + std::to_string(i), CropMeshes::Plant(crops[i]).mesh, 1.0f));
            }
        }
        return t;
    }();
    return tiers;
}

/// The shared destinations: watch points around the dance floors and spots at the two shops.
void BuildManager(const Options& options) {
    GameObject& managerObject = GameObject::Create("BotManager");
    BotManager& manager = managerObject.AddComponent<BotManager>();
    GameObject& watch = GameObject::Create("WatchPoints");
    int n = 0;
    for (Vec3 floor : kDanceFloors) {
        WorldProps::BuildDanceFloor(floor, 3.0f, options.ground);
        // The middle and a ring of six, 1.7 m apart: room for seven dancers a floor, none touching.
        PropKit::MakeObject("Watch" + std::to_string(++n), &watch.transform(), floor);
        for (int k = 0; k < 6; ++k) {
            const float angle = static_cast<float>(k) * 60.0f * kDeg2Rad;
            PropKit::MakeObject("Watch" + std::to_string(++n), &watch.transform(),
                                floor + Vec3(1.7f * std::cos(angle), 0.0f, 1.7f * std::sin(angle)));
        }
    }
    manager.watchPointsParent = &watch.transform();
    auto shopPoints = [](const char* name, Transform* stand, std::vector<Ref<Transform>>& into) {
        if (!stand) return;
        GameObject& parent = GameObject::Create(name);
        int k = 0;
        for (Vec3 offset : {Vec3(-2.2f, 0, 1.2f), Vec3(0, 0, 1.8f), Vec3(2.2f, 0, 1.2f)}) {
            into.emplace_back(&PropKit::MakeObject(std::string(name) + std::to_string(++k), &parent.transform(),
                                                   stand->position() + offset)
                                   .transform());
        }
    };
    shopPoints("SellShopPoint", options.sellStand, manager.sellShopPoints);
    shopPoints("BuyShopPoint", options.seedsStand, manager.buyShopPoints);
}

}  // namespace

AnimatorControllerPtr MakeBotController(const CharacterClips& clips) {
    using Mode = AnimatorConditionMode;
    auto c = std::make_shared<AnimatorController>("Bot");
    for (const char* trigger : {BotBehavior::kIdle, BotBehavior::kRun, BotBehavior::kJump, BotBehavior::kDance}) {
        c->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    }
    c->AddInt(BotBehavior::kDanceState, 0);
    AnimatorState& idle = c->AddState(CharacterAnim::kIdleState, clips.idle);
    AnimatorState& run = c->AddState(CharacterAnim::kRunState, clips.run);
    c->SetDefaultState(idle);
    c->AddAnyStateTransition(run).AddCondition(Mode::If, 0, BotBehavior::kRun).SetDuration(0.15f);
    c->AddAnyStateTransition(idle)
        .AddCondition(Mode::If, 0, BotBehavior::kIdle)
        .AddCondition(Mode::Equals, 0.0f, BotBehavior::kDanceState)
        .SetDuration(0.15f);
    for (int k = 0; k < CharacterAnim::kDanceCount; ++k) {
        AnimatorState& dance = c->AddState(CharacterAnim::kDanceStates[k], clips.dances[static_cast<size_t>(k)]);
        idle.AddTransition(dance)
            .AddCondition(Mode::If, 0, BotBehavior::kDance)
            .AddCondition(Mode::Equals, static_cast<float>(k + 1), BotBehavior::kDanceState)
            .SetDuration(0.25f);
        dance.AddTransition(idle).AddCondition(Mode::Equals, 0.0f, BotBehavior::kDanceState).SetDuration(0.25f);
    }
    return c;
}

void Build(const Options& options) {
    static const CharacterClips clips = CharacterAnimations::MakeClips();
    static const AnimatorControllerPtr controller = MakeBotController(clips);
    static CharacterRig rig;

    BuildManager(options);
    if (options.player) {
        // Bots steer round the player as round each other, and yield when the player walks into them.
        NavMeshBody& body = options.player->gameObject().AddComponent<NavMeshBody>();
        if (const CapsuleCollider* capsule = options.player->gameObject().GetComponent<CapsuleCollider>()) {
            body.radius = capsule->radius();
        }
    }

    GameObject& gardensObject = GameObject::Create("BotGardens");
    BotGardenManager& furnisher = gardensObject.AddComponent<BotGardenManager>();
    const GardenTiers& tiers = Tiers();
    furnisher.prefsLOW = tiers.low;
    furnisher.prefsMED = tiers.medium;
    furnisher.prefsHIGHT = tiers.high;

    const int count = std::clamp(options.botCount, 0, static_cast<int>(kGardens.size()));
    for (int i = 0; i < count; ++i) {
        const Vec3 centre = kGardens[static_cast<size_t>(i)];
        const std::string number = std::to_string(i + 1);
        const float half = kGardenSide * 0.5f;
        // The garden: a bed of soil, a sign at its front corner facing the street, points to wander
        // between and spots for the display objects.
        GameObject& plot = WorldProps::BuildPlot(centre, {.size = Vec2(kGardenSide, kGardenSide),
                                                          .layer = GameLayers::kGround, .name = "BotPlot" + number},
                                                 options.ground);
        const float signX = centre.x < 0.0f ? centre.x + half - 0.3f : centre.x - half + 0.3f;
        GameObject& sign = WorldProps::BuildSignpost(Vec3(signX, 0.0f, centre.z - half - 0.6f),
                                                     180.0f, "", options.ground);
        GameObject& walkPoints = plot.AddChild("GardenPoints");
        for (Vec3 offset : {Vec3(-1.8f, 0, -1.8f), Vec3(1.8f, 0, -1.8f), Vec3(0, 0, 0), Vec3(-1.8f, 0, 1.8f),
                            Vec3(1.8f, 0, 1.8f)}) {
            PropKit::MakeObject("Point", &walkPoints.transform(), offset);
        }
        BotGardenItem item;
        GameObject& places = plot.AddChild("Places");
        for (float x : {-2.0f, 0.0f, 2.0f}) {
            for (float z : {-0.9f, 0.9f}) {
                item.places.emplace_back(&PropKit::MakeObject("Place", &places.transform(), Vec3(x, 0.03f, z * 2.2f)).transform());
            }
        }
        furnisher.items.push_back(std::move(item));

        // The bot: walker and brain on the root, the character below it, its name above its head.
        GameObject& bot = GameObject::Create("Bot" + number);
        bot.transform().SetPosition(centre);
        NavMeshAgent& agent = bot.AddComponent<NavMeshAgent>();
        agent.speed = 3.6f + 0.15f * static_cast<float>(i % 4);
        agent.acceleration = 10.0f;
        agent.radius = kBotRadius;
        GameObject& model = rig.Build("Model", Looks()[static_cast<size_t>(i)], controller, &bot.transform());
        // Only the body's big parts cast shadows: the shadow still sits under the bot and follows the
        // sun, at a quarter of the shadow pass's draws for eight extra characters.
        for (MeshRenderer* part : model.GetComponentsInChildren<MeshRenderer>()) {
            const std::string& joint = part->gameObject().name();
            part->castShadows = joint == RigJoints::kTorso || joint == RigJoints::kHips || joint == RigJoints::kHead ||
                                joint == RigJoints::kUpperLegL || joint == RigJoints::kUpperLegR;
        }
        BotBehavior& behavior = bot.AddComponent<BotBehavior>();
        behavior.agent = &agent;
        behavior.animator = model.GetComponent<Animator>();
        behavior.groundLayer = GameLayers::Standable();
        behavior.gardenPointsParent = &walkPoints.transform();
        behavior.blocker = options.player;

        TextMesh& label = PropKit::Label(bot, "NameLabel", "", Vec3(0.0f, rig.height() + 0.45f, 0.0f), 0.34f,
                                         Color(1.0f, 1.0f, 1.0f));
        // A name tag: white with a dark edge, clear of fog, sized for the camera's distance.
        label.outlineColor = Color(0.05f, 0.06f, 0.08f, 0.9f);
        label.outlineWidth = 5.0f;
        label.fogged = false;
        NameTag& tag = bot.AddComponent<NameTag>();
        tag.label = &label;
        tag.sizing.lineHeight = 0.34f;
        tag.baseHeight = rig.height() + 0.45f - 0.17f;
        BotNameGenerator& names = label.gameObject().AddComponent<BotNameGenerator>();
        LookAtCamera& facing = bot.AddComponent<LookAtCamera>();
        facing.rotateObj = &label.transform();
        // A hidden label would come back with a new name, so bots' names are always shown.
        facing.isCanVisibilityRadius = false;

        // The name on both faces of the garden's sign.
        for (const char* face : {WorldProps::kSign, "SignBack"}) {
            if (Transform* board = sign.transform().Find(face)) {
                BotTableTextName& signName = board->gameObject().AddComponent<BotTableTextName>();
                signName.botNameGenerator = &names;
                signName.fitWidth = 1.4f;  // the signpost's board is 1.5 m long
            }
        }
    }
}

}  // namespace verdant::BotPopulation
