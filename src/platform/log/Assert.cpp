/*
 * Builds one error line shaped "[Assert] file:line: condition: message", dropping the last part
 * when message is empty, and logs it before aborting.
 */
#include "platform/log/Assert.h"

#include "platform/log/Log.h"

#include <cstdlib>
#include <string>

namespace verdant::detail {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    std::string text = "[Assert] ";
    text += file;
    text += ":" + std::to_string(line) + ": " + condition;
    if (!message.empty()) {
        text += ": ";
        text += message;
    }
    Log::Error(text);
    std::abort();
}

}  // namespace verdant::detail
