/*
 * Adds a snapshot of the current bots to the caller's JSON, searching the world afresh on each
 * call.
 */
#include "bots/BotDebugView.h"

#include "bots/BotBehavior.h"
#include "bots/BotNameGenerator.h"

namespace verdant::BotDebugView {

void Write(JsonWriter& w) {
    // Writes a bare key, so the caller must already have a JSON object open.
    w.Key("bots");
    w.BeginArray();
    for (BotBehavior* bot : FindObjectsOfType<BotBehavior>()) {
        const BotNameGenerator* names = bot->GetComponentInChildren<BotNameGenerator>(true);
        const Vec3 p = bot->transform().position();
        w.Element();
        w.BeginObject();
        w.Key("name");
        // Without a name generator below it, the bot goes by its object's name.
        w.String(names ? names->nameBot : bot->gameObject().name());
        w.Key("state");
        w.String(BotStateName(bot->currentState));
        w.Key("x");
        w.Float(p.x);
        w.Key("z");
        w.Float(p.z);
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace verdant::BotDebugView
