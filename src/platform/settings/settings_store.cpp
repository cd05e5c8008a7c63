/*
 * Keeps registry-like keys and values in INI files below a configuration folder. Locate turns a
 * key path into a file and a section, and each read loads the whole file anew and searches its
 * lines. Writes meet in Update, which holds the folder's lock while it loads the file, changes
 * single lines and has Save put a new file in place by rename. Comments and unknown lines
 * therefore survive a write, and readers need no lock, as they find either the old file or the new
 * one. Load and Save leave the reason for a failure in m_lastError.
 */
#include "platform/settings/settings_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/file_io.h"
#include "platform/text.h"

namespace fp {

namespace {

// A settings file larger than this is not a settings file: it is read as empty and never
// rewritten, so nothing of it is lost.
constexpr std::size_t kMaxFileBytes = 1u << 20;

// A carriage return is cut at the end only. The result points into the caller's text and must not
// outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// "[name]" -> name.
bool SectionHeader(std::string_view line, std::string_view& name) {
  line = Trim(line);
  // The length test comes first, so a lone "[" is not taken for both brackets. "[ a ]" gives "a".
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = Trim(line.substr(1, line.size() - 2));
  return true;
}

// "name = value" -> name, value (value untrimmed on the left of blanks only).
bool KeyLine(std::string_view line, std::string_view& name, std::string_view& value) {
  // The first '=' splits the line, so "a=b=c" is the name "a" with the value "b=c". Lines whose
  // name starts with ';' or '#' are comments and are not matched.
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  name = Trim(line.substr(0, eq));
  if (name.empty() || name.front() == ';' || name.front() == '#') return false;
  value = Trim(line.substr(eq + 1));
  return true;
}

bool ValidName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // These characters would end the line, split it elsewhere or look like a section header when
    // the file is read back.
    if (c == '=' || c == '\n' || c == '\r' || c == '[' || c == ']' || c == '\0') return false;
  }
  return Trim(name).size() == name.size();
}

bool ValidValue(std::string_view value) {
  for (char c : value) {
    if (c == '\n' || c == '\r' || c == '\0') return false;
  }
  // Reading trims values, so outer blanks would be lost; such a value is refused rather than
  // changed. An empty value is allowed.
  return Trim(value).size() == value.size();
}

// Makes every missing folder of path's parent, owner-only.
bool MakeParents(const std::string& path) {
  // Starting at 1 skips the root's slash. For "/a/b/c.ini" it makes "/a" and "/a/b"; the last part
  // has no slash after it and is left out. On failure errno is kept for the caller's message.
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '/') continue;
    std::string dir = path.substr(0, i);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // write may take only part of the data, so the loop goes on from where it stopped. On false
    // errno still holds the reason, which Save reports.
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // "a.ini" gives ".", "/a.ini" gives "/" and "/x/a.ini" gives "/x".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary files of earlier writes of base that were killed before their rename: base +
// kTempInfix + six characters. Only called with the folder's lock held, when no write of the
// file is under way.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = base + kTempInfix;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name(entry->d_name);
    // Length and beginning must both match, so the settings file itself and files with longer
    // names stay. A file that cannot be removed is passed over.
    if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
}

}  // namespace

SettingsStore::SettingsStore(std::string root) : m_root(std::move(root)) {
  // Trailing slashes go because Locate adds its own; a root of "/" alone is kept.
  if (m_root.empty()) m_root = DefaultRoot();
  while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
}

std::string SettingsStore::DefaultRoot() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;  // relative values are to be ignored
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config";
  return "/tmp";  // no home at all: a place that exists rather than the working folder
}

