// src/platform/core/EngineService.h
// An engine service (input, physics, animation, rendering, the settings flush...) plugs into the frame
// loop of a world through these calls. Game code never implements this; it talks to the services'
// own headers.
#pragma once

namespace verdant {

/// Hooks of the frame loop for engine services; every call has an empty default.
class EngineService {
public:
    virtual ~EngineService() = default;
    /// Start of the frame: take the input snapshot.
    virtual void OnFrameBegin() {}
    /// One physics step, after the components' FixedUpdate calls: simulate, then deliver contacts.
    virtual void OnPhysicsStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    /// After the physics steps: deliver pointer presses to the colliders they started on.
    virtual void OnPointer() {}
    /// After the routines: advance animations by the frame time.
    virtual void OnAnimate(float deltaTime) { (void)deltaTime; }
    /// After the late updates: draw the frame (or gather its render data).
    virtual void OnRender() {}
    /// The very end of the frame, after removed objects were released.
    virtual void OnFrameEnd() {}
    /// The application was paused (sent to the background) or resumed.
    virtual void OnPause(bool paused) { (void)paused; }
    /// The application is quitting, after the components' quit calls.
    virtual void OnQuit() {}
};

}  // namespace verdant
