#pragma once
// Loadable libraries with named exports: the stand-in for the platform's dynamic loading, which
// the password services are reached through. The registry starts with the two password
// libraries of the desktop, "MPR.DLL" with "PwdChangePasswordA" and "PASSWORD.CPL" with
// "VerifyScreenSavePwd"; tests make a library or an export missing to see each path.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace fp {

struct Engine;

using FARPROC = void (*)();
// The exports' signatures (the owner and window are native window handles, 0 for none).
using PwdChangePasswordProc = int32_t (*)(Engine& e, const char* provider, std::intptr_t owner,
                                          uint32_t reserved1, uint32_t reserved2);
using VerifyScreenSavePwdProc = int32_t (*)(Engine& e, std::intptr_t window);

// A loaded library: what its handle points to.
struct LoadedLibrary {
  std::string name;
};
using HMODULE = LoadedLibrary*;

class LibraryRegistry {
 public:
  // An empty registry; Standard() has the password libraries.
  LibraryRegistry() = default;
  static LibraryRegistry Standard();

  void AddLibrary(const std::string& name);
  void AddExport(const std::string& library, const std::string& name, FARPROC proc);
  void RemoveLibrary(const std::string& name);
  void RemoveExport(const std::string& library, const std::string& name);

  HMODULE Load(const std::string& name);
  FARPROC Find(HMODULE module, const std::string& name) const;
  bool Free(HMODULE module);
  // Libraries loaded and not yet freed.
  int OpenCount() const { return m_open; }

 private:
  std::map<std::string, std::map<std::string, FARPROC>> m_libraries;  // upper-cased names
  std::map<LoadedLibrary*, std::unique_ptr<LoadedLibrary>> m_loaded;
  int m_open = 0;
};

// The process's registry.
LibraryRegistry& Libraries();
// Puts another registry in place for its lifetime (tests).
class ScopedLibraryRegistry {
 public:
  explicit ScopedLibraryRegistry(LibraryRegistry& registry);
  ~ScopedLibraryRegistry();
  ScopedLibraryRegistry(const ScopedLibraryRegistry&) = delete;
  ScopedLibraryRegistry& operator=(const ScopedLibraryRegistry&) = delete;

 private:
  LibraryRegistry* m_previous;
};

// The platform calls over Libraries(); names are compared without regard to case.
HMODULE LoadLibraryA(const char* name);
FARPROC GetProcAddress(HMODULE module, const char* name);
bool FreeLibrary(HMODULE module);

// The stand-ins' own exports (the password dialogs of password_dialogs.h).
int32_t PwdChangePasswordA(Engine& e, const char* provider, std::intptr_t owner, uint32_t reserved1,
                           uint32_t reserved2);
int32_t VerifyScreenSavePwd(Engine& e, std::intptr_t window);

}  // namespace fp
