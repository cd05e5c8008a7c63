/*
 * Gives the fuzz targets one temporary folder per process and writes their input bytes into files
 * there. ScratchFolder creates the folder on its first call, and it is removed at normal exit.
 * Failing to create the folder or write a file aborts.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_targets.h"

namespace fp::fuzz {

const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/fp-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    // Nothing a target runs reads or writes the user's own settings.
    setenv("XDG_CONFIG_HOME", (pattern + "/xdg").c_str(), 1);
    return pattern;
  }();
  // Constructed after folder and so destroyed before it, which lets the destructor still read the
  // path.
  static const struct Remover {
    ~Remover() {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
  } remover;
  return folder;
}

void PutFile(const std::string& path, const uint8_t* data, std::size_t size) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  // An empty input may come with a null pointer, so fwrite is skipped and the file is left empty.
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fp::fuzz
