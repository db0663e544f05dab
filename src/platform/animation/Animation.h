// src/platform/animation/Animation.h
// Everything of the animation module in one include: clips of joint curves, the shared state
// machine asset, the Animator component and the animation phase of the frame.
#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
