#pragma once
// Reading and writing whole files safely.
//
// Reading: only regular files are read. The file is opened without blocking (a FIFO or a device
// under the expected name cannot hold the program up) and its kind is checked on the opened
// descriptor, so nothing can be swapped in between the check and the read.
//
// Writing: a file is written under a temporary name in its own folder and renamed over the final
// name only when every write and the close succeeded, so a failed or interrupted write never
// leaves a cut file under the final name. A character device (/dev/stdout) is written directly.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace fp {

enum class FileOpenResult { Ok, Missing, NotRegular, Unreadable, TooLarge };

// The system's text for an error number ("No space left on device").
std::string SystemReason(int error);

// Opens a regular file for reading; answers the descriptor, or -1 with the result and the reason
// ("not a regular file", "Permission denied") set.
int OpenRegularFile(const std::string& path, FileOpenResult& result, std::string& reason);
// The same as a stream ("rb"); nullptr on failure.
std::FILE* OpenRegularFileStream(const std::string& path, FileOpenResult& result,
                                 std::string& reason);
// Reads a whole regular file of at most maxBytes (a larger one is TooLarge).
FileOpenResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& data,
                               std::string& reason);

class FileWriter {
 public:
  FileWriter() = default;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  ~FileWriter();  // an uncommitted write is abandoned: its temporary file is removed

  // Starts writing the file; false with Error() set when the temporary file cannot be made.
  bool Open(const std::string& path);
  // The stream to write to (valid between Open and Commit).
  std::FILE* Stream() const { return m_file; }
  bool Write(std::string_view bytes);
  // Flushes, closes and renames; false with Error() set when any step (or an earlier write)
  // failed, in which case the final name is left as it was.
  bool Commit();
  void Abandon();
  // "<path>: <reason>".
  const std::string& Error() const { return m_error; }
  const std::string& Path() const { return m_path; }
  // Records a failure of a write made on Stream() (the first one is kept).
  void Fail(int error);

 private:
  std::FILE* m_file = nullptr;
  std::string m_path, m_temp, m_error;
};

// Writes data as the whole file PATH through a FileWriter; false with error ("<path>: <reason>").
bool WriteWholeFile(const std::string& path, std::string_view data, std::string& error);

// The temporary names FileWriter uses for PATH are PATH + kTempInfix + six characters.
inline constexpr const char kTempInfix[] = ".tmp-";

}  // namespace fp
