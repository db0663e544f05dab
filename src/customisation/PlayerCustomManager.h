// src/customisation/PlayerCustomManager.h
// The player's wardrobe: outfits (whole character looks) and accessories (worn one at a time on top
// of any outfit) that the player buys with coins and chooses to wear.
//
// When the wardrobe is created it marks outfits 1, 2 and 58 and the bare look (accessory 1) owned,
// reads the worn outfit ("player", default startPlayer) and accessory ("item", default 0), makes a
// preview copy (on the stand, layer 31 "CustomPlayer") and a worn copy (the player's body) of every
// outfit template, all inactive, creates one card per outfit and per accessory, and puts the worn
// outfit and accessory on. Only the shown copies are active: the worn body of the current outfit,
// and while the wardrobe is open the preview copy looked at.
//
// Buying takes the price with Money::TrySpend (free and VIP ones cost nothing); with too few coins
// nothing changes and the player is told "Not enough coins". Only owned outfits and accessories
// can be worn: the arrows and the random choice may show an unowned one in the preview, where the
// buy button offers it, but the stored "player" and "item" only ever name owned ones. Stored
// values out of range or not owned fall back to startPlayer and the bare look, with a warning.
//
// Choosing an outfit swaps the body, hands its animator to the player movement and sets the
// footstep and jump pitch (2.0 and 1.5 for the outfit named "Labubu", 1.0 otherwise). The
// first-person camera hides the body with SetSkin(false) (its renderers, so the animator and the
// hand keep working) and shows it again with SetSkin(true); a choice made meanwhile stays hidden.
//
// Without outfit templates (fixtures that build only the player) the wardrobe keeps the one
// playerModel it is given and only hides and shows it.
#pragma once

#include "core/GameEvent.h"
#include "customisation/PlayerCustomItemInfo.h"
#include "platform/core/Engine.h"
#include "platform/ui/UITypes.h"

#include <string>
#include <vector>

namespace verdant {

class Button;
class Image;
class PlayerController;
class PlayerCustomItem;
class PlayerCustomTrigger;
class Renderer;
class Template;
class Text;

/// The wardrobe of outfits and accessories.
class PlayerCustomManager : public Component {
public:
    /// The scene's wardrobe.
    static inline Ref<PlayerCustomManager> Instance;
    /// Raised with true when the wardrobe opens and false when it closes (the banner hides meanwhile).
    static inline GameEvent<bool> OnOpenChanged;
    /// True while the scene's wardrobe is open.
    static bool IsOpen();

    /// Layer the preview copies are drawn on.
    static constexpr int kPreviewLayer = 31;
    /// Name of kPreviewLayer.
    static constexpr const char* kPreviewLayerName = "CustomPlayer";
    /// Price refusal shown to the player.
    static constexpr const char* kNotEnoughCoins = "Not enough coins";

    int startPlayer = 1;                 ///< the outfit worn when none is stored
    Ref<Text> nameText;                  ///< detail area: the name looked at
    Ref<Text> priceText;                 ///< detail area: its price
    Color activeColor{1.0f, 1.0f, 1.0f, 1.0f};      ///< outline of the card looked at
    Color selectedColor{0.35f, 1.0f, 0.35f, 1.0f};  ///< outline of the card worn
    Ref<Button> buyButton;               ///< buys what is looked at
    Ref<Button> selectButton;            ///< wears what is looked at
    Ref<GameObject> selectedButton;      ///< "Selected", shown instead of the buttons for what is worn
    std::vector<Ref<GameObject>> panels;     ///< tab pages: 0 accessories, 1 outfits
    std::vector<Ref<Image>> ImagePanels;     ///< their tab images, same order
    Color defaultPanelColor{0.25f, 0.30f, 0.25f, 1.0f};  ///< tab image of a hidden page
    Color activePanelColor{0.27f, 0.55f, 0.30f, 1.0f};   ///< tab image of the shown page
    Ref<Transform> playerCustomItemParent;          ///< where outfit cards are created
    const Template* playerCustomItemPref = nullptr; ///< the outfit card template
    Ref<Transform> smileCustomItemParent;           ///< where accessory cards are created
    const Template* smileCustomItemPref = nullptr;  ///< the accessory card template
    PlayerCustomItemInfo playerCustomItemInfos;     ///< the outfits
    SmileItemCustomItemInfo itemCustomItemInfos;    ///< the accessories
    Ref<PlayerController> playerController;         ///< gets the worn body's animator and the pitch
    int currentPlayer = 0;               ///< the worn outfit
    int currentItem = 0;                 ///< the worn accessory (0: the bare look)
    Ref<GameObject> gameplayCanvas;      ///< the hotbar, hidden while the wardrobe is open
    Ref<PlayerCustomTrigger> trigger;    ///< switches the views
    std::vector<const Template*> playerInfos;  ///< outfit templates, one per outfit
    Ref<Transform> playerInfosShopParent;  ///< where preview copies are created (the stand)
    Ref<Transform> playerInfosParent;      ///< where worn copies are created (the player)
    std::vector<Ref<PlayerCustomItem>> playerCustomItems;  ///< outfit cards
    std::vector<Ref<PlayerCustomItem>> itemCustomItems;    ///< accessory cards

