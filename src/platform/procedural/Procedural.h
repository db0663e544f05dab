// src/platform/procedural/Procedural.h
// Everything of the procedural module in one include: the extra prop shapes, the character rig
// and the characters' clips and state machine.
#pragma once

#include "platform/procedural/CharacterAnimations.h"
#include "platform/procedural/CharacterRig.h"
#include "platform/procedural/Shapes.h"
