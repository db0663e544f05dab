// src/core/CoinText.h
// A balance label: shows the coin balance and follows every change within one frame, whoever made it.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class Text;

/// Keeps the text label on its own object showing the coin balance.
class CoinText : public Component {
public:
    Ref<Text> coinText;  ///< the label it drives (taken from its own object when first started)

    void Start() override;
    void Update() override;
};

}  // namespace verdant
