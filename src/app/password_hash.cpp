/*
 * Hashes passwords with crypt and keeps the result in the settings store, where later checks read
 * it afresh on each call. An empty password stands for having none, both when matching and when
 * storing. The buffers crypt works in live in CryptWork, whose destructor wipes them on every
 * return path.
 */
#include "app/password_hash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

#include "app/settings.h"
#include "core/engine.h"
#include "platform/settings/settings_store.h"

namespace fp {

namespace {

// crypt_data is large (about 32 KiB): kept on the heap and wiped after use.
struct CryptWork {
  crypt_data data;
  CryptWork() { std::memset(&data, 0, sizeof data); }
  ~CryptWork() { explicit_bzero(&data, sizeof data); }
};

// Collects all differences instead of stopping at the first. For "abc" and "abcd" diff starts at 1
// because the lengths differ, three equal characters add nothing, and the answer is false.
bool ConstantTimeEqual(const char* a, const char* b) {
  std::size_t la = std::strlen(a), lb = std::strlen(b);
  unsigned char diff = la == lb ? 0 : 1;
  std::size_t n = la < lb ? la : lb;
  for (std::size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

void WipeText(std::string& text) {
  // Must come before clear(), after which size() is 0. Unlike a plain memset, explicit_bzero is
  // not optimised away.
  if (!text.empty()) explicit_bzero(text.data(), text.size());
  text.clear();
}

bool HashPassword(const std::string& password, std::string& hash) {
  // yescrypt with the library's default cost; the salt comes from the system's random source.
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting) == nullptr) return false;
  auto work = std::make_unique<CryptWork>();
  const char* out = crypt_r(password.c_str(), setting, &work->data);
  // crypt_r signals failure by a null pointer or a string starting with '*', which must not be
  // stored as a hash.
  if (out == nullptr || out[0] == '*') return false;
  hash = out;
  return true;
}

bool CheckPassword(const std::string& password, const std::string& hash) {
  if (hash.empty() || hash[0] != '$') return false;
  auto work = std::make_unique<CryptWork>();
  // The stored hash doubles as the setting, since it carries the method, cost and salt.
  const char* out = crypt_r(password.c_str(), hash.c_str(), &work->data);
  if (out == nullptr || out[0] == '*') return false;
  return ConstantTimeEqual(out, hash.c_str());
}

bool HasStoredPassword(Engine& e) {
  std::optional<std::string> hash =
      OpenSettingsStore(e).ReadString(kDesktopKey, kPasswordHashValue);
  return hash.has_value() && !hash->empty();
}

bool StoredPasswordMatches(Engine& e, const std::string& password) {
  std::optional<std::string> hash =
      OpenSettingsStore(e).ReadString(kDesktopKey, kPasswordHashValue);
  if (!hash.has_value() || hash->empty()) return password.empty();
  return CheckPassword(password, *hash);
}

bool StorePassword(Engine& e, const std::string& password) {
  SettingsStore store = OpenSettingsStore(e);
  if (password.empty()) {
    return store.DeleteValue(kDesktopKey, kPasswordHashValue) &&
           store.WriteInt(kDesktopKey, "ScreenSaveUsePassword", 0);
  }
  std::string hash;
  if (!HashPassword(password, hash)) return false;
  // The option is switched on only once the hash has been written.
  return store.WriteString(kDesktopKey, kPasswordHashValue, hash) &&
         store.WriteInt(kDesktopKey, "ScreenSaveUsePassword", 1);
}

}  // namespace fp
