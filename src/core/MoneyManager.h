// src/core/MoneyManager.h
// Coin gains as the player sees them: credits the balance, picks one of six coin-pile icons by the
// size of the gain, and shows the gain popup inside the reward panel, with its sound when asked.
// One per scene, reached through Instance (a later one replaces an earlier one).
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

#include <array>

namespace verdant {

class AudioSource;
class Text;

/// The coin-gain popup of the game screen.
class MoneyManager : public Component {
public:
    /// The manager of the current scene.
    static inline Ref<MoneyManager> Instance;

    /// Number of gain icons, from the smallest pile to the largest.
    static constexpr int kGainIconCount = 6;

    std::array<Ref<GameObject>, kGainIconCount> plusCoinsImage;  ///< gain icons, smallest first; one shows at a time
    Ref<GameObject> plusCoinPanel;         ///< the coin-gain popup
    Ref<Text> plusCoinText;                ///< the gained amount
    Ref<AudioSource> audioSource;          ///< plays the gain sound
    AudioClipPtr vayClip;                  ///< the gain sound
    bool isSoundShowCoinsReward = false;   ///< whether the popup plays vayClip
    Ref<Text> plusCoinForDriveText;        ///< "+amount" label that animates in when activated
    Ref<GameObject> rewardPanel;           ///< the panel the popup sits in

    /// The icon a gain shows: 0 for anything up to 199,999 (losses too), up to 5 above 124,999,999.
    static int GainIconIndex(int value);

    void Awake() override;

    /// Credits value (the balance stops at 0 and at its largest value), picks the icon, sets the
    /// amount text, and with isShow opens the popup (playing the sound when isSound). isWait has no effect.
    void PlusCoins(int value, bool isShow, bool isWait, bool isSound);
    /// Opens the popup inside the reward panel, with the gain sound when isSoundShowCoinsReward.
    void ShowCoinsReward();
    /// Opens the reward panel, with the coin popup in it exactly when isCoins.
    void SetValueShowReward(bool isCoins);
    /// Shows "+amount" on the short label and restarts its appearance.
    void PlusCoindForDriveUI(int value);
};

}  // namespace verdant
