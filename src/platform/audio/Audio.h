// src/platform/audio/Audio.h
// Everything of the audio module in one include: clips, sources and the listener, the audio
// system with its mixer back-ends, and the sound generator with the game's own sounds.
#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundRecipes.h"
#include "platform/audio/SoundSynth.h"
