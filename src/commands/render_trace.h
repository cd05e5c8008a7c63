#pragma once
// The trace of `frostpane render`: JSON Lines, one object per tick and one per record (trace
// text, message box, error screen text, sound played), to the standard output or to a file
// written whole or not at all.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files/file_io.h"
#include "platform/gdi/gdi.h"

namespace fp {

struct Engine;

// The tick's line into `line` (its old content replaced; a line kept from tick to tick stops
// allocating once it has grown).
void TickTraceLine(std::string& line, const Engine& e, int64_t tick,
                   const std::vector<gdi::RECT>& dirty);
std::string RecordTraceLine(int64_t tick, const std::string& kind, const std::string& text);
std::string JsonEscape(const std::string& text);

// Where the lines go: "-" is the standard output, any other name a file that appears only when
// the run has written it whole; an empty name is no trace.
class TraceOutput {
 public:
  // Starts the trace; false, with the reason in log, when the file cannot be written.
  bool Open(const std::string& where, std::ostream& log);
  bool On() const { return m_on; }
  void Emit(const std::string& line);
  // The run was stopped: the file is not kept under its name.
  void Abandon() { m_file.Abandon(); }
  // Flushes the standard output or puts the file in place; false, with the reason in log, when
  // that fails.
  bool Finish(std::ostream& log);

 private:
  FileWriter m_file;
  bool m_toStdout = false;
  bool m_on = false;
};

}  // namespace fp
