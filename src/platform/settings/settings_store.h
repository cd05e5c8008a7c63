#pragma once
// The per-user settings store, standing in for the registry.
//
// A key path names a file and a section under the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config):
//   "Software\<company>\<application>\<section>"  ->  <company>/<application>.ini, [<section>]
//   any other key path ("Control Panel\Desktop")  ->  the system file (by default
//                                                     frostpane/desktop.ini), [<key path>]
// Values are lines "Name=Value" of 32-bit integers (decimal, or 0x hexadecimal) or texts.
//
// The file is never trusted: a line that cannot be read is kept as it is and its value counts as
// absent, so a damaged or hand-edited file never stops the program. Every write goes to a
// temporary file in the same folder, readable only by its owner, which is then renamed over the
// old one: a crash leaves either the old or the new file whole. Writers take turns on a lock of
// the folder, and each removes the temporary files that killed writers left behind. Folders are
// made owner-only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fp {

class SettingsStore {
 public:
  // root: the configuration folder; empty: $XDG_CONFIG_HOME, else $HOME/.config.
  explicit SettingsStore(std::string root = {});

  // The folder the environment names ($XDG_CONFIG_HOME if set and absolute, else ~/.config).
  static std::string DefaultRoot();

  const std::string& Root() const { return m_root; }
  // File (relative to the root) of key paths outside "Software\...".

  // Where a key path lives. False for a malformed key path (empty parts, "..", slashes).
  bool Locate(std::string_view keyPath, std::string& file, std::string& section) const;

  // Opens a key; with create, makes the folders, the file and the section when they are
  // missing (the registry's create-on-open). Answers whether the key exists afterwards.
  bool OpenKey(std::string_view keyPath, bool create);

  // A value as a 32-bit integer; nullopt when the key or value is absent or unreadable.
  std::optional<int32_t> ReadInt(std::string_view keyPath, std::string_view name) const;
  std::optional<std::string> ReadString(std::string_view keyPath, std::string_view name) const;

  // Set or replace a value (creating the key). Answers success.
  bool WriteInt(std::string_view keyPath, std::string_view name, int32_t value);
  bool WriteString(std::string_view keyPath, std::string_view name, std::string_view value);
  bool DeleteValue(std::string_view keyPath, std::string_view name);
  // Sets several values of one key in a single write of the file: all of them or none.
  bool WriteInts(std::string_view keyPath,
                 const std::vector<std::pair<std::string, int32_t>>& values);

  // Why the last write (or the reading before it) failed: "<file>: <reason>".
  const std::string& LastError() const { return m_lastError; }
  // Whether the key's file can be read: true when it is readable or absent; false with
  // LastError() set ("<file>: <reason>") when it is there but unreadable, not a regular file or
  // too large to be a settings file.
  bool Readable(std::string_view keyPath) const;

  // Test hook: called after the temporary file is complete and before it is renamed; answering
  // false stops there as a crash would (the temporary file stays behind, the write fails).
  using BeforeRenameHook = std::function<bool(const std::string& tempPath)>;
  void SetBeforeRenameHook(BeforeRenameHook hook) { m_beforeRename = std::move(hook); }

  // The integer form of a stored text: decimal (-2147483648 .. 4294967295, the upper half
  // wrapping as a 4-byte value does) or 0x hexadecimal of up to 8 digits, blanks around allowed.
  static std::optional<int32_t> ParseInt(std::string_view text);

 private:
  struct IniFile {
    std::vector<std::string> lines;
    bool exists = false;
  };

  bool Load(const std::string& path, IniFile& out) const;
  // Writes the file under the folder's lock (folderFd: the locked folder, for the sync).
  bool Save(const std::string& path, const IniFile& file, int folderFd);
  struct Change {
    std::string_view name;
    std::optional<std::string_view> value;  // nullopt: delete
  };
  bool Update(std::string_view keyPath, const std::vector<Change>& changes, bool createSection);
  bool Update(std::string_view keyPath, std::string_view name,
              std::optional<std::string_view> value, bool createSection) {
    return Update(keyPath, std::vector<Change>{{name, value}}, createSection);
  }
  std::optional<std::string> Find(std::string_view keyPath, std::string_view name) const;

  std::string m_root;
  std::string m_systemFile = "frostpane/desktop.ini";
  BeforeRenameHook m_beforeRename;
  mutable std::string m_lastError;
};

}  // namespace fp
