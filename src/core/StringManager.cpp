#include "core/StringManager.h"

#include <cstdlib>

namespace verdant {

namespace {

// The magnitude as decimal digits; safe for the most negative value too.
std::string Digits(int64_t number) {
    uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    return std::to_string(magnitude);
}

// A part of a countdown padded to two digits, sign in front as "-05".
std::string TwoDigits(int part) {
    std::string digits = Digits(part);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return part < 0 ? "-" + digits : digits;
}

}  // namespace

std::string StringManager::FormatMoney(int64_t number) {
    std::string digits = Digits(number);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 3);
    if (number < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    out += "\u00A2";
    return out;
}

std::string StringManager::ConvertNumberToTime(int number) {
    // Integer division truncates toward zero, so a negative count gives negative parts.
    return TwoDigits(number / 60) + ":" + TwoDigits(number % 60);
}

}  // namespace verdant
