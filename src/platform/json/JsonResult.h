// src/platform/json/JsonResult.h
// The outcome of reading JSON text.
#pragma once

#include <string>

namespace verdant {

/// Whether JSON text could be read, and if not, why and where.
struct JsonResult {
    bool ok = true;     ///< True when the text was read.
    std::string error;  ///< Empty on success; otherwise the reason with the byte offset where it was found.

    /// True when the text was read.
    explicit operator bool() const { return ok; }
};

}  // namespace verdant