// "Software\V\P\S\T" becomes the file V/P.ini under the root with the section "S\T". Any other
// path, also one below Software with fewer than four parts, goes to the system file with the whole
// path as its section.
bool SettingsStore::Locate(std::string_view keyPath, std::string& file,
                           std::string& section) const {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = keyPath.find('\\', start);
    std::string_view part =
        keyPath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Parts become file and folder names or a section header, so an empty part, "..", a slash, a
    // bracket or a line break refuses the whole path. The set is given with its length because it
    // contains a NUL.
    if (part.empty() || part == "." || part == ".." ||
        part.find_first_of(std::string_view("/\0\n\r[]", 7)) != std::string_view::npos) {
      return false;
    }
    parts.push_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (parts.size() >= 4 && EqualNoCase(parts[0], "Software")) {
    file = m_root + "/" + std::string(parts[1]) + "/" + std::string(parts[2]) + ".ini";
    section.clear();
    for (std::size_t i = 3; i < parts.size(); ++i) {
      if (i > 3) section += '\\';
      section += parts[i];
    }
    return true;
  }
  file = m_root + "/" + m_systemFile;
  section = std::string(keyPath);
  return true;
}

// Reads decimal or 0x numbers and accepts the signed and the unsigned 32-bit range: "4294967295"
// and "0xFFFFFFFF" both give -1. Anything left over after the number makes it no number.
std::optional<int32_t> SettingsStore::ParseInt(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string_view digits = text.substr(2);
    // Eight hex digits fill 32 bits exactly, so v cannot lose any.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : digits) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return std::nullopt;
      v = v * 16 + static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(v);
  }
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  // Ten digits are enough for the largest value and keep the 64-bit sum far from overflow. Leading
  // zeros count towards the ten.
  if (i >= text.size() || text.size() - i > 10) return std::nullopt;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > static_cast<int64_t>(UINT32_MAX)) return std::nullopt;
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

bool SettingsStore::Load(const std::string& path, IniFile& out) const {
  out = IniFile{};
  // Only a regular file is read; the open never waits on a FIFO under the settings' name.
  std::string data, reason;
  const FileOpenResult read = ReadRegularFile(path, kMaxFileBytes, data, reason);
  if (read == FileOpenResult::Missing) return true;  // a missing file is an empty one
  // Everything but a missing file is a failure, so that Update stops instead of writing a nearly
  // empty file over one it could not read.
  if (read != FileOpenResult::Ok) {
    m_lastError = path + ": " +
                  (read == FileOpenResult::Unreadable ? "unreadable (" + reason + ")"
                   : read == FileOpenResult::TooLarge ? std::string("too large for a settings file")
                                                      : reason);
    return false;
  }
  out.exists = true;
  std::size_t start = 0;
  // A newline ends a line and does not start one: "a\nb\n" and "a\nb" both give two lines.
  // Carriage returns are dropped, so a file with CRLF ends is saved with plain newlines.
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.lines.push_back(std::move(line));
    start = end + 1;
  }
  return true;
}

// Needs the folder's lock. The new text goes to a temporary file in the same folder, which is then
// renamed over the old one, so the settings file is never seen half written.
bool SettingsStore::Save(const std::string& path, const IniFile& file, int folderFd) {
  auto fail = [&](int error) {
    m_lastError = path + ": " + SystemReason(error);
    return false;
  };
  std::string data;
  for (const std::string& line : file.lines) {
    data += line;
    data += '\n';
  }
  const std::size_t slash = path.rfind('/');
  // Must come before mkstemp, or it would delete the temporary file of this very write.
  RemoveStaleTemporaries(FolderOf(path),
                         slash == std::string::npos ? path : path.substr(slash + 1));

  std::string temp = path + kTempInfix + "XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return fail(errno);
  temp.assign(name.data());
  int error = 0;
  // The data is flushed before the rename; otherwise a power loss could leave the new name on a
  // file without its contents. The first failure skips the remaining steps.
  bool ok = fchmod(fd, 0600) == 0 && WriteAll(fd, data) && fsync(fd) == 0;
  if (!ok) error = errno;
  // The descriptor is closed in any case, but an error here counts only if nothing failed earlier,
  // so the first reason is the one reported.
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && m_beforeRename && !m_beforeRename(temp)) return false;  // a simulated crash
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    // The error was saved before, since unlink may change errno.
    unlink(temp.c_str());
    return fail(error);
  }
  // The rename itself reaches the disk with the folder's entry.
  if (folderFd >= 0) fsync(folderFd);
  return true;
}

