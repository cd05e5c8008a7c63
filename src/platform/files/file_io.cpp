/*
 * Reads regular files through a checked descriptor and writes files through a temporary one that
 * is renamed at the end. The readers all go through OpenRegularFile, which reports a result and a
 * reason. FileWriter runs Open, Write or Stream, then Commit; an empty m_temp means there is
 * nothing to rename or remove, and Abandon cleans up after any failure.
 */
#include "platform/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace fp {

std::string SystemReason(int error) {
  char buffer[128];
  // The GNU form answers a pointer that may or may not be the buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return text != nullptr ? text : "unknown error";
}

int OpenRegularFile(const std::string& path, FileOpenResult& result, std::string& reason) {
  result = FileOpenResult::Ok;
  reason.clear();
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here; O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    // ENOTDIR means that a part of the path is a file, so the wanted file cannot exist either.
    result =
        error == ENOENT || error == ENOTDIR ? FileOpenResult::Missing : FileOpenResult::Unreadable;
    reason = SystemReason(error);
    return -1;
  }
  // Zeroed so that the folder test below reads a defined mode when fstat fails.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    result = FileOpenResult::NotRegular;
    reason = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file";
    return -1;
  }
  // Reads of a regular file never block; the flag only served the open.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path, FileOpenResult& result,
                                 std::string& reason) {
  const int fd = OpenRegularFile(path, result, reason);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor and fclose closes it; on failure it is still ours to
  // close.
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) {
    result = FileOpenResult::Unreadable;
    // Taken before close, which may change errno.
    reason = SystemReason(errno);
    ::close(fd);
  }
  return f;
}

FileOpenResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& data,
                               std::string& reason) {
  data.clear();
  FileOpenResult result;
  const int fd = OpenRegularFile(path, result, reason);
  if (fd < 0) return result;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the read before any data came; try again.
      if (errno == EINTR) continue;
      reason = SystemReason(errno);
      result = FileOpenResult::Unreadable;
      break;
    }
    if (n == 0) break;
    // Checked before appending, so data never exceeds maxBytes. With a limit of 20000, reads of
    // 16384 and 3616 bytes pass, while a second read of 3617 is too large.
    if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
      reason = "too large";
      result = FileOpenResult::TooLarge;
      break;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // A failed read hands back no partial contents.
  if (result != FileOpenResult::Ok) data.clear();
  return result;
}

FileWriter::~FileWriter() { Abandon(); }

void FileWriter::Fail(int error) {
  // A short write may leave errno at 0, which would read as success in the message.
  if (error == 0) error = EIO;
  if (m_error.empty()) m_error = m_path + ": " + SystemReason(error);
}

// Drops any write still in progress, then opens a device directly or makes a temporary file. With
// a umask of 022 the new file gets mode 0644.
bool FileWriter::Open(const std::string& path) {
  Abandon();
  m_path = path;
  m_error.clear();
  struct stat st {};
  int fd = -1;
  // stat follows links, so a link to a character device counts as one. m_temp stays empty on this
  // path, so Commit renames nothing.
  if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) {
    fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } else {
    // The temporary file sits beside the final one because rename cannot cross file systems.
    // mkstemp fills in the six X characters in place, hence the writable, null-terminated copy.
    std::string name = path + kTempInfix + "XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    fd = ::mkstemp(buffer.data());
    if (fd >= 0) {
      m_temp.assign(buffer.data());
      // mkstemp makes the file owner-only; an output file gets the usual permissions.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(fd, 0666 & ~mask);
    }
  }
  if (fd < 0) {
    Fail(errno);
    return false;
  }
  m_file = ::fdopen(fd, "wb");
  if (m_file == nullptr) {
    // Recorded before close and Abandon can change errno.
    Fail(errno);
    ::close(fd);
    Abandon();
    return false;
  }
  return true;
}

bool FileWriter::Write(std::string_view bytes) {
  if (m_file == nullptr) return false;
  // An empty view writes nothing and succeeds.
  if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
    Fail(errno);
    return false;
  }
  return true;
}

bool FileWriter::Commit() {
  if (m_file == nullptr) {
    if (m_error.empty()) m_error = m_path + ": not open";
    return false;
  }
  bool ok = true;
  // ferror also catches an earlier failed write, including one made directly on Stream().
  if (std::fflush(m_file) != 0 || std::ferror(m_file)) {
    Fail(errno != 0 ? errno : EIO);
    ok = false;
  }
  std::FILE* f = m_file;
  // Cleared first because fclose gives up the stream even when it fails; Abandon must not close it
  // again.
  m_file = nullptr;
  // Closing can still report a write error, so it comes before the rename.
  if (std::fclose(f) != 0) {
    Fail(errno);
    ok = false;
  }
  // rename replaces an existing file in one step, so a reader sees the old contents or the new
  // ones.
  if (ok && !m_temp.empty() && ::rename(m_temp.c_str(), m_path.c_str()) != 0) {
    Fail(errno);
    ok = false;
  }
  // The temporary name no longer exists, so there is nothing left for Abandon to unlink.
  if (ok) m_temp.clear();
  if (!ok) Abandon();
  return ok;
}

// Leaves m_error alone, so the reason can still be read after a failed Commit. Calling it again
// does nothing.
void FileWriter::Abandon() {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (!m_temp.empty()) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
  }
}

bool WriteWholeFile(const std::string& path, std::string_view data, std::string& error) {
  FileWriter w;
  // Stops at the first step that fails; a temporary file left by a failed Write is removed by the
  // destructor.
  const bool ok = w.Open(path) && w.Write(data) && w.Commit();
  if (!ok) error = w.Error();
  return ok;
}

}  // namespace fp
