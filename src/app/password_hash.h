#pragma once
// The saver password at rest: only a salted, deliberately slow hash (yescrypt) is kept, in the
// desktop's key next to "ScreenSaveUsePassword"; the password itself is never stored or logged.
#include <string>

namespace fp {

struct Engine;

// The desktop key's value that holds the hash.
inline constexpr const char* kPasswordHashValue = "ScreenSave_Data";

// A new hash of password with a fresh random salt; false when hashing fails.
bool HashPassword(const std::string& password, std::string& hash);
// Whether password matches hash (compared in constant time); false for a malformed hash.
bool CheckPassword(const std::string& password, const std::string& hash);

// Whether a hash is stored.
bool HasStoredPassword(Engine& e);
// Whether password is the stored one; with none stored only the empty password is.
bool StoredPasswordMatches(Engine& e, const std::string& password);
// Stores a new password: a non-empty one as its hash with the desktop's option on; the empty
// one removes the hash and turns the option off. Answers success.
bool StorePassword(Engine& e, const std::string& password);

// Overwrites a text that held a password.
void WipeText(std::string& text);

}  // namespace fp
