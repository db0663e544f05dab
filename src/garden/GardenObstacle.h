// src/garden/GardenObstacle.h
// The stones and trees that stand on and around the player's plots. Each keeps its ground from
// planting and decorations until it is removed, and once removed (a stone broken by the pickaxe, a
// tree felled by the axe) it stays away at every start: the flag "stone" + its object's name is set
// to 1 in the settings store (stones and trees share the prefix, so give every obstacle its own
// name). Tapping one while the inventory holds none of its tool shows the missing-tool panel with
// that tool's icon.
#pragma once

#include "platform/core/Engine.h"

#include <string>
#include <string_view>

namespace verdant {

/// What stones and trees share (see the top of this file).
class GardenObstacle : public Component {
public:
    /// Prefix of the removal flag; the object's name follows it.
    static constexpr std::string_view kFlagPrefix = "stone";

    std::string idTool;  ///< the tool the player must own for the missing-tool panel to stay closed

    /// The settings-store key of this obstacle's removal flag.
    std::string FlagKey() const;
    /// Shows the missing-tool panel with the icon of idTool.
    void OpenPanel();
    /// True for a stone (the pickaxe breaks it), false for a tree (the axe fells it).
    virtual bool IsStone() const = 0;
    /// Removes the obstacle for good.
    virtual void Destroy();

    void Start() override;
    void Update() override;

protected:
    /// Stores the removal flag and removes the object.
    void RemoveForGood();
};

/// A stone; broken by the pickaxe.
class Stone : public GardenObstacle {
public:
    Stone() { idTool = "Shovel"; }
    bool IsStone() const override { return true; }
    /// Removes the stone for good and reports it ("Destroy stone").
    void Destroy() override;
};

/// A tree; felled by the axe.
class Tree : public GardenObstacle {
public:
    Tree() { idTool = "Axe"; }
    bool IsStone() const override { return false; }
};

}  // namespace verdant
