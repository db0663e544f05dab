// src/platform/clients/ClientsService.h
// The frame hook of the outside services: at the start of every frame it hands the installed ad
// client the frame's real time (AdClient::Tick), so the network's callbacks reach the game on the
// game thread, before the frame's updates, and keep coming while the game's time is paused.
// The runtime adds it to the world: world.GetOrAddService<ClientsService>().
#pragma once

#include "platform/core/EngineService.h"

namespace verdant {

class World;

/// Delivers the outside services' callbacks once per frame.
class ClientsService final : public EngineService {
public:
    /// Made by World::GetOrAddService.
    explicit ClientsService(World& world) : home(world) {}

    void OnFrameBegin() override;

private:
    World& home;
};

}  // namespace verdant
