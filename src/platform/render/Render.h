// src/platform/render/Render.h
// Everything game code uses to describe what is drawn, in one include. Nothing here talks to a
// GPU: these are the components and assets the renderer reads (through RenderScene), so the whole
// game runs and is tested headless.
#pragma once

#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
