/*
 * Reports changes in a folder tree through one non-blocking inotify descriptor. Start opens it and
 * AddTree puts a watch on each folder it can reach, since inotify does not watch recursively. Poll
 * drains the queued events, uses the descriptor-to-path map to extend the watches to new folders,
 * and boils the rest down to one yes or no.
 */
#include "platform/file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace fp {

namespace {

constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                             IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

// Editors' own files beside the one being saved (backups, swap files, vim's probe "4913").
bool EditorScratch(const char* name) {
  const std::string n = name;
  auto endsWith = [&n](const char* tail) {
    const std::string t = tail;
    return n.size() >= t.size() && n.compare(n.size() - t.size(), t.size(), t) == 0;
  };
  return n.empty() || n[0] == '.' || n[0] == '#' || endsWith("~") || endsWith(".swp") ||
         endsWith(".swx") || n == "4913";
}

}  // namespace

FileWatch::~FileWatch() {
  if (m_fd >= 0) close(m_fd);
}

void FileWatch::AddTree(const std::string& folder) {
  // The watch is set before the folder is listed, so a sub-folder made meanwhile shows up in the
  // listing or as an event.
  const int wd = inotify_add_watch(m_fd, folder.c_str(), kEvents | IN_ONLYDIR);
  if (wd < 0) return;
  // Adding a folder already watched gives the same descriptor, so the entry is overwritten, not
  // doubled.
  m_folders[wd] = folder;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code typeError;
    // is_directory follows links, so links are ruled out separately; a link to a parent folder
    // would otherwise recurse without end. The separate error code lets the loop go on past an
    // unreadable entry.
    if (it->is_directory(typeError) && !it->is_symlink(typeError)) AddTree(it->path().string());
  }
}

bool FileWatch::Start(const std::string& folder) {
  if (m_fd >= 0) return false;
  m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_fd < 0) return false;
  AddTree(folder);
  // AddTree returns nothing, so an empty map is the sign that the top folder itself failed.
  // Sub-folders that fail are passed over.
  if (m_folders.empty()) {
    close(m_fd);
    m_fd = -1;
    return false;
  }
  return true;
}

bool FileWatch::Poll() {
  if (m_fd < 0) return false;
  bool changed = false;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t n = read(m_fd, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN: nothing more for now
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
      // Records vary in length, as len counts the name with its padding. Stepping on here, before
      // any continue, keeps the loop from reading the same record for ever.
      at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
      // The kernel has dropped this watch, for instance because the folder was deleted; its
      // descriptor no longer stands for a path.
      if (ev->mask & IN_IGNORED) {
        m_folders.erase(ev->wd);
        continue;
      }
      // Events were lost, so a change is assumed.
      if (ev->mask & IN_Q_OVERFLOW) {
        changed = true;
        continue;
      }
      auto folder = m_folders.find(ev->wd);
      // Events carry only the bare name, so the parent's path comes from the map.
      if ((ev->mask & IN_ISDIR) && (ev->mask & (IN_CREATE | IN_MOVED_TO)) &&
          folder != m_folders.end() && ev->len > 0) {
        AddTree(folder->second + "/" + ev->name);
      }
      // Only files are filtered by name; a folder event counts even when its name starts with a
      // dot.
      if (ev->len > 0 && !(ev->mask & IN_ISDIR) && EditorScratch(ev->name)) continue;
      changed = true;
    }
  }
  return changed;
}

}  // namespace fp
