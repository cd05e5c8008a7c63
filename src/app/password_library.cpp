/*
 * Resolves library and export names to functions linked into the program, behind calls shaped like
 * the platform's. Load gives out a handle, Find goes from the handle to the library's name and on
 * to its export, and Free ends the handle. The free functions work on whichever registry Current()
 * points at.
 */
#include "app/password_library.h"

#include <cctype>

namespace fp {

namespace {

std::string Upper(const std::string& s) {
  std::string out = s;
  // toupper is undefined for negative values, hence the cast to unsigned char first.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Returns the pointer itself by reference, so that ScopedLibraryRegistry can redirect it.
LibraryRegistry*& Current() {
  static LibraryRegistry standard = LibraryRegistry::Standard();
  static LibraryRegistry* current = &standard;
  return current;
}

}  // namespace

LibraryRegistry LibraryRegistry::Standard() {
  LibraryRegistry r;
  r.AddLibrary("MPR.DLL");
  r.AddExport("MPR.DLL", "PwdChangePasswordA", reinterpret_cast<FARPROC>(&PwdChangePasswordA));
  r.AddLibrary("PASSWORD.CPL");
  r.AddExport("PASSWORD.CPL", "VerifyScreenSavePwd",
              reinterpret_cast<FARPROC>(&VerifyScreenSavePwd));
  return r;
}

void LibraryRegistry::AddLibrary(const std::string& name) { m_libraries[Upper(name)]; }

// Creates the library if it is absent and replaces an export of the same name.
void LibraryRegistry::AddExport(const std::string& library, const std::string& name, FARPROC proc) {
  // Export names keep their case, as the platform's do.
  m_libraries[Upper(library)][name] = proc;
}

void LibraryRegistry::RemoveLibrary(const std::string& name) { m_libraries.erase(Upper(name)); }

void LibraryRegistry::RemoveExport(const std::string& library, const std::string& name) {
  auto it = m_libraries.find(Upper(library));
  if (it != m_libraries.end()) it->second.erase(name);
}

HMODULE LibraryRegistry::Load(const std::string& name) {
  if (m_libraries.find(Upper(name)) == m_libraries.end()) return nullptr;
  // Each call makes its own handle: loading one library twice counts 2 in m_open and needs two
  // Free calls.
  auto module = std::make_unique<LoadedLibrary>();
  module->name = Upper(name);
  HMODULE handle = module.get();
  m_loaded[handle] = std::move(module);
  ++m_open;
  return handle;
}

FARPROC LibraryRegistry::Find(HMODULE module, const std::string& name) const {
  auto loaded = m_loaded.find(module);
  if (loaded == m_loaded.end()) return nullptr;
  // Looked up by name each time, so a library removed after loading yields nullptr here.
  auto library = m_libraries.find(loaded->second->name);
  if (library == m_libraries.end()) return nullptr;
  auto proc = library->second.find(name);
  return proc == library->second.end() ? nullptr : proc->second;
}

bool LibraryRegistry::Free(HMODULE module) {
  auto loaded = m_loaded.find(module);
  if (loaded == m_loaded.end()) return false;
  m_loaded.erase(loaded);
  --m_open;
  return true;
}

LibraryRegistry& Libraries() { return *Current(); }

// Nested scopes must end in reverse order, because each restores the pointer it found.
ScopedLibraryRegistry::ScopedLibraryRegistry(LibraryRegistry& registry) : m_previous(Current()) {
  Current() = &registry;
}

ScopedLibraryRegistry::~ScopedLibraryRegistry() { Current() = m_previous; }

HMODULE LoadLibraryA(const char* name) {
  return name == nullptr ? nullptr : Libraries().Load(name);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  return name == nullptr ? nullptr : Libraries().Find(module, name);
}

bool FreeLibrary(HMODULE module) { return Libraries().Free(module); }

}  // namespace fp
