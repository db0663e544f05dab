// Interpolated bodies: what their transforms show between physics steps.
//
// The transform of an interpolated body holds the simulated pose from the start of a frame until its
// physics steps are over (FixedUpdate reads it there, contacts see it there), and a blend of the last
// two steps' poses from then until the next frame begins (Update, LateUpdate and rendering see that).
// Every pose the module writes is remembered as read back from the transform (shownPose), so that
// the sync can tell a pose of the module's own from one game code set.
#include "platform/physics/impl/Simulation.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace verdant::physics_impl {

void Simulation::BodyInterpolationChanged(BodyRecord& b) {
    bool on = b.rb->interpolation() == RigidbodyInterpolation::Interpolate;
    if (on == b.interpolate) return;
    // Code's moves so far are taken as the body's kind of sync knows them: then the transform holds the
    // simulated pose. Turned on, that pose is where both ends of the blend start; turned off, the
    // transform follows the simulated pose from here on.
    std::vector<ColliderRecord*> rehome;
    SyncBody(b, rehome);
    if (on) {
        b.interpolate = true;
        ++interpolated;
        b.prevPose = b.currPose = b.body->getWorldTransform();
        b.shownPose = BodyPoseOf(*b.transform);
        b.shownTarget = b.shownPose;
        b.transform->hasChanged = false;
    } else {
        ShowPose(b, b.body->getWorldTransform());
        b.interpolate = false;
        --interpolated;
    }
    RehomeAll(rehome);
}

void Simulation::SyncInterpolated() {
    std::vector<ColliderRecord*> rehome;
    for (auto& bp : bodies) {
        if (bp->interpolate) SyncBody(*bp, rehome);
    }
    RehomeAll(rehome);
}

void Simulation::ShowPose(BodyRecord& b, const btTransform& pose) {
    Transform& t = *b.transform;
    if (!t.hasChanged && SamePose(pose, b.shownTarget)) return;  // shows it already (a body at rest)
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    b.shownPose = BodyPoseOf(t);  // reading cleans it: a later move by code marks it again
    b.shownTarget = pose;
    t.hasChanged = false;
}

void Simulation::ShowSimulatedPoses() {
    if (interpolated == 0) return;
    SyncInterpolated();
    for (auto& bp : bodies) {
        if (bp->interpolate) ShowPose(*bp, bp->body->getWorldTransform());
    }
}

void Simulation::ShowBlendedPoses(float alpha) {
    if (interpolated == 0) return;
    SyncInterpolated();
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.interpolate) continue;
        btTransform pose = b.currPose;
        pose.setOrigin(b.prevPose.getOrigin().lerp(b.currPose.getOrigin(), alpha));
        // Equal rotations stay exact: a blend of a rotation with itself would wobble in the last bits.
        if (!SameBasis(b.prevPose, b.currPose)) pose.setRotation(slerp(b.prevPose.getRotation(), b.currPose.getRotation(), alpha));
        ShowPose(b, pose);
    }
}

}  // namespace verdant::physics_impl
