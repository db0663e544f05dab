/*
 * Drives a bot through garden, watch and shop activities written as coroutines. BotLoop draws an
 * activity, which sets a destination, waits until Arrived holds, stays a while and ends, and then
 * the loop draws again. Update runs beside it each frame to turn and animate the bot, and
 * KeepClear may halt, divert or end the walk that the activity is waiting on. A forced state stops
 * all coroutines, runs its own activity and then starts a new loop. currentState and
 * lastForcedState must be set together, because Update takes a difference between them as a
 * request to force.
 */
#include "bots/BotBehavior.h"

#include "bots/BotManager.h"

#include <cmath>
#include <utility>

namespace verdant {

namespace {

// Kept in double so that subtracting two moments stays precise late in a long run; only the
// difference is narrowed to float.
double Now() { return Time::timeAsDouble(); }

float Draw(Vec2 range) { return Random::Range(range.x, range.y); }

}  // namespace

void BotBehavior::Start() {
    // Without the parent the bot is still set up, but Start returns before BotLoop begins, so it
    // takes up activities only once a state is forced.
    if (gardenPointsParent) {
        gardenPoints.clear();
        for (Transform* child : gardenPointsParent->Children()) gardenPoints.emplace_back(child);
    } else {
        Log::Warning("gardenPointsParent не задан!");
    }
    if (BotManager* manager = BotManager::Instance.Get()) {
        // These are copies: later changes to the manager's lists do not reach this bot. With no
        // manager the lists keep what they already held.
        sellShopPoints = manager->sellShopPoints;
        buyShopPoints = manager->buyShopPoints;
        watchPoints = manager->watchPoints;
    }
    if (NavMeshAgent* walker = agent.Get()) {
        // Arrived measures against this distance. The agent's own turning is switched off because
        // RotateToVelocity sets the rotation, and the two would compete.
        walker->stoppingDistance = stopDistance;
        walker->updateRotation = false;
    }
    nextJumpTime = static_cast<float>(Now()) + Random::Range(jumpIntervalMin, jumpIntervalMax);
    if (!gardenPointsParent) return;

    if (!gardenPoints.empty()) {
        // Point first, then scatter: the order of the rolls is part of the behaviour.
        const Vec3 point = RandomPoint(gardenPoints);
        const Vec3 around = point + Random::InsideUnitSphere() * startSpreadRadius;
        NavMeshHit hit;
        // When no mesh lies within 2 units of the scattered point, the bot starts where it was
        // placed. Otherwise body and agent are moved together so that they agree on the position.
        if (NavMesh::SamplePosition(around, hit, 2.0f)) {
            transform().SetPosition(hit.position);
            if (agent) agent->Warp(hit.position);
        }
    }
    runningRoutine = StartCoroutine(BotLoop());
}

void BotBehavior::Update() {
    RotateToVelocity();
    Animate();
    const float now = static_cast<float>(Now());
    // The jump moment only reschedules itself: bots stay on the ground.
    if (!isWaiting && now >= nextJumpTime && agent && agent->velocity().Magnitude() > 0.05f) {
        nextJumpTime = now + Random::Range(jumpIntervalMin, jumpIntervalMax);
    }
    KeepClear();
    // Catches a currentState written directly instead of through ForceState. Recording it in
    // lastForcedState keeps the next frame from starting the same activity again.
    if (currentState != lastForcedState) {
        const BotState forced = currentState;
        StopActivity();
        lastForcedState = forced;
        StartCoroutine(ForceRoutineThenLoop(forced));
    }
}

// Both fields are set here so that Update sees no difference and does not start the activity a
// second time.
void BotBehavior::ForceState(BotState newState) {
    StopActivity();
    currentState = newState;
    lastForcedState = newState;
    StartCoroutine(ForceRoutineThenLoop(newState));
}

// This also ends BotLoop, so a caller must start ForceRoutineThenLoop afterwards or the bot makes
// no more decisions. isWaiting is cleared here because an interrupted WaitRandom never reaches its
// own last line.
void BotBehavior::StopActivity() {
    StopAllCoroutines();
    // A dance cut short must not leave the dance parameter set, or the next stand would dance again.
    if (Animator* a = animator.Get()) {
        ResetTriggers();
        a->SetInteger(kDanceState, 0);
    }
    isWaiting = false;
    currentStageTimeLeft = 0.0f;
}

void BotBehavior::EnterState(BotState state) {
    // The activity chose itself: noting it as the handled state keeps the per-frame check from
    // running it a second time with fresh draws.
    currentState = state;
    lastForcedState = state;
}

Routine BotBehavior::BotLoop() {
    for (;;) {
        const float r = Random::Value();
        // One roll is split into bands, and shop gets what the other two leave. With chances 0.5
        // and 0.3, a roll of 0.6 means watch and 0.85 means shop.
        if (r < gardenChance) {
            co_await GardenRoutine();
        } else if (r < gardenChance + watchChance) {
            co_await WatchRoutine();
        } else {
            co_await ShopRoutine();
        }
        ++decisionCount;
        // Activities with nothing to walk to end at once; the next decision waits for the next frame.
        co_await NextFrame{};
    }
}

Routine BotBehavior::ForceRoutineThenLoop(BotState forcedState) {
    co_await ForceRoutine(forcedState);
    runningRoutine = StartCoroutine(BotLoop());
}

Routine BotBehavior::ForceRoutine(BotState forcedState) {
    switch (forcedState) {
        case BotState::Shop: co_await ShopRoutine(); break;
        case BotState::Watch: co_await WatchRoutine(); break;
        case BotState::Garden: co_await GardenRoutine(); break;
        // None has no activity of its own, so the loop resumes at once with a fresh draw.
        case BotState::None: break;
    }
}

Routine BotBehavior::GardenRoutine() {
    EnterState(BotState::Garden);
    const float duration = Draw(gardenTimeRange);
    const double start = Now();
    // Without garden points there is nothing to walk between: the activity is over.
    if (gardenPoints.empty()) co_return;
    // Time is checked only between points, so the last walk and its pause run past the end: with a
    // duration of 10, a walk begun at second 9 is still finished.
    while (Now() - start < duration) {
        currentStageTimeLeft = duration - static_cast<float>(Now() - start);
        SetDestination(RandomPoint(gardenPoints));
        co_await WaitToArrive();
        co_await WaitRandom(1.0f, 3.0f);
    }
    currentStageTimeLeft = 0.0f;
}

Routine BotBehavior::WatchRoutine() {
    EnterState(BotState::Watch);
    if (watchPoints.empty()) co_return;
    // While the dance is cooling down the roll is skipped, and the bot stays 3 seconds where it
    // stands without walking to a watch point.
    if (danceAvailable && Random::Value() < danceChanceWhileIdle) {
        SetDestination(RandomFreePoint(watchPoints));
        co_await WaitToArrive();
        ResetTriggers();
        if (Animator* a = animator.Get()) {
            // The integer Range leaves out its upper bound, as RandomPoint relies on for indexing,
            // so this picks 1 to 4; 0 stands for no dance. The number is set before the trigger
            // that starts the dance.
            a->SetInteger(kDanceState, Random::Range(1, 5));
            a->SetTrigger(kDance);
        }
        co_await Stay(Draw(danceTimeRange));
        ResetTriggers();
        if (Animator* a = animator.Get()) {
            a->SetInteger(kDanceState, 0);
            a->SetTrigger(kIdle);
        }
        // Reached only when the dance ran its full time; one cut short by StopActivity leaves the
        // dance available and starts no cooldown.
        danceAvailable = false;
        Invoke([this] { EnableDance(); }, Random::Range(danceCooldownMin, danceCooldownMax));
    } else {
        co_await Stay(3.0f);
    }
    currentStageTimeLeft = 0.0f;
}

Routine BotBehavior::ShopRoutine() {
    EnterState(BotState::Shop);
    const float total = Draw(shopTotalTimeRange);
    // MoveToShop adds to this field, and only the time stood at a shop counts, not the walks
    // there.
    elapsedTimeInShop = 0.0f;
    const bool sellFirst = Random::Value() < shopSwitchThreshold;
    const std::vector<Ref<Transform>>& firstPoints = sellFirst ? sellShopPoints : buyShopPoints;
    const std::vector<Ref<Transform>>& secondPoints = sellFirst ? buyShopPoints : sellShopPoints;
    const Vec2 firstStay = sellFirst ? sellStayRange : buyStayRange;
    const Vec2 secondStay = sellFirst ? buyStayRange : sellStayRange;
    co_await MoveToShop(firstPoints, firstStay, total, true);
    // With a total of 30, 12 spent and a minimum of 5, the remaining 18 allows a second visit,
    // subject to the roll. With too little time left, no roll is made.
    if (total - elapsedTimeInShop > minTimeLeftForSecondShop && Random::Value() < goToSecondShopChance) {
        co_await MoveToShop(secondPoints, secondStay, total, false);
    }
    // A shop trip always goes on to a full garden activity, which also switches currentState to
    // Garden.
    co_await GardenRoutine();
    currentStageTimeLeft = 0.0f;
}

Routine BotBehavior::MoveToShop(const std::vector<Ref<Transform>>& points, Vec2 stayRange, float totalTime,
                                bool isTeleport) {
    if (points.empty()) co_return;
    // Rolled even when teleporting is not allowed, so both visits use up the same number of rolls
    // at this point.
    const float roll = Random::Value();
    if (isTeleport && roll < teleportToShopChance) {
        const Vec3 p = SafeTeleportPosition(points);
        transform().SetPosition(p);
        if (agent) agent->Warp(p);
        ++teleportCount;
    } else {
        SetDestination(RandomFreePoint(points));
        co_await WaitToArrive();
    }
    // The stay is cut to what is left of the total: with 20 in all, 15 spent and 8 drawn, the bot
    // stays 5.
    const float stay = std::min(Draw(stayRange), totalTime - elapsedTimeInShop);
    co_await Stay(stay);
    elapsedTimeInShop += stay;
}

// Counts frame by frame instead of using one long wait so that currentStageTimeLeft stays current.
// Zero or negative seconds end at once.
Routine BotBehavior::Stay(float seconds) {
    const double start = Now();
    while (Now() - start < seconds) {
        currentStageTimeLeft = seconds - static_cast<float>(Now() - start);
        co_await NextFrame{};
    }
}

// Has no timeout of its own: it relies on KeepClear in Update to end a walk that is blocked or
// makes no headway.
Routine BotBehavior::WaitToArrive() {
    while (!Arrived()) co_await NextFrame{};
}

Routine BotBehavior::WaitRandom(float min, float max) {
    isWaiting = true;
    co_await WaitSeconds(Random::Range(min, max));
    isWaiting = false;
}

// The clocks of KeepClear belong to one walk, so they restart here. Infinity as the last distance
// makes the first finite measurement count as progress.
void BotBehavior::SetDestination(Vec3 point) {
    blockedTime = 0.0f;
    stuckTime = 0.0f;
    lastRemaining = kInfinity;
    if (NavMeshAgent* walker = agent.Get()) walker->SetDestination(point);
}

Vec3 BotBehavior::RandomPoint(const std::vector<Ref<Transform>>& points) const {
    // The empty case must leave first, since there would be no element to index. A point whose
    // object is gone also yields the bot's own position, which turns the walk into standing still.
    if (points.empty()) return transform().position();
    const Transform* point = points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))].Get();
    return point ? point->position() : transform().position();
}

