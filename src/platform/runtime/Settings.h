// src/platform/runtime/Settings.h
// The game's view of the settings store: `settings.SetInt("tutor_1_part", 1)`.
// `settings` forwards to the store the runtime installed (the player's profile database); with no
// runtime it uses a store that lives in memory only, so single classes can be tested without one.
// Writes are saved to disk at the end of the frame in which they were made.
#pragma once

#include <string>
#include <string_view>

namespace verdant {

class SettingsStore;

/// Forwards to the installed settings store; holds no state of its own.
class SettingsAccess {
public:
    /// The int under key, or defaultValue when missing or of another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The float under key, or defaultValue when missing or of another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string under key, or defaultValue when missing or of another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    /// Stores an int under key.
    void SetInt(std::string_view key, int value) const;
    /// Stores a float under key.
    void SetFloat(std::string_view key, float value) const;
    /// Stores a string under key.
    void SetString(std::string_view key, std::string_view value) const;
    /// True when key holds a value.
    bool HasKey(std::string_view key) const;
    /// Removes key.
    void DeleteKey(std::string_view key) const;
    /// Removes every key.
    void DeleteAll() const;
    /// Writes pending changes to disk; false when that failed (they stay pending). Inside a running
    /// frame this only confirms them: they reach the disk with the frame's one commit at its end, so
    /// a kill can never leave half of what the frame changed on disk.
    bool Save() const;

    /// The store in use.
    SettingsStore& Store() const;
    /// Installs the store `settings` forwards to (null: back to the in-memory one).
    static void Install(SettingsStore* store);
};

/// The settings store of the game.
inline constexpr SettingsAccess settings{};

}  // namespace verdant
