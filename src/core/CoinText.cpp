#include "core/CoinText.h"

#include "core/Money.h"
#include "core/StringManager.h"
#include "platform/ui/Text.h"

namespace verdant {

void CoinText::Start() {
    coinText = GetComponent<Text>();
    if (!coinText) Log::Warning("[CoinText] '" + gameObject().name() + "' has no text label to show coins on.");
}

void CoinText::Update() {
    // The store serves reads from memory, so reading every frame costs a map look-up.
    if (Text* label = coinText.Get()) label->text = StringManager::FormatMoney(Money::Coins());
}

}  // namespace verdant
