/*
 * Runs the wardrobe: it makes two copies of each outfit template, one for the preview stand and
 * one for the player's body, and lets the player look at, buy and wear outfits and accessories.
 * CreateWardrobe must come first; it fills the model slots, reads the stored choice and builds the
 * cards. From then on currentPlayer and currentItem hold what is worn, lookedAt and lookedAtItem
 * what the stand shows, and itemTab decides which pair the buy and select buttons act on.
 * Selecting something owned writes the setting, then refreshes details, stand, body and outlines.
 */
#include "customisation/PlayerCustomManager.h"

#include "analytics/FirebaseAnalyticsManager.h"
#include "core/Money.h"
#include "core/Notice.h"
#include "core/StringManager.h"
#include "customisation/PlayerCustomItem.h"
#include "customisation/PlayerCustomTrigger.h"
#include "customisation/PlayerInfo.h"
#include "items/HeldItemDisplay.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "player/PlayerController.h"

#include <string>

namespace verdant {

namespace {

// The worn outfit and accessory are stored under these keys as zero-based indices, unlike the
// ownership keys below, which count from 1.
constexpr const char* kPlayerKey = "player";
constexpr const char* kItemKey = "item";
// Outfits 1, 2 and 58 are every player's from the start.
constexpr int kGivenOutfits[] = {2, 1, 58};

std::string OwnedPlayerKey(int index) { return "owned_player_" + std::to_string(index + 1); }
std::string OwnedItemKey(int index) { return "owned_item_" + std::to_string(index + 1); }

// True only for an index inside the list whose reference still resolves, so callers can
// dereference the element right after it. An index of -1, one past the end and an empty slot all
// give false.
template <class T>
bool At(const std::vector<T>& v, int index) {
    return index >= 0 && static_cast<size_t>(index) < v.size() && v[static_cast<size_t>(index)].Get() != nullptr;
}

// Lets the catalogue's lists be shorter than the number of outfits. With three prices, index 5
// gets the fallback 0, which the buying code takes as free. Returning by value also suits
// std::vector<bool>, whose elements are no real references.
template <class T>
T ValueAt(const std::vector<T>& v, int index, T fallback = T()) {
    return index >= 0 && static_cast<size_t>(index) < v.size() ? v[static_cast<size_t>(index)] : fallback;
}

void Show(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

void ShowButton(const Ref<Button>& button, bool shown) {
    if (Button* b = button.Get()) Show(&b->gameObject(), shown);
}

}  // namespace

// Static, so other code can ask without holding the wardrobe. With no instance it falls back to
// the scene's trigger; an instance without a trigger counts as closed.
bool PlayerCustomManager::IsOpen() {
    const PlayerCustomManager* w = Instance.Get();
    const PlayerCustomTrigger* t = w ? w->trigger.Get() : PlayerCustomTrigger::Instance.Get();
    return t && t->IsOpen();
}

void PlayerCustomManager::Awake() {
    Instance = this;
    // With no templates yet, creation is left to a later CreateWardrobe call; creating now would
    // set created and leave the wardrobe empty for good.
    if (!playerInfos.empty()) CreateWardrobe();
}

// Builds everything once; the created flag makes later calls return at once. The order matters:
// models and holders first, since StoredPlayer rejects a stored outfit without a worn copy, then
// the stored choice, then the cards, stand and body that read it.
void PlayerCustomManager::CreateWardrobe() {
    if (created) return;
    created = true;
    Instance = this;
    for (int number : kGivenOutfits) settings.SetInt("owned_player_" + std::to_string(number), 1);
    settings.SetInt(OwnedItemKey(0), 1);  // the bare look

    PlayerCustomItemInfo& info = playerCustomItemInfos;
    const size_t n = playerInfos.size();
    // Sized for every template up front, so a missing template leaves an empty slot and the later
    // outfits keep their indices.
    info.models.resize(n);
    info.modelsOnSceneInfos.resize(n);
    itemCustomItemInfos.playerInfos.resize(n);
    itemCustomItemInfos.playerInfosOnSceneInfos.resize(n);
    Transform* shop = playerInfosShopParent.Get();
    Transform* worn = playerInfosParent.Get();
    const int wornLayer = worn ? worn->gameObject().layer() : kDefaultLayer;
    for (size_t i = 0; i < n; ++i) {
        const Template* t = playerInfos[i];
        if (!t) continue;
        GameObject* preview = Instantiate(*t, shop);
        GameObject* body = Instantiate(*t, worn);
        if (!preview || !body) continue;
        preview->SetActive(false);
        body->SetActive(false);
        SetLayerRecursive(preview->transform(), kPreviewLayer);
        SetLayerRecursive(body->transform(), wornLayer);
        info.models[i] = preview;
        info.modelsOnSceneInfos[i] = body;
        itemCustomItemInfos.playerInfos[i] = preview->GetComponent<PlayerInfo>();
        itemCustomItemInfos.playerInfosOnSceneInfos[i] = body->GetComponent<PlayerInfo>();
    }
    ReadStoredChoice();
    // Page 1 holds the outfits. created is already set, so this also fills in the details of the
    // outfit ReadStoredChoice picked.
    OnClickOpenPanel(1);
    UpdateAllInfo();
    SetInfoItem();
    SetItem();
}

// The outfit index to wear according to the settings. A stored index is taken only if it is in
// range, has a worn copy and is owned; otherwise startPlayer is used, or 0 when that is out of
// range. With 60 outfits, a stored 75 gives startPlayer.
int PlayerCustomManager::StoredPlayer() const {
    const int n = OutfitCount();
    const int fallback = startPlayer >= 0 && startPlayer < n ? startPlayer : 0;
    const int stored = settings.GetInt(kPlayerKey, fallback);
    if (stored < 0 || stored >= n || !At(playerCustomItemInfos.modelsOnSceneInfos, stored) || !IsOwned(stored)) {
        return fallback;
    }
    return stored;
}

int PlayerCustomManager::StoredItem() const {
    const int stored = settings.GetInt(kItemKey, 0);
    if (stored < 0 || stored >= ItemCount() || !IsOwnedItem(stored)) return 0;
    return stored;
}

void PlayerCustomManager::ReadStoredChoice() {
    const int n = OutfitCount();
    const int storedPlayer = settings.GetInt(kPlayerKey, startPlayer);
    currentPlayer = StoredPlayer();
    // Without the HasKey test, a startPlayer out of range would be reported as a bad stored choice
    // on a device that has stored nothing yet.
    if (n > 0 && storedPlayer != currentPlayer && settings.HasKey(kPlayerKey)) {
        Log::Warning("[PlayerCustomManager] Stored outfit " + std::to_string(storedPlayer) +
                     " is not an owned outfit of 0.." + std::to_string(n - 1) + "; wearing outfit " +
                     std::to_string(currentPlayer) + ".");
    }
    const int storedItem = settings.GetInt(kItemKey, 0);
    currentItem = StoredItem();
    if (storedItem != currentItem) {
        Log::Warning("[PlayerCustomManager] Stored accessory " + std::to_string(storedItem) +
                     " is not an owned accessory of 0.." + std::to_string(ItemCount() - 1) + "; wearing none.");
    }
    lookedAt = currentPlayer;
    lookedAtItem = currentItem;
}

bool PlayerCustomManager::IsOwned(int index) const {
    if (index < 0 || index >= OutfitCount()) return false;
    return ValueAt(playerCustomItemInfos.isVip, index, false) || settings.GetInt(OwnedPlayerKey(index), 0) == 1;
}

bool PlayerCustomManager::IsOwnedItem(int index) const {
    if (index < 0 || index >= ItemCount()) return false;
    return ValueAt(itemCustomItemInfos.isVip, index, false) || settings.GetInt(OwnedItemKey(index), 0) == 1;
}

// The cards are built first, because UpdateInfoUI outlines the worn one among them.
void PlayerCustomManager::UpdateAllInfo() {
    SetInfo();
    SetSkin(true);
    ShowModel(currentPlayer);
    UpdateInfoUI(currentPlayer);
}

void PlayerCustomManager::SetInfo() {
    Transform* parent = playerCustomItemParent.Get();
    if (!playerCustomItemPref || !parent || !playerCustomItems.empty()) return;
    const PlayerCustomItemInfo& info = playerCustomItemInfos;
    const int n = OutfitCount();
    for (int i = 0; i < n; ++i) {
        GameObject* card = Instantiate(*playerCustomItemPref, parent);
        PlayerCustomItem* item = card ? card->GetComponent<PlayerCustomItem>() : nullptr;
        if (!item) {
            Log::Error("[PlayerCustomManager] The outfit card template has no PlayerCustomItem.");
            return;
        }
        card->SetName("Outfit" + std::to_string(i + 1));
        if (!ValueAt(info.isShow, i, true)) card->SetActive(false);
        playerCustomItems.emplace_back(item);
    }
    // Cards 0..2 keep their places; the rest follow in reverse, so the newest outfits come first.
    for (int k = 3; k < n; ++k) {
        Transform& t = playerCustomItems[static_cast<size_t>(k)]->transform();
        // With n = 6, cards 3, 4 and 5 go to places 5, 4 and 3, giving the order 0, 1, 2, 5, 4, 3.
        // Only the sibling order changes; playerCustomItems stays sorted by index, which the
        // lookups rely on.
        if (t.parent() == parent) t.SetSiblingIndex(n + 2 - k);
    }
    for (int i = 0; i < n; ++i) {
        PlayerCustomItem& card = *playerCustomItems[static_cast<size_t>(i)];
        const bool vip = ValueAt(info.isVip, i, false);
        if (vip) card.PaintVip(); else card.PaintDefault();
        Show(card.vipColorPanel.Get(), vip);
        Show(card.vipIconPanel.Get(), vip);
        Show(card.defaultIconPanel.Get(), !vip);
        for (const Ref<Image>& icon : card.iconImage) {
            if (Image* image = icon.Get()) image->sprite = ValueAt(info.sprites, i, std::string());
        }
        if (Text* name = card.nameText.Get()) name->text = ValueAt(info.names, i, std::string());
        if (Text* price = card.priceText.Get()) {
            price->text = IsOwned(i) ? "" : StringManager::FormatMoney(ValueAt(info.costMoney, i, 0));
        }
        // The listeners hold a Ref and look it up on each press, so a press after the wardrobe is
        // gone does nothing.
        const Ref<PlayerCustomManager> self(*this);
        if (Button* open = card.openButton.Get()) {
            open->onClick.AddListener([self, i] {
                if (PlayerCustomManager* w = self.Get()) w->LookAtOutfit(i);
            });
        }
        if (Button* lock = card.closeButton.Get()) {
            Show(&lock->gameObject(), !IsOwned(i));
            lock->onClick.AddListener([self, i] {
                if (PlayerCustomManager* w = self.Get()) w->LookAtLockedOutfit(i);
            });
        }
    }
}

// Takes the same steps as SetInfo for the accessories, except that the cards keep the catalogue
// order and each is filled in the pass that creates it.
void PlayerCustomManager::SetInfoItem() {
    Transform* parent = smileCustomItemParent.Get();
    if (!smileCustomItemPref || !parent || !itemCustomItems.empty()) return;
    const SmileItemCustomItemInfo& info = itemCustomItemInfos;
    const Ref<PlayerCustomManager> self(*this);
    for (int i = 0; i < ItemCount(); ++i) {
        GameObject* cardObject = Instantiate(*smileCustomItemPref, parent);
        PlayerCustomItem* card = cardObject ? cardObject->GetComponent<PlayerCustomItem>() : nullptr;
        if (!card) {
            Log::Error("[PlayerCustomManager] The accessory card template has no PlayerCustomItem.");
            return;
        }
        cardObject->SetName("Accessory" + std::to_string(i + 1));
        if (!ValueAt(info.isShow, i, true)) cardObject->SetActive(false);
        itemCustomItems.emplace_back(card);
        const bool vip = ValueAt(info.isVip, i, false);
        if (vip) card->PaintVip(); else card->PaintDefault();
        Show(card->vipColorPanel.Get(), vip);
        Show(card->vipIconPanel.Get(), vip);
        Show(card->defaultIconPanel.Get(), !vip);
        for (const Ref<Image>& icon : card->iconImage) {
            if (Image* image = icon.Get()) image->sprite = ValueAt(info.sprites, i, std::string());
        }
        if (Text* name = card->nameText.Get()) name->text = ValueAt(info.names, i, std::string());
        if (Text* price = card->priceText.Get()) {
            price->text = IsOwnedItem(i) ? "" : StringManager::FormatMoney(ValueAt(info.costMoney, i, 0));
        }
        if (Button* open = card->openButton.Get()) {
            open->onClick.AddListener([self, i] {
                if (PlayerCustomManager* w = self.Get()) w->LookAtItem(i);
            });
        }
        if (Button* lock = card->closeButton.Get()) {
            Show(&lock->gameObject(), !IsOwnedItem(i));
            lock->onClick.AddListener([self, i] {
                if (PlayerCustomManager* w = self.Get()) w->LookAtLockedItem(i);
            });
        }
    }
    OutlineSelectedItem(currentItem);
}

// Shows an outfit on the stand without wearing it: currentPlayer, the setting and the body stay as
// they are. OutlineSelected comes last because UpdateInfoUI clears the outlines and marks only the
// worn card.
void PlayerCustomManager::LookAtOutfit(int index) {
    if (index < 0 || index >= OutfitCount()) return;
    ShowModel(index);
    UpdateInfoUI(index);
    OutlineSelected(index);
}

void PlayerCustomManager::LookAtLockedOutfit(int index) {
    if (index < 0 || index >= OutfitCount()) return;
    LookAtOutfit(index);
    // Events carry the zero-based index: outfit index 4 is sent as 4, though its ownership key
    // ends in 5.
    FirebaseAnalyticsManager::Send("on_click_to_show_player_" + std::to_string(index));
}

// The three controls exclude each other: the worn mark, the select button, or the buy button with
// its price. worn wins over owned.
void PlayerCustomManager::DetailButtons(bool worn, bool owned, int price) {
    ShowButton(buyButton, !worn && !owned);
    ShowButton(selectButton, !worn && owned);
    Show(selectedButton.Get(), worn);
    if (Text* p = priceText.Get()) p->text = !worn && !owned ? StringManager::FormatMoney(price) : "";
}

void PlayerCustomManager::UpdateInfoUI(int index) {
    if (index < 0 || index >= OutfitCount()) return;
    itemTab = false;
    lookedAt = index;
    if (Text* name = nameText.Get()) name->text = ValueAt(playerCustomItemInfos.names, index, std::string());
    // Worn is judged from the setting, so a caller that changes the outfit must store it before
    // coming here, as OnClickSelect does.
    DetailButtons(index == StoredPlayer(), IsOwned(index), ValueAt(playerCustomItemInfos.costMoney, index, 0));
    for (const Ref<PlayerCustomItem>& card : playerCustomItems) {
        if (PlayerCustomItem* c = card.Get()) c->SetOutline(false);
    }
    if (At(playerCustomItems, currentPlayer)) playerCustomItems[static_cast<size_t>(currentPlayer)]->SetOutline(true, selectedColor);
}

void PlayerCustomManager::OutlineSelected(int index) {
    for (const Ref<PlayerCustomItem>& card : playerCustomItems) {
        if (PlayerCustomItem* c = card.Get()) c->SetOutline(false);
    }
    if (At(playerCustomItems, index)) playerCustomItems[static_cast<size_t>(index)]->SetOutline(true, activeColor);
    // The worn card is painted second, so it keeps selectedColor when it is also the one being
    // looked at.
    if (At(playerCustomItems, currentPlayer)) playerCustomItems[static_cast<size_t>(currentPlayer)]->SetOutline(true, selectedColor);
}

// Returns true when the outfit is owned at the end, also if it was owned before, in which case
// nothing is charged. isFree skips the payment, and isShow goes on to select the outfit.
bool PlayerCustomManager::OnClickBuy(int index, bool isFree, bool isShow) {
    if (index < 0 || index >= OutfitCount()) return false;
    if (!IsOwned(index)) {
        const int price = ValueAt(playerCustomItemInfos.costMoney, index, 0);
        // A refused TrySpend ends the purchase before any flag is written. A price of 0 never asks
        // Money at all.
        if (!isFree && price > 0 && !Money::TrySpend(price)) {
            Notice::Show(kNotEnoughCoins);
            return false;
        }
        settings.SetInt(OwnedPlayerKey(index), 1);
        settings.Save();
        FirebaseAnalyticsManager::Send("buy_player_" + std::to_string(index));
    }
    if (At(playerCustomItems, index)) {
        PlayerCustomItem& card = *playerCustomItems[static_cast<size_t>(index)];
        if (Button* lock = card.closeButton.Get()) Show(&lock->gameObject(), false);
        if (Text* price = card.priceText.Get()) price->text = "";
    }
    if (isShow) OnClickSelect(index);
    return true;
}

void PlayerCustomManager::OnClickSelect(int index) {
    if (index < 0 || index >= OutfitCount()) return;
    if (!IsOwned(index) || !At(playerCustomItemInfos.modelsOnSceneInfos, index)) {
        // Only what the player owns is worn: an unowned outfit is shown with the buy button.
        LookAtOutfit(index);
        return;
    }
    currentPlayer = index;
    // Stored before UpdateInfoUI, which compares with StoredPlayer; the other way round the new
    // outfit would still show the select button.
    settings.SetInt(kPlayerKey, index);
    settings.Save();
    UpdateInfoUI(index);
    ShowModel(index);
    WearBody();
    OutlineSelected(index);
}

void PlayerCustomManager::ShowModel(int index) {
    for (const Ref<GameObject>& model : playerCustomItemInfos.models) Show(model.Get(), false);
    if (At(playerCustomItemInfos.models, index)) Show(playerCustomItemInfos.models[static_cast<size_t>(index)].Get(), true);
    lookedAt = index;
    // On the accessory page the item being tried on moves along to the new model; otherwise the
    // stand shows the worn one. ShowItem dresses the copy at lookedAt, so that is set first.
    ShowItem(itemTab ? lookedAtItem : currentItem);
    SetPitch(index);
}

void PlayerCustomManager::SetPitch(int index) {
    // The pitch follows the worn outfit: a look at an outfit on the stand leaves the body's sound.
    const int worn = index == currentPlayer ? index : currentPlayer;
    // Chosen by display name, not index, so renaming that outfit in the catalogue would drop its
    // higher pitches: 2.0 for walking and 1.5 for jumping, against 1.0 for the others.
    const bool high = ValueAt(playerCustomItemInfos.names, worn, std::string()) == "Labubu";
    PlayerController* controller = playerController.Get();
    if (!controller) return;
    if (AudioSource* walk = controller->walkAudioSourse.Get()) walk->SetPitch(high ? 2.0f : 1.0f);
    if (AudioSource* jump = controller->jumpAudioSourse.Get()) jump->SetPitch(high ? 1.5f : 1.0f);
}

void PlayerCustomManager::SetSkin(bool isOpen) {
    skinShown = isOpen;
    WearBody();
}

void PlayerCustomManager::WearBody() {
    // What an earlier hide switched off comes back first, so a body swapped while hidden is whole
    // when it is worn again.
    for (const Ref<Renderer>& r : hiddenRenderers) {
        if (Renderer* renderer = r.Get()) renderer->SetEnabled(true);
    }
    hiddenRenderers.clear();
    const auto& bodies = playerCustomItemInfos.modelsOnSceneInfos;
    if (!bodies.empty()) {
        GameObject* body = At(bodies, currentPlayer) ? bodies[static_cast<size_t>(currentPlayer)].Get() : nullptr;
        for (const Ref<GameObject>& other : bodies) {
            if (other.Get() != body) Show(other.Get(), false);
        }
        if (body) {
            // Compared before playerModel is overwritten; afterwards the two would match and the
            // held item would not be handed to the new body.
            const bool changed = playerModel.Get() != body;
            Show(body, true);
            playerModel = body;
            if (PlayerController* controller = playerController.Get()) {
                // Each body is a separate copy with its own animator, so the controller must be
                // pointed at the new one or it would keep driving the hidden body.
                controller->animator = body->GetComponentInChildren<Animator>(true);
                // The held item moves to the new body's hand.
                if (HeldItemDisplay* hand = controller->heldItemDisplay.Get(); hand && changed && hand->currentItem) {
                    hand->HandleItemSelected(hand->currentItem);
                }
            }
            // The accessory holder belongs to the copy as well, so the accessory has to be shown
            // again on this body.
            SetItem();
        }
        SetPitch(currentPlayer);
    }
    if (!skinShown) HideBodyRenderers();
}

void PlayerCustomManager::HideBodyRenderers() {
    GameObject* model = playerModel.Get();
    if (!model) return;
    // Renderers, not the objects: the animator and the hand's hold point keep working while hidden.
    for (Renderer* r : model->GetComponentsInChildren<Renderer>(false)) {
        // Renderers already off stay out of the list; WearBody would otherwise switch on parts
        // that were hidden for another reason. The check also keeps the repeated calls from
        // LateUpdate from adding duplicates.
        if (!r->enabled()) continue;
        r->SetEnabled(false);
        hiddenRenderers.emplace_back(*r);
    }
}

void PlayerCustomManager::LateUpdate() {
    // Whatever was attached to the body since it was hidden (an item taken into the hand) hides too.
    if (!skinShown) HideBodyRenderers();
}

void PlayerCustomManager::RandomPlayer() {
    const int n = OutfitCount();
    if (n <= 0) return;
    // A pick that is not owned is only shown on the stand, because OnClickSelect wears nothing
    // unowned.
    OnClickSelect(Random::Range(0, n));
}

void PlayerCustomManager::LeftRightArrowPlayer(bool isRight) {
    const int n = OutfitCount();
    if (n <= 0) return;
    // Steps from the outfit on the stand, not the worn one, and wraps: with 60 outfits, right from
    // 59 gives 0 and left from 0 gives 59. OnClickSelect then wears an owned outfit at once and
    // only shows an unowned one.
    int next = lookedAt + (isRight ? 1 : -1);
    if (next < 0) next = n - 1;
    if (next >= n) next = 0;
    OnClickSelect(next);
}

void PlayerCustomManager::ShowModelForSmileItemPanel() {
    OnClickSelect(StoredPlayer());
    // Must follow OnClickSelect, which puts the stored outfit back on the stand but clears itemTab
    // through UpdateInfoUI.
    itemTab = true;
    UpdateInfoUIItem(currentItem);
    ShowItem(currentItem);
}

void PlayerCustomManager::OnClickOpenPanel(int index) {
    for (size_t i = 0; i < panels.size(); ++i) Show(panels[i].Get(), static_cast<int>(i) == index);
    for (size_t i = 0; i < ImagePanels.size(); ++i) {
        if (Image* image = ImagePanels[i].Get()) image->color = static_cast<int>(i) == index ? activePanelColor : defaultPanelColor;
    }
    // Page 0 holds the accessories; without panels the outfits stay the active kind. Only the
    // other pages get their details refreshed here, while ShowModelForSmileItemPanel fills them in
    // for the accessories.
    itemTab = index == 0 && !panels.empty();
    if (!itemTab && created) UpdateInfoUI(lookedAt);
}

void PlayerCustomManager::ShowPlayerCustomPanel() {
    if (IsOpen()) return;
    if (PlayerCustomTrigger* t = trigger.Get()) t->OnClickOpenPlayerPanel(true, true);
    Show(gameplayCanvas.Get(), false);
    // The stand starts on what is worn, on the outfit page.
    OnClickOpenPanel(1);
    LookAtOutfit(currentPlayer);
    OnOpenChanged.Invoke(true);
}

void PlayerCustomManager::ExitMenu() {
    if (PlayerCustomTrigger* t = trigger.Get()) t->OnClickOpenPlayerPanel(false, true);
    Show(gameplayCanvas.Get(), true);
    OnOpenChanged.Invoke(false);
}

// Tries an accessory on the preview copy only; the worn body is dressed by SetItem, which this
// does not call.
void PlayerCustomManager::LookAtItem(int index) {
    if (index < 0 || index >= ItemCount()) return;
    ShowItem(index);
    UpdateInfoUIItem(index);
    OutlineSelectedItem(index);
}

void PlayerCustomManager::LookAtLockedItem(int index) {
    if (index < 0 || index >= ItemCount()) return;
    LookAtItem(index);
    FirebaseAnalyticsManager::Send("on_click_to_show_item_" + std::to_string(index));
}

void PlayerCustomManager::UpdateInfoUIItem(int index) {
    if (index < 0 || index >= ItemCount()) return;
    itemTab = true;
    lookedAtItem = index;
    if (Text* name = nameText.Get()) name->text = ValueAt(itemCustomItemInfos.names, index, std::string());
    DetailButtons(index == StoredItem(), IsOwnedItem(index), ValueAt(itemCustomItemInfos.costMoney, index, 0));
    for (const Ref<PlayerCustomItem>& card : itemCustomItems) {
        if (PlayerCustomItem* c = card.Get()) c->SetOutline(false);
    }
    if (At(itemCustomItems, currentItem)) itemCustomItems[static_cast<size_t>(currentItem)]->SetOutline(true, selectedColor);
}

void PlayerCustomManager::OutlineSelectedItem(int index) {
    for (const Ref<PlayerCustomItem>& card : itemCustomItems) {
        if (PlayerCustomItem* c = card.Get()) c->SetOutline(false);
    }
    if (At(itemCustomItems, index)) itemCustomItems[static_cast<size_t>(index)]->SetOutline(true, activeColor);
    if (At(itemCustomItems, currentItem)) itemCustomItems[static_cast<size_t>(currentItem)]->SetOutline(true, selectedColor);
}

// Works like OnClickBuy, but has no free option, and success always goes on to select the
// accessory.
bool PlayerCustomManager::OnClickBuyItem(int index) {
    if (index < 0 || index >= ItemCount()) return false;
    if (!IsOwnedItem(index)) {
        const int price = ValueAt(itemCustomItemInfos.costMoney, index, 0);
        if (price > 0 && !Money::TrySpend(price)) {
            Notice::Show(kNotEnoughCoins);
            return false;
        }
        settings.SetInt(OwnedItemKey(index), 1);
        settings.Save();
        FirebaseAnalyticsManager::Send("buy_item_" + std::to_string(index));
    }
    if (At(itemCustomItems, index)) {
        PlayerCustomItem& card = *itemCustomItems[static_cast<size_t>(index)];
        if (Button* lock = card.closeButton.Get()) Show(&lock->gameObject(), false);
        if (Text* price = card.priceText.Get()) price->text = "";
    }
    OnClickSelectItem(index);
    return true;
}

void PlayerCustomManager::OnClickSelectItem(int index) {
    if (index < 0 || index >= ItemCount()) return;
    if (!IsOwnedItem(index)) {
        LookAtItem(index);
        return;
    }
    currentItem = index;
    // Stored before UpdateInfoUIItem, which judges what is worn by StoredItem.
    settings.SetInt(kItemKey, index);
    settings.Save();
    UpdateInfoUIItem(index);
    ShowItem(index);
    SetItem();
    OutlineSelectedItem(index);
}

// The outfit comes from lookedAt and the accessory from index: with outfit 4 on the stand,
// ShowItem(2) puts accessory 2 on preview copy 4. The worn copy has its own holder, served by
// SetItem.
void PlayerCustomManager::ShowItem(int index) {
    lookedAtItem = index;
    const auto& holders = itemCustomItemInfos.playerInfos;
    if (At(holders, lookedAt)) holders[static_cast<size_t>(lookedAt)]->ShowOnly(index);
}

void PlayerCustomManager::SetItem() {
    const auto& holders = itemCustomItemInfos.playerInfosOnSceneInfos;
    if (At(holders, currentPlayer)) holders[static_cast<size_t>(currentPlayer)]->ShowOnly(currentItem);
}

// itemTab picks the catalogue, so a method that changes the page or the details must leave it
// right, or the button would buy from the wrong list.
void PlayerCustomManager::BuyLookedAt() {
    if (itemTab) {
        OnClickBuyItem(lookedAtItem);
    } else {
        OnClickBuy(lookedAt, false, true);
    }
}

void PlayerCustomManager::SelectLookedAt() {
    if (itemTab) {
        OnClickSelectItem(lookedAtItem);
    } else {
        OnClickSelect(lookedAt);
    }
}

void PlayerCustomManager::SetLayerRecursive(Transform& objTransform, int layer) {
    objTransform.gameObject().SetLayer(layer);
    // A layer belongs to a single object and is not inherited, so every descendant has to be set
    // as well.
    for (Transform* child : objTransform.Children()) SetLayerRecursive(*child, layer);
}

}  // namespace verdant
