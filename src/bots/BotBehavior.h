// src/bots/BotBehavior.h
// A fake player: it wanders between the points of its own garden, goes to the watch points to stand
// or dance, and visits the sell counter and the seed shop (sometimes teleporting to the first one).
// It never touches the player's data; it only walks on the navigation surface and animates.
//
// The decision loop rolls an activity (garden 40 %, watch 50 %, shop 10 % with the defaults), waits
// for it, and decides again, always at least one frame later so that a bot with nothing to walk to
// never decides for ever within one frame. Every activity writes currentState as it begins; a
// change written from outside (a designer tool) restarts that activity in the next frame, and
// ForceState does it at once. An activity that writes its own state does not restart itself.
//
// On top of the walking the bot keeps clear of one other body (the player, `blocker`): it stands
// while that body is right in its way, steps around it after `blockedDetourTime`, and gives the walk
// up after `blockedGiveUpTime` when it cannot, so it is never held for long; a walk that makes no
// headway for `stuckGiveUpTime` is given up the same way. Other bots and the player are steered
// around by the agent itself. A dance floor or shop spot that another bot already stands on or walks
// to is swapped for the nearest free spot of the same list (within `spotSearchRadius`), so dancers
// spread over the floor instead of piling up on one point.
#pragma once

#include "bots/BotState.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/navigation/Navigation.h"

#include <vector>

namespace verdant {

/// One computer-driven fake player.
class BotBehavior : public Component {
public:
    Ref<Animator> animator;              ///< the bot's animation controller
    Ref<NavMeshAgent> agent;             ///< walks the bot on the navigation surface
    LayerMask groundLayer;               ///< ground for the (unused) jump timer's ground test
    BotState currentState = BotState::None;     ///< activity in progress
    BotState lastForcedState = BotState::None;  ///< state the per-frame check last (re)started
    Ref<Transform> gardenPointsParent;   ///< its direct children are this bot's garden points
    std::vector<Ref<Transform>> gardenPoints;    ///< built when first started
    std::vector<Ref<Transform>> watchPoints;     ///< copied from BotManager when first started
    std::vector<Ref<Transform>> buyShopPoints;   ///< copied from BotManager when first started
    std::vector<Ref<Transform>> sellShopPoints;  ///< copied from BotManager when first started
    float jumpForce = 5.0f;              ///< bots do not jump
    float stopDistance = 0.5f;           ///< arrival distance given to the agent
    float rotationSpeed = 8.0f;          ///< turning rate factor
    float jumpIntervalMin = 25.0f;       ///< jump timer, lower bound
    float jumpIntervalMax = 35.0f;       ///< jump timer, upper bound
    float playerProximityRadius = 3.0f;  ///< carries a value, drives nothing
    float startSpreadRadius = 3.0f;      ///< scatter of the start position
    Vec2 gardenTimeRange{40.0f, 80.0f};  ///< length of a garden activity
    Vec2 watchTimeRange{50.0f, 100.0f};  ///< carries a value, drives nothing
    Vec2 danceTimeRange{10.0f, 15.0f};   ///< length of a dance
    Vec2 shopTotalTimeRange{15.0f, 25.0f};  ///< stay budget of a shop activity
    Vec2 sellStayRange{4.0f, 8.0f};      ///< stay at the sell counter
    Vec2 buyStayRange{5.0f, 10.0f};      ///< stay at the seed shop
    float teleportToShopChance = 0.6f;   ///< the first shop is reached by teleport
    float goToSecondShopChance = 0.35f;  ///< the other shop is visited afterwards
    float gardenChance = 0.4f;           ///< decision weight of Garden
    float watchChance = 0.5f;            ///< decision weight of Watch (Shop takes the rest)
    float shopChance = 0.1f;             ///< not read
    float danceChanceWhileIdle = 0.5f;   ///< a watch activity becomes a dance
    float shopSwitchThreshold = 0.5f;    ///< the sell counter comes first
    float minTimeLeftForSecondShop = 4.0f;  ///< budget that must remain (strictly more) for a second shop
    float currentStageTimeLeft = 0.0f;   ///< seconds left in the current timed stage (informative)
    float danceCooldownMin = 20.0f;      ///< dance cooldown, lower bound
    float danceCooldownMax = 30.0f;      ///< dance cooldown, upper bound
    float nextJumpTime = 0.0f;           ///< game time of the next jump moment
    float elapsedTimeInShop = 0.0f;      ///< stay time used in the current shop activity
    bool isWaiting = false;              ///< true while WaitRandom waits
    bool danceAvailable = true;          ///< false during the dance cooldown
    RoutineHandle runningRoutine;        ///< the decision loop last started

    Ref<Transform> blocker;              ///< a body the bot never walks through (the player)
    float blockerRadius = 1.1f;          ///< how close in front of the bot that body stops it, metres
    float blockerClearance = 0.75f;      ///< sideways distance from the walking line within which the body is in the way
    float blockedDetourTime = 1.0f;      ///< seconds stood behind the body before stepping around it
    float blockedGiveUpTime = 2.5f;      ///< seconds stood behind the body before the walk is given up
    float stuckGiveUpTime = 3.0f;        ///< seconds without headway before a walk is given up
    float spotSpacing = 1.0f;            ///< a shared spot this near another bot's place or goal is taken, metres
    float spotSearchRadius = 4.0f;       ///< how far from a taken spot a free one is looked for, metres

    int teleportCount = 0;               ///< teleports so far (for the debug views and tests)
    int decisionCount = 0;               ///< decisions of the loop so far

    /// Stops every routine, switches to newState at once and carries on with a new decision loop after it.
    void ForceState(BotState newState);
    /// Lets watch activities dance again (run as a delayed call at the end of a dance).
    void EnableDance() { danceAvailable = true; }

    void Start() override;
    void Update() override;

    /// Names of the animation parameters the bot drives.
    static constexpr const char* kIdle = "Idle";
    static constexpr const char* kRun = "Run";
    static constexpr const char* kJump = "Jump";
    static constexpr const char* kDance = "Dance";
    static constexpr const char* kDanceState = "DanceState";

private:
    Routine BotLoop();
    Routine ForceRoutineThenLoop(BotState forcedState);
    Routine ForceRoutine(BotState forcedState);
    Routine GardenRoutine();
    Routine WatchRoutine();
    Routine ShopRoutine();
    Routine MoveToShop(const std::vector<Ref<Transform>>& points, Vec2 stayRange, float totalTime, bool isTeleport);
    Routine WaitToArrive();
    Routine WaitRandom(float min, float max);
    Routine Stay(float seconds);

    void EnterState(BotState state);
    void SetDestination(Vec3 point);
    Vec3 RandomPoint(const std::vector<Ref<Transform>>& points) const;
    /// A random spot of the shared list, moved to the nearest free one when another bot has it.
    Vec3 RandomFreePoint(const std::vector<Ref<Transform>>& points) const;
    bool SpotTaken(Vec3 spot) const;
    Vec3 SafeTeleportPosition(const std::vector<Ref<Transform>>& points) const;
    bool Arrived() const;
    void RotateToVelocity();
    void Animate();
    void KeepClear();
    bool StepAround(Vec3 toBody);
    void ResetTriggers();
    void StopActivity();

    float blockedTime = 0.0f;   // seconds stood behind the blocker on the current walk
    float stuckTime = 0.0f;     // seconds without headway on the current walk
    float lastRemaining = 0.0f; // path length left at the last headway check
};

}  // namespace verdant