    Ref<GameObject> playerModel;  ///< the visible body: the worn copy, or the one the scene gives

    /// Builds the copies and cards and wears the stored choice; once (Awake does it when the
    /// templates are set before the wardrobe wakes).
    void CreateWardrobe();
    /// Number of outfits.
    int OutfitCount() const { return static_cast<int>(playerCustomItemInfos.models.size()); }
    /// Number of accessories.
    int ItemCount() const { return static_cast<int>(itemCustomItemInfos.costMoney.size()); }
    /// True when outfit index is VIP or bought.
    bool IsOwned(int index) const;
    /// True when accessory index is VIP or bought.
    bool IsOwnedItem(int index) const;
    /// The outfit and the accessory shown on the stand now.
    int LookedAt() const { return lookedAt; }
    /// The accessory shown on the stand now.
    int LookedAtItem() const { return lookedAtItem; }

    /// Creates the cards, wears the body and shows the worn outfit in the detail area.
    void UpdateAllInfo();
    /// Wears outfit index when it is owned (stored under "player"); an unowned one is only looked at.
    void OnClickSelect(int index);
    /// Acquires outfit index (its price unless isFree, VIP or free) and, with isShow, wears it;
    /// false when the coins are short (nothing changes).
    bool OnClickBuy(int index, bool isFree, bool isShow);
    /// Outline on the card looked at and, over it, the card worn.
    void OutlineSelected(int index);
    /// The detail area for outfit index: name, price and which button shows.
    void UpdateInfoUI(int index);
    /// Shows (true) or hides (false) the worn body; the camera hides it in first person.
    void SetSkin(bool isOpen);
    /// True unless SetSkin(false) hid the body.
    bool IsSkinShown() const { return skinShown; }
    /// Shows tab page index.
    void OnClickOpenPanel(int index);
    /// Closes the wardrobe: the game screen, the hotbar and the banner come back.
    void ExitMenu();
    /// Opens the wardrobe.
    void ShowPlayerCustomPanel();
    /// Looks at (and wears, when owned) a random outfit.
    void RandomPlayer();
    /// Looks at (and wears, when owned) the next or previous outfit, wrapping round.
    void LeftRightArrowPlayer(bool isRight);
    /// The accessory tab: the stand shows the worn outfit.
    void ShowModelForSmileItemPanel();
    /// Looks at outfit index on the stand (a card click).
    void LookAtOutfit(int index);
    /// Looks at a locked outfit: the buy button offers it.
    void LookAtLockedOutfit(int index);

    /// Wears accessory index when owned (stored under "item").
    void OnClickSelectItem(int index);
    /// Acquires accessory index and wears it; false when the coins are short.
    bool OnClickBuyItem(int index);
    /// The detail area for accessory index.
    void UpdateInfoUIItem(int index);
    /// Outline for the accessory cards.
    void OutlineSelectedItem(int index);
    /// Puts the worn accessory on the worn body.
    void SetItem();
    /// Looks at accessory index on the stand (a card click).
    void LookAtItem(int index);
    /// Looks at a locked accessory: the buy button offers it.
    void LookAtLockedItem(int index);

    /// Presses the buy button's action (buys what is looked at on the shown tab).
    void BuyLookedAt();
    /// Presses the select button's action.
    void SelectLookedAt();
    /// True while the accessory tab is shown.
    bool ItemTabShown() const { return itemTab; }

    void Awake() override;
    void LateUpdate() override;

private:
    void SetInfo();
    void SetInfoItem();
    void ShowModel(int index);
    void ShowItem(int index);
    void SetPitch(int index);
    void SetLayerRecursive(Transform& objTransform, int layer);
    void ReadStoredChoice();
    void WearBody();
    void HideBodyRenderers();
    void DetailButtons(bool worn, bool owned, int price);
    int StoredPlayer() const;
    int StoredItem() const;

    std::vector<Ref<Renderer>> hiddenRenderers;  // what SetSkin(false) switched off
    bool created = false;
    bool skinShown = true;
    bool itemTab = false;
    int lookedAt = 0;
    int lookedAtItem = 0;
};

}  // namespace verdant