Vec3 BotBehavior::RandomFreePoint(const std::vector<Ref<Transform>>& points) const {
    const Vec3 chosen = RandomPoint(points);
    if (!SpotTaken(chosen)) return chosen;
    // The nearest free spot of the list around the chosen one: the same dance floor or counter.
    Vec3 best = chosen;
    // Starting from the search radius means only spots closer than that can win. If all of those
    // are taken, the chosen spot is returned anyway and bots may share it.
    float bestDistance = spotSearchRadius;
    for (const Ref<Transform>& point : points) {
        const Transform* t = point.Get();
        if (!t) continue;
        const Vec3 p = t->position();
        const float d = Distance(p, chosen);
        if (d < bestDistance && !SpotTaken(p)) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

// Another agent holds a spot by standing near it or by heading for it, so two bots do not pick the
// same one while both are still walking. Height is ignored, and the bot's own agent is skipped so
// that its current place does not count against it.
bool BotBehavior::SpotTaken(Vec3 spot) const {
    const NavigationWorld* navigation = world().FindService<NavigationWorld>();
    if (!navigation) return false;
    const NavMeshAgent* mine = agent.Get();
    for (const NavMeshAgent* other : navigation->agents()) {
        if (other == mine) continue;
        const Vec3 at = other->transform().position(), goal = other->destination();
        if (std::hypot(at.x - spot.x, at.z - spot.z) < spotSpacing ||
            std::hypot(goal.x - spot.x, goal.z - spot.z) < spotSpacing) {
            return true;
        }
    }
    return false;
}

Vec3 BotBehavior::SafeTeleportPosition(const std::vector<Ref<Transform>>& points) const {
    const Vec3 base = RandomFreePoint(points);
    NavMeshHit hit;
    // The scatter reaches at most 2 units and the search 3, so a base point on the mesh is itself
    // within reach of the search. If nothing is found, the bare point is used.
    if (NavMesh::SamplePosition(base + Random::InsideUnitSphere() * 2.0f, hit, 3.0f)) return hit.position;
    return base;
}

bool BotBehavior::Arrived() const {
    const NavMeshAgent* walker = agent.Get();
    // A missing or disabled agent counts as arrived; otherwise WaitToArrive would hold the
    // activity forever.
    if (!walker || !walker->isActiveAndEnabled()) return true;
    // While a path is pending the remaining distance does not yet describe the new walk, so it
    // must not be trusted as an arrival.
    return !walker->pathPending() && walker->remainingDistance() <= walker->stoppingDistance + 0.01f;
}

void BotBehavior::RotateToVelocity() {
    if (!agent) return;
    const Vec3 v = agent->velocity();
    // The limit is on the squared speed, so below 0.1 units a second the bot keeps its facing
    // instead of turning to a direction that is mostly noise.
    if (v.x * v.x + v.z * v.z <= 0.01f) return;
    const Quat look = LookRotation(Vec3(v.x, 0.0f, v.z));
    // The fraction is capped at 1 for slow frames: a speed of 10 and a frame of 0.2 seconds would
    // give 2 and overshoot.
    transform().SetRotation(Slerp(transform().rotation(), look, std::min(1.0f, rotationSpeed * Time::deltaTime())));
}

void BotBehavior::Animate() {
    Animator* a = animator.Get();
    if (!a || !agent) return;
    if (agent->velocity().Magnitude() > 0.05f) {
        // The opposite trigger is cleared first, so a leftover one cannot switch the animation
        // back.
        a->ResetTrigger(kIdle);
        a->SetTrigger(kRun);
    } else {
        a->ResetTrigger(kRun);
        a->SetTrigger(kIdle);
    }
}

void BotBehavior::KeepClear() {
    NavMeshAgent* walker = agent.Get();
    if (!walker || !walker->hasPath()) return;
    const float dt = Time::deltaTime();
    const Vec3 me = transform().position();
    bool blocked = false;
    Vec3 toBody;
    if (const Transform* body = blocker.Get()) {
        toBody = Vec3(body->position() - me);
        toBody.y = 0.0f;
        Vec3 ahead = Vec3(walker->steeringTarget() - me);
        ahead.y = 0.0f;
        if (ahead.Magnitude() > 1e-3f && walker->remainingDistance() > walker->stoppingDistance) {
            const Vec3 dir = ahead.Normalized();
            // Splits the offset to the body into distance along the walk and distance to its side.
            // For an offset of (0.3, 0, 1.8) and a walk along z, along is 1.8 and across is 0.3.
            // With radius 1.5, speed 2 and acceleration 4, braking adds 0.5, so 1.8 is under 2.0
            // and the bot halts if the clearance exceeds 0.3.
            const float along = Dot(toBody, dir);
            const float across = Vec3(toBody - dir * along).Magnitude();
            // Counting the braking distance, the bot comes to a stand blockerRadius short of a body
            // right in its way; one beside or behind it lets it walk on.
            const float speedNow = walker->velocity().Magnitude();
            const float braking = walker->acceleration > 0.0f ? speedNow * speedNow / (2.0f * walker->acceleration) : 0.0f;
            blocked = along > 0.0f && along < blockerRadius + braking && across < blockerClearance;
        }
    }
    // Written on each frame with a path, so the bot walks on by itself as soon as the body is out
    // of the way.
    walker->isStopped = blocked;
    blockedTime = blocked ? blockedTime + dt : 0.0f;
    // A successful detour has already reset the clocks for its new walk. A failed one is tried
    // again each frame until the give-up time.
    if (blocked && blockedTime > blockedDetourTime && StepAround(toBody)) return;

    const float remaining = walker->remainingDistance();
    if (!blocked && remaining > walker->stoppingDistance + 0.01f) {
        // Progress is measured from the last mark, not the last frame, so slow but steady walking
        // is not taken for being stuck. From a mark of 5.00, a distance of 4.97 adds to the clock,
        // while 4.94 clears it and becomes the new mark.
        stuckTime = remaining < lastRemaining - 0.05f ? 0.0f : stuckTime + dt;
        if (stuckTime == 0.0f) lastRemaining = remaining;
    } else {
        stuckTime = 0.0f;
        lastRemaining = remaining;
    }
    if (blockedTime > blockedGiveUpTime || stuckTime > stuckGiveUpTime) {
        // Give the walk up where the bot stands: the activity takes it as arrived and picks the next point.
        walker->isStopped = false;
        walker->ResetPath();
        blockedTime = 0.0f;
        stuckTime = 0.0f;
    }
}

// Expects toBody flattened, as KeepClear passes it. A near-zero offset has no sideways direction,
// so that case is refused.
bool BotBehavior::StepAround(Vec3 toBody) {
    NavMeshAgent* walker = agent.Get();
    const Transform* body = blocker.Get();
    if (!walker || !body || toBody.Magnitude() < 1e-3f) return false;
    // A point beside the body, on the side nearer to where the walk was going; the activity takes
    // reaching it as the end of this walk and carries on from there.
    const Vec3 side = Vec3(-toBody.z, 0.0f, toBody.x).Normalized() * (blockerClearance + 0.9f);
    const Vec3 goal = walker->destination();
    Vec3 candidates[2] = {body->position() + side, body->position() - side};
    // The side nearer the old goal is tried first; the other serves when the first has no mesh
    // within 1 unit or its destination is refused.
    if (Distance(candidates[1], goal) < Distance(candidates[0], goal)) std::swap(candidates[0], candidates[1]);
    for (Vec3 c : candidates) {
        NavMeshHit hit;
        if (!NavMesh::SamplePosition(c, hit, 1.0f)) continue;
        walker->isStopped = false;
        if (!walker->SetDestination(hit.position)) continue;
        blockedTime = 0.0f;
        stuckTime = 0.0f;
        lastRemaining = kInfinity;
        return true;
    }
    return false;
}

// The dance number is an integer parameter, not a trigger, so this does not clear it; code that
// ends a dance sets it to 0 separately.
void BotBehavior::ResetTriggers() {
    Animator* a = animator.Get();
    if (!a) return;
    for (const char* trigger : {kIdle, kRun, kJump, kDance}) a->ResetTrigger(trigger);
}

}  // namespace verdant
