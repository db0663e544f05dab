/*
 * Forwards each settings call to the store the runtime installed, or to a process-wide in-memory
 * store when none is installed.
 */
#include "platform/runtime/Settings.h"

#include "platform/core/World.h"
#include "platform/settings/SettingsStore.h"

namespace verdant {

namespace {
// Borrowed, not owned: Runtime installs its own store and puts null back before closing it.
SettingsStore* installed = nullptr;

SettingsStore& MemoryStore() {
    // Lives until the process ends, so values written without a runtime are still there after a
    // later runtime has come and gone.
    static SettingsStore memory;  // never opened: serves reads and writes from memory
    return memory;
}
}  // namespace

SettingsStore& SettingsAccess::Store() const { return installed ? *installed : MemoryStore(); }
void SettingsAccess::Install(SettingsStore* store) { installed = store; }

int SettingsAccess::GetInt(std::string_view key, int d) const { return Store().GetInt(key, d); }
float SettingsAccess::GetFloat(std::string_view key, float d) const { return Store().GetFloat(key, d); }
std::string SettingsAccess::GetString(std::string_view key, std::string_view d) const {
    return Store().GetString(key, d);
}
void SettingsAccess::SetInt(std::string_view key, int v) const { Store().SetInt(key, v); }
void SettingsAccess::SetFloat(std::string_view key, float v) const { Store().SetFloat(key, v); }
void SettingsAccess::SetString(std::string_view key, std::string_view v) const { Store().SetString(key, v); }
bool SettingsAccess::HasKey(std::string_view key) const { return Store().HasKey(key); }
void SettingsAccess::DeleteKey(std::string_view key) const { Store().DeleteKey(key); }
void SettingsAccess::DeleteAll() const { Store().DeleteAll(); }
bool SettingsAccess::Save() const {
    // True here means pending, not written; the runtime's flush at the end of the frame does the
    // writing.
    if (World::HasCurrent() && World::Current().InFrame()) return true;  // the frame's end commits
    return Store().Flush();
}

}  // namespace verdant