// A refused path, an unreadable file and a missing value all give nullopt; Readable tells an
// unreadable file apart.
std::optional<std::string> SettingsStore::Find(std::string_view keyPath,
                                               std::string_view name) const {
  std::string path, section;
  if (!Locate(keyPath, path, section)) return std::nullopt;
  IniFile file;
  if (!Load(path, file)) return std::nullopt;
  bool inSection = false;
  std::optional<std::string> found;
  for (const std::string& line : file.lines) {
    std::string_view header, key, value;
    if (SectionHeader(line, header)) {
      // A section that occurs twice is read as one, since each header decides anew.
      inSection = EqualNoCase(header, section);
    } else if (inSection && KeyLine(line, key, value) && EqualNoCase(key, name)) {
      found = std::string(value);  // the last one wins, as a hand edit would expect
    }
  }
  return found;
}

namespace {

// Applies one change to the lines of a file; answers whether the lines changed.
bool ApplyChange(std::vector<std::string>& lines, const std::string& section, std::string_view name,
                 std::optional<std::string_view> value, bool createSection) {
  // Without a value the name is deleted; with an empty name only the section is made, if
  // createSection asks for it. The first matching line is replaced in place: "x=1", "x=2" with x
  // set to 3 leaves the single line "x=3".
  bool inSection = false;
  bool sectionSeen = false;
  bool changed = false;
  bool valueWritten = false;
  std::size_t insertAt = lines.size();  // after the last non-blank line of the section
  std::vector<std::string> out;
  out.reserve(lines.size() + 3);
  for (const std::string& line : lines) {
    std::string_view header, key, val;
    if (SectionHeader(line, header)) {
      inSection = EqualNoCase(header, section);
      if (inSection && !sectionSeen) {
        sectionSeen = true;
        // An index into out, not into lines: the two drift apart once duplicates are dropped. It
        // points just behind the header, for a section that is still empty.
        insertAt = out.size() + 1;
      }
    } else if (inSection && !name.empty() && KeyLine(line, key, val) && EqualNoCase(key, name)) {
      if (value && !valueWritten) {
        out.push_back(std::string(name) + "=" + std::string(*value));
        insertAt = out.size();
        valueWritten = true;
      }
      changed = true;  // later duplicates are dropped
      continue;
    }
    out.push_back(line);
    // Blank lines do not move the mark, so a new value lands above the gap that separates this
    // section from the next.
    if (inSection && sectionSeen && !Trim(line).empty()) insertAt = out.size();
  }
  if (!sectionSeen) {
    if (!value && !createSection) return false;  // nothing to delete
    if (!out.empty() && !Trim(out.back()).empty()) out.push_back("");
    out.push_back("[" + section + "]");
    insertAt = out.size();
    changed = true;
  }
  if (value && !valueWritten && !name.empty()) {
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(insertAt),
               std::string(name) + "=" + std::string(*value));
    changed = true;
  }
  // The caller's lines are replaced only at the end and only if something changed.
  if (changed) lines = std::move(out);
  return changed;
}

// The folder's lock, held from the reading of the file to the rename of its new version, so
// that writers of several processes take turns and no temporary file is in use while it is held.
// Closing the descriptor (or the end of the process) releases it.
class FolderLock {
 public:
  ~FolderLock() {
    if (m_fd >= 0) close(m_fd);
  }
  // False with errno set when the folder cannot be opened or locked.
  bool Take(const std::string& folder) {
    // O_CLOEXEC keeps a started program from inheriting the descriptor, which would hold the lock
    // after we close ours.
    m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return false;
    while (flock(m_fd, LOCK_EX) != 0) {
      // Waiting for another writer can be interrupted by a signal; only then is the lock asked for
      // again.
      if (errno != EINTR) return false;
    }
    return true;
  }
  int Fd() const { return m_fd; }

 private:
  int m_fd = -1;
};

}  // namespace

