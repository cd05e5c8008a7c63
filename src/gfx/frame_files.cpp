/*
 * Builds the names of a set's numbered frame files and counts how many exist in a row.
 * FirstFrameFileName picks the starting name, NextFrameFileName turns it into the following one in
 * place, and FramePath puts the images folder in front before the disk is asked. CountFrameFiles
 * runs that chain until a path is too long, a file is absent or the folder's entry count is
 * reached.
 */
#include "gfx/frame_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace fp {

bool FramePath(const std::string& imagesFolder, const std::string& name, std::string& path) {
  // The path is filled in even when the result is false; 99 characters still pass, 100 do not.
  path = imagesFolder + name;
  return path.size() < kFramePathSize;
}

bool FrameFileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

void FirstFrameFileName(const std::string& imagesFolder, std::string& name,
                        const std::string& setName) {
  name = setName + "/" + setName + "1.bmp";
  std::string path;
  if (FramePath(imagesFolder, name, path) && FrameFileExists(path)) return;
  // This name is not tested, so callers must check that the file exists.
  name = setName + "/" + setName + "01.bmp";
}

void NextFrameFileName(std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  if (dot == std::string::npos) return;
  // Trailing nines roll over from the right: 199 turns into 100 and then 200.
  std::size_t i = dot;
  while (i > 0 && name[i - 1] == '9') {
    name[i - 1] = '0';
    --i;
  }
  if (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '8') {
    ++name[i - 1];
  } else {
    name.insert(i, 1, '1');  // 9 became 10, 99 became 100
  }
}

bool SetNameFitsPath(const std::string& setName) { return setName.find('\0') == std::string::npos; }

int32_t CountFrameFiles(const std::string& imagesFolder, const std::string& setName) {
  // c_str() would end the path at an embedded NUL and name another folder.
  if (!SetNameFitsPath(setName)) return 0;
  // The set's folder cannot hold more frames than it has entries, whatever the names are.
  int64_t entries = 0;
  {
    std::string folder;
    if (!FramePath(imagesFolder, setName, folder)) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    while (const dirent* entry = ::readdir(dir)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++entries;
    }
    ::closedir(dir);
  }
  std::string name, path;
  FirstFrameFileName(imagesFolder, name, setName);
  int32_t count = 0;
  while (count < entries && FramePath(imagesFolder, name, path) && FrameFileExists(path)) {
    ++count;
    NextFrameFileName(name);
  }
  return count;
}

}  // namespace fp
