// src/core/GameManager.h
// The one object every part of the game reaches through Instance. It holds what many parts share
// (the player and its camera, the desktop-controls flag, the plot-unlock and missing-tool panels,
// which the plots, stones and trees fill and open themselves) and runs the panels that follow world
// objects on screen: the plant information panel (name and growth percentage of a growing seed or
// fruit) and the collect panel (the harvest prompt over the nearest ripe fruit). It also moves the
// player for the teleport buttons and for respawning, plays the interface sounds, and shows and
// hides the tutorial's guide line.
//
// The plant information panel opens with ShowPlantInfo and closes at the next pointer press (not
// the one that opened it), on HidePanel, or when the shown object is removed.
#pragma once

#include "core/IGuideLine.h"
#include "core/IPlantInfoProvider.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace verdant {

class AudioSource;
class Button;
class Camera;
class CanvasGroup;
class Image;
class Text;

/// The game scene's shared references, following panels, teleports and interface sounds.
class GameManager : public Component {
public:
    /// The manager of the current scene.
    static inline Ref<GameManager> Instance;

    bool isPC = true;                          ///< desktop controls; set from the platform at creation (Linux keeps this)
    Ref<Camera> playerCamera;                  ///< the player's camera
    Ref<GameObject> player;                    ///< the player character
    Ref<GameObject> unlockPanelUnlockable;     ///< plot unlock panel
    Ref<Text> nameTextUnlockable;              ///< its heading
    Ref<Text> titleTextUnlockable;             ///< its question
    Ref<Text> costTextUnlockable;              ///< its price
    Ref<Button> confirmButtonUnlockable;       ///< its confirm button
    Ref<Button> cancelButtonUnlockable;        ///< its cancel button
    Ref<GameObject> unlockPanelStone;          ///< missing-tool panel
    Ref<Image> imageIconStone;                 ///< the missing tool's icon on that panel
    Ref<IGuideLine> lineDrawer;                ///< the tutorial's guide line
    Ref<CanvasGroup> plantInfoPanel;           ///< plant information panel
    Ref<Text> plantNameText;                   ///< plant name on that panel
    Ref<Text> plantProgressText;               ///< growth percentage on that panel
    float panelYOffset = 0.0f;                 ///< height of both following panels over their object, screen-height units
    Ref<IPlantInfoProvider> currentPlant;      ///< what the plant information panel shows
    bool justOpened = false;                   ///< the panel opened during this frame's input
    Ref<GameObject> collectPanel;              ///< collect panel (harvest prompt)
    Ref<Transform> collectObj;                 ///< the fruit the collect panel follows
    bool collectPanelShow = false;             ///< the collect panel is shown
    Ref<Transform> seedsPosition;              ///< teleport target by the seed shop
    Ref<Transform> gardenPosition;             ///< teleport target in the player's garden
    Ref<Transform> sellPosition;               ///< teleport target by the sell counter
    std::vector<Ref<Button>> btns;             ///< buttons that click with buttonSound
    Ref<AudioSource> audioSourceForClip;       ///< plays every one-shot interface sound
    AudioClipPtr opsAudioClip;                 ///< respawn sound
    AudioClipPtr buttonSound;                  ///< ordinary button click
    AudioClipPtr buttonSound2;                 ///< purchase click
    Vec3 startPosition;                        ///< where the player stood when the manager started; the respawn point

    /// The growth text of the panel: Timer / GrowDuration clamped to 0..1, as a whole percentage ("49%").
    static std::string PercentText(float timer, float growDuration);

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Opens the plant information panel on a growing seed or fruit (null, or no panel: ignored).
    void ShowPlantInfo(IPlantInfoProvider* plant);
    /// Closes the plant information panel.
    void HidePanel();
    /// Shows the collect panel over obj, or hides it (keeping the last object).
    void ShowCollectPanel(bool value, Transform* obj);
    /// Teleport: puts the player at position's world position.
    void OnClickChangePosition(Transform* position);
    /// Puts the player back where it stood when the scene started, with the respawn sound.
    void Respawn();
    /// Plays a one-shot interface sound.
    void PlaySound(const AudioClipPtr& sound);
    /// The ordinary button click.
    void OnClickBtnSound();
    /// The purchase click.
    void OnClickBtnSound2();
    /// Shows the guide line pointing at value.
    void SetBlackLineStart(Transform* value);
    /// Hides the guide line.
    void SetBlackLineFinish();
    /// Opens an http or https address in the browser (anything else is refused with a warning).
    void OnClickOpenLink(std::string_view url);

private:
    Routine WireButtonSounds();
    void PlaceOver(GameObject& panel, Vec3 worldPosition) const;
    void SetPanelShown(bool shown);

    bool showingPlant = false;  // a plant was given to the panel; its removal closes the panel
};

}  // namespace verdant
