// src/garden/PlantTools.h
// What the tools do when the player taps the world with one selected in the hotbar:
//  - "Shovel" digs up a growing seed at once, or a grown plant with all its fruits (a plant still
//    bearing fruit asks first, through the dig-up question when the scene has one); not used up;
//  - "Watering" adds kWaterSeconds of growth to a seed or a fruit; not used up, no cooldown;
//  - "Pickaxe" breaks a stone, using up one pickaxe (no pickaxe taken: the stone stays);
//  - "Axe" fells a tree; not used up.
// The shovel and the watering can save the garden. A tap is a press and release without a drag
// (WorldTap.h), so turning the camera never digs anything up. The tool is the entry the hotbar
// shows selected: when a used-up entry leaves the inventory the selection is gone with it, and a
// tool never acts on the entry that slid into its place.
#pragma once

#include "platform/core/Engine.h"

#include <string_view>

namespace verdant {

class Button;
class Camera;
class FruitGrowth;
class FruitPlantSpawner;
class SeedGrowth;
class Text;

/// Gives the shovel, the watering can, the pickaxe and the axe their actions.
class PlantTools : public Component {
public:
    /// Seconds of growth one splash of the watering can adds.
    static constexpr float kWaterSeconds = 180.0f;

    Ref<Camera> mainCamera;          ///< the player camera, taken when first started
    Ref<SeedGrowth> seed;            ///< the last seed acted on
    Ref<FruitGrowth> fruit;          ///< the last fruit acted on
    Ref<FruitPlantSpawner> plant;    ///< the last plant acted on (waiting for the dig-up answer)
    Ref<GameObject> digPanel;        ///< asks before a plant bearing fruit is dug up; may be absent
    Ref<Text> digQuestion;           ///< its question
    Ref<Button> digConfirmButton;    ///< digs the plant up
    Ref<Button> digCancelButton;     ///< keeps it

    /// Acts with the tool toolId on whatever the ray from the screen point hits; true when it did something.
    bool UseAt(std::string_view toolId, Vec2 screenPoint);
    /// Digs up the plant waiting for the answer, and closes the question.
    void ConfirmDig();
    /// Keeps the plant waiting for the answer, and closes the question.
    void CancelDig();

    void Start() override;
    void Update() override;

private:
    bool Dig(GameObject& hit);
    bool Water(GameObject& hit);
    bool Break(GameObject& hit, std::string_view toolId);
    bool Fell(GameObject& hit);
    void DigUp(GameObject& target);
};

}  // namespace verdant
