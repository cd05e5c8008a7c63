#pragma once
// Watches a folder and every folder below it for files that are written, made, moved or
// removed (Linux inotify), without blocking: the caller polls. Folders made later are watched
// as they appear.
#include <cstdint>
#include <map>
#include <string>

namespace fp {

class FileWatch {
 public:
  FileWatch() = default;
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Starts watching the folder and its sub-folders; false when the folder cannot be watched.
  bool Start(const std::string& folder);
  // Reads what happened since the last call; true when any file changed.
  bool Poll();

 private:
  void AddTree(const std::string& folder);

  int m_fd = -1;
  std::map<int, std::string> m_folders;  // watch descriptor -> folder
};

}  // namespace fp
