#pragma once
// The settings of section "Config" (the six of the saver, ScreenScale and IdleDelay) and the profile
// functions over the settings store.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/app_state.h"

namespace fp {

struct Engine;
class SettingsStore;

// The program's name as the key path uses it (the file name without extension).
inline constexpr const char* kApplicationName = "frostpane";
inline constexpr const char* kConfigSection = "Config";
// The desktop's key, holding "ScreenSaveUsePassword".
inline constexpr const char* kDesktopKey = "Control Panel\\Desktop";

// One of the settings (the six of the saver, ScreenScale for big screens, IdleDelay for the idle
// launcher): its stored name,
// default and field.
struct SettingInfo {
  const char* name;
  int32_t defaultValue;
  int32_t Settings::*member;
};
// In their stored (and reading) order.
inline constexpr SettingInfo kSettingsTable[] = {
    {"SoundEnabled", 0, &Settings::SoundEnabled},
    {"TrueSaverEnabled", 1, &Settings::TrueSaverEnabled},
    {"TrueSaverDelay", 300, &Settings::TrueSaverDelay},
    {"ForceNoComplexClip", 0, &Settings::ForceNoComplexClip},
    {"ForceLoadGraphics", 0, &Settings::ForceLoadGraphics},
    {"ForceRandomSeed", -1, &Settings::ForceRandomSeed},
    {"ScreenScale", kScaleFill, &Settings::ScreenScale},
    {"IdleDelay", 600, &Settings::IdleDelay},
};
const SettingInfo* FindSetting(std::string_view name);  // case-insensitive; nullptr if unknown
// The field of the setting spelt exactly `name` (as the command line's --set takes it); nullptr if
// unknown.
int32_t* SettingField(Settings& s, std::string_view name);
// Reads "Name=Value" as the command line gives a setting (`--set`, `config`): the name in any
// letter case, answered in the table's spelling; the value a 4-byte integer as the store reads it
// (decimal or 0x hexadecimal); ScreenScale 0 to 8, IdleDelay from 1. False with a message naming what is wrong.
bool ParseSettingAssignment(std::string_view text, const SettingInfo*& info, int32_t& value,
                            std::string& error);

// "Software\<company key>\frostpane\<section>".
std::string ProfileKeyPath(const Engine& e, std::string_view section);
// The store of this engine (e.app.configRoot, else the environment's folder).
SettingsStore OpenSettingsStore(const Engine& e);

// The stored value, or def when the key cannot be opened or the value cannot be read. Opening
// the section creates the key path (and the file) when it is missing.
int32_t GetProfileInt(Engine& e, const char* section, const char* name, int32_t def);
// Stores a 4-byte integer value; answers success.
bool WriteProfileInt(Engine& e, const char* section, const char* name, int32_t value);

// Reads the settings of section "Config" into e.app.settings, in their stored order. In
// Preview the true saver is forced on with a delay of 5 seconds, whatever is stored.
void ReadSettings(Engine& e);

}  // namespace fp
