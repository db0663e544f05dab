/*
 * Reports the wrong-typed values gathered during one read as a single warning, or stays silent
 * when there were none.
 */
#include "platform/json/JsonFields.h"

#include "platform/log/Log.h"

namespace verdant::Json::detail {

void ReadContext::Report() const {
    if (defaulted == 0) return;
    Log::Warning("[Json] " + std::to_string(defaulted) + " value(s) of the wrong type read as defaults; first: \"" +
                 std::string(firstKey) + "\" at offset " + std::to_string(firstOffset));
}

}  // namespace verdant::Json::detail