// Applies all changes in order with one rewrite of the file. True also when there was nothing to
// do, such as deleting a value that is not there.
bool SettingsStore::Update(std::string_view keyPath, const std::vector<Change>& changes,
                           bool createSection) {
  m_lastError.clear();
  std::string path, section;
  if (!Locate(keyPath, path, section)) return false;
  bool creates = createSection;
  // All names and values are checked before the lock is taken, so one bad change leaves the file
  // as it was.
  for (const Change& c : changes) {
    if (!c.name.empty() && !ValidName(c.name)) return false;
    if (c.value && !ValidValue(*c.value)) return false;
    if (c.value) creates = true;
  }
  FolderLock lock;
  const std::string folder = FolderOf(path);
  if (!lock.Take(folder)) {
    int error = errno;
    // The folder is made only for a change that writes something; a deletion must not create it. A
    // failed step leaves its errno as the error to report.
    if (error == ENOENT && creates) error = MakeParents(path) && lock.Take(folder) ? 0 : errno;
    if (error != 0 && (error != ENOENT || creates)) {
      m_lastError = folder + ": " + SystemReason(error);
      return false;
    }
    // else: no folder, so nothing to delete; the reading below finds no file
  }
  IniFile file;
  if (!Load(path, file)) return false;
  bool changed = false;
  for (const Change& c : changes) {
    if (ApplyChange(file.lines, section, c.name, c.value, createSection)) changed = true;
  }
  // An unchanged file is not rewritten. A missing one is still saved if creating was asked for:
  // WriteInts with no values leaves an empty file.
  if (!changed && (file.exists || !creates)) return true;
  return Save(path, file, lock.Fd());
}

bool SettingsStore::WriteInts(std::string_view keyPath,
                              const std::vector<std::pair<std::string, int32_t>>& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const auto& v : values) texts.push_back(std::to_string(v.second));
  std::vector<Change> changes;
  for (std::size_t i = 0; i < values.size(); ++i) changes.push_back({values[i].first, texts[i]});
  // One Update for the whole list, so a reader finds either all of the new values or none of them.
  return Update(keyPath, changes, true);
}

bool SettingsStore::Readable(std::string_view keyPath) const {
  std::string path, section;
  // A path that Locate refuses names no file that could be unreadable, so the answer is true, as
  // for a missing file.
  if (!Locate(keyPath, path, section)) return true;
  IniFile file;
  return Load(path, file);
}

bool SettingsStore::OpenKey(std::string_view keyPath, bool create) {
  std::string path, section;
  if (!Locate(keyPath, path, section)) return false;
  IniFile file;
  if (!Load(path, file)) return false;
  for (const std::string& line : file.lines) {
    std::string_view header;
    // Only a section of exactly this name counts; "[A\B]" alone does not make A exist.
    if (SectionHeader(line, header) && EqualNoCase(header, section)) return true;
  }
  if (!create) return false;
  // The search above ran without the lock. Update loads the file again under it, so a section that
  // another process has made meanwhile is not added twice.
  return Update(keyPath, {}, std::nullopt, true);
}

std::optional<int32_t> SettingsStore::ReadInt(std::string_view keyPath,
                                              std::string_view name) const {
  std::optional<std::string> text = Find(keyPath, name);
  if (!text) return std::nullopt;
  // nullopt stands both for a missing value and for text that is not a number.
  return ParseInt(*text);
}

std::optional<std::string> SettingsStore::ReadString(std::string_view keyPath,
                                                     std::string_view name) const {
  return Find(keyPath, name);
}

bool SettingsStore::WriteInt(std::string_view keyPath, std::string_view name, int32_t value) {
  return Update(keyPath, name, std::to_string(value), true);
}

bool SettingsStore::WriteString(std::string_view keyPath, std::string_view name,
                                std::string_view value) {
  return Update(keyPath, name, value, true);
}

bool SettingsStore::DeleteValue(std::string_view keyPath, std::string_view name) {
  // An empty name means "only the section" to ApplyChange and would delete nothing, so it is
  // refused here.
  if (name.empty()) return false;
  return Update(keyPath, name, std::nullopt, false);
}

}  // namespace fp
