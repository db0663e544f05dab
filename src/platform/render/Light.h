// src/platform/render/Light.h
// A light source. A directional light (the sun) shines along its object's forward axis, so turning
// the object moves the sun; point and spot lights shine from the object's position. A light lights
// the scene while it is enabled on an active object.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Color.h"

#include <cstdint>

namespace verdant {

class RenderWorld;

/// The shape of a light.
enum class LightType : uint8_t { Directional, Point, Spot };
/// Whether and how a light casts shadows.
enum class LightShadows : uint8_t { None, Hard, Soft };

/// A light of the scene.
class Light : public Component {
public:
    LightType type = LightType::Directional;  ///< directional, point or spot
    Color color = Color::white;               ///< colour of the light
    float intensity = 1.0f;                   ///< brightness multiplier
    float range = 10.0f;                      ///< reach of point and spot lights, world units
    float spotAngle = 30.0f;                  ///< full cone angle of a spot light, degrees
    LightShadows shadows = LightShadows::None;  ///< shadow casting
    float shadowStrength = 1.0f;              ///< 0 (no darkening) .. 1 (full shadow)

    /// The direction the light travels: the object's forward axis.
    Vec3 direction() const;
    /// True when the light casts shadows.
    bool castsShadows() const { return shadows != LightShadows::None; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    int renderSlot = -1;
};

}  // namespace verdant
