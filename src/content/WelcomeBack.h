// src/content/WelcomeBack.h
// The panel that greets a player coming back after the game was closed a while: how long they were
// away and what ripened in their garden meanwhile, by kind ("3 Carrot, 6 Strawberry"). It looks once,
// a few frames after the garden was rebuilt (fruits on plants come back on their plants' first
// updates), and only speaks when something ripened. What was ripe already when the player left is
// read from the stored garden as this start found it: each stored fruit's growth against its
// ripening time, the same rule the garden ripens it by.
#pragma once

#include "platform/core/Engine.h"

#include <map>
#include <string>

namespace verdant {

class Text;

/// Shows the welcome-back panel once per start when the garden ripened while the game was closed.
class WelcomeBack : public Component {
public:
    static constexpr float kMinSecondsAway = 120.0f;  ///< shorter breaks get no greeting
    static constexpr int kFramesAfterLoad = 3;         ///< frames the plants get to show their fruit

    Ref<GameObject> panel;  ///< the panel (hidden until it has something to say)
    Ref<Text> message;      ///< its text

    /// The greeting for seconds away and the ripe kinds listed ("3 Carrot, 6 Strawberry").
    static std::string Greeting(float secondsAway, const std::string& ripeList);

    /// Ripe fruits by kind in a stored garden's text (none for text that cannot be read).
    static std::map<std::string, int> RipeInStoredGarden(const std::string& stored);

    /// Builds the panel on a canvas of its own under parent (the scene root when null).
    static WelcomeBack& Build(Transform* parent);

    void Awake() override;
    void Update() override;

private:
    std::string storedAtStart;  // the stored garden before this start rebuilt (and re-saved) it
    int framesLoaded = 0;
    bool done = false;
};

}  // namespace verdant
