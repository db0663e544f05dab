// tests/support/TempFolder.h
// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace verdant::testing {

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/verdant-test-XXXXXX";
        if (mkdtemp(pattern) != nullptr) path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder, or empty when it could not be made.
    const std::string& Path() const { return path; }
    /// A path inside the folder.
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

}  // namespace verdant::testing
