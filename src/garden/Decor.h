// src/garden/Decor.h
// A placed decoration: which catalogue item it is (written to the garden save), and a press on its
// collider that opens the decoration editor on it. The press is the garden's: it neither plants a
// seed nor places another decoration under it.
#pragma once

#include "platform/core/Engine.h"

#include <string>

namespace verdant {

/// Marks a decoration in the garden (on the root of every decoration template).
class Decor : public Component {
public:
    std::string ItemId;  ///< the catalogue id of the decoration

    void OnMouseDown() override;
};

}  // namespace verdant
