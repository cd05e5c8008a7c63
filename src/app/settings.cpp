/*
 * Ties setting names to fields of Settings through kSettingsTable, whose rows give a name, a
 * member pointer and a default. Look-up, parsing of Name=Value texts and loading from the store
 * all walk that table.
 */
#include "app/settings.h"

#include "core/engine.h"
#include "platform/settings/settings_store.h"
#include "platform/text.h"

namespace fp {

namespace {}  // namespace

const SettingInfo* FindSetting(std::string_view name) {
  for (const SettingInfo& info : kSettingsTable) {
    if (EqualNoCase(info.name, name)) return &info;
  }
  return nullptr;
}

// Unlike FindSetting, this compares case as well, so a name spelt in another case gives nullptr.
int32_t* SettingField(Settings& s, std::string_view name) {
  for (const SettingInfo& info : kSettingsTable) {
    if (name == info.name) return &(s.*info.member);
  }
  return nullptr;
}

// Writes value only on success and error only on failure; info may already be set when a value is
// refused.
bool ParseSettingAssignment(std::string_view text, const SettingInfo*& info, int32_t& value,
                            std::string& error) {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    error = "\"" + std::string(text) + "\" is not of the form Name=Value";
    return false;
  }
  // The first '=' splits the text: "IdleDelay=5" has it at 9, giving the 9-character name and "5".
  // Any further '=' stays in the digits.
  const std::string_view name = text.substr(0, eq), digits = text.substr(eq + 1);
  info = FindSetting(name);
  if (info == nullptr) {
    error = "unknown setting \"" + std::string(name) + "\"; the settings are:";
    for (const SettingInfo& s : kSettingsTable) error += std::string(" ") + s.name;
    return false;
  }
  std::optional<int32_t> v = SettingsStore::ParseInt(digits);
  if (!v) {
    error = std::string(info->name) + " must be an integer (a 4-byte value), not \"" +
            std::string(digits) + "\"";
    return false;
  }
  // Comparing member pointers identifies the setting however its name was typed. A factor of 8
  // passes and 9 is refused.
  if (info->member == &Settings::ScreenScale && (*v < kScaleFill || *v > 8)) {
    error =
        "ScreenScale is -1 (fill the screen), 0 (the largest whole factor) or a factor from 1 to "
        "8, not " +
        std::to_string(*v);
    return false;
  }
  if (info->member == &Settings::IdleDelay && *v < 1) {
    error = "IdleDelay is a number of seconds from 1, not " + std::to_string(*v);
    return false;
  }
  value = *v;
  return true;
}

std::string ProfileKeyPath(const Engine& e, std::string_view section) {
  std::string key = "Software\\";
  key += e.app.companyKey;
  key += '\\';
  key += kApplicationName;
  key += '\\';
  key += section;
  return key;
}

SettingsStore OpenSettingsStore(const Engine& e) { return SettingsStore(e.app.configRoot); }

int32_t GetProfileInt(Engine& e, const char* section, const char* name, int32_t def) {
  SettingsStore store = OpenSettingsStore(e);
  std::string key = ProfileKeyPath(e, section);
  if (!store.OpenKey(key, true)) return def;
  // A value that cannot be read gives the default, just like a key that cannot be opened.
  return store.ReadInt(key, name).value_or(def);
}

bool WriteProfileInt(Engine& e, const char* section, const char* name, int32_t value) {
  SettingsStore store = OpenSettingsStore(e);
  return store.WriteInt(ProfileKeyPath(e, section), name, value);
}

void ReadSettings(Engine& e) {
  for (const SettingInfo& info : kSettingsTable) {
    e.app.settings.*info.member = GetProfileInt(e, kConfigSection, info.name, info.defaultValue);
  }
  // Has to follow the loop, which would overwrite these values. Only the settings in memory
  // change, not the store.
  if (e.app.runMode == Preview) {
    e.app.settings.TrueSaverEnabled = 1;
    e.app.settings.TrueSaverDelay = 5;
  }
}

}  // namespace fp
