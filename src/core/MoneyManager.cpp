/*
 * Credits coin gains and puts them on screen. PlusCoins changes the balance first, then sets icon
 * and amount, and only with isShow goes on to ShowCoinsReward. PlusCoindForDriveUI just writes its
 * label and leaves the balance alone.
 */
#include "core/MoneyManager.h"

#include "core/Money.h"
#include "core/StringManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace verdant {

int MoneyManager::GainIconIndex(int value) {
    // Tested from the largest limit down, so the first match wins: 1,000,000 passes 999,999 and
    // gives 2. Results stay within 0 to 5, which lets PlusCoins index the six icons unchecked.
    if (value > 124'999'999) return 5;
    if (value > 24'999'999) return 4;
    if (value > 4'999'999) return 3;
    if (value > 999'999) return 2;
    if (value > 199'999) return 1;
    return 0;
}

void MoneyManager::Awake() { Instance = this; }

void MoneyManager::PlusCoins(int value, bool isShow, bool isWait, bool isSound) {
    (void)isWait;
    Money::Add(value);
    for (Ref<GameObject>& icon : plusCoinsImage) {
        if (GameObject* go = icon.Get()) go->SetActive(false);
    }
    if (GameObject* chosen = plusCoinsImage[GainIconIndex(value)].Get()) chosen->SetActive(true);
    if (Text* label = plusCoinText.Get()) label->text = StringManager::FormatMoney(value);
    if (isShow) {
        // Kept in the field because ShowCoinsReward takes no argument; a later direct call reuses
        // this choice.
        isSoundShowCoinsReward = isSound;
        ShowCoinsReward();
    }
}

void MoneyManager::ShowCoinsReward() {
    if (GameObject* popup = plusCoinPanel.Get()) popup->SetActive(true);
    SetValueShowReward(true);
    if (isSoundShowCoinsReward) {
        if (AudioSource* source = audioSource.Get()) source->PlayOneShot(vayClip);
    }
}

void MoneyManager::SetValueShowReward(bool isCoins) {
    if (GameObject* panel = rewardPanel.Get()) panel->SetActive(true);
    if (GameObject* popup = plusCoinPanel.Get()) popup->SetActive(isCoins);
}

void MoneyManager::PlusCoindForDriveUI(int value) {
    Text* label = plusCoinForDriveText.Get();
    if (!label) return;
    label->text = "+" + StringManager::FormatMoney(value);
    // Off and on again in one go, so the label's appearance animation starts over.
    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
}

}  // namespace verdant
