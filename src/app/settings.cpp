#include "app/settings.h"

#include "app/engine.h"
#include "platform/settings/settings_store.h"

namespace fp {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

const SettingInfo* FindSetting(std::string_view name) {
  for (const SettingInfo& info : kSettingsTable) {
    if (EqualNoCase(info.name, name)) return &info;
  }
  return nullptr;
}

int32_t* SettingField(Settings& s, std::string_view name) {
  for (const SettingInfo& info : kSettingsTable) {
    if (name == info.name) return &(s.*info.member);
  }
  return nullptr;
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
  if (e.app.runMode == Preview) {
    e.app.settings.TrueSaverEnabled = 1;
    e.app.settings.TrueSaverDelay = 5;
  }
}

}  // namespace fp
