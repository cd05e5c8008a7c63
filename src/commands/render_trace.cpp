/*
 * Formats a run's state and records as JSON lines and delivers them to the standard output or a
 * file. A tick line gathers the view's clock values, the dirty rectangles and both sprite lists,
 * reading the engine without changing it; a record line wraps one text under its kind. Sprite and
 * record texts pass through the same escaping. The output has to be opened before lines are
 * emitted, and finishing it tells whether the trace was written.
 */
#include "commands/render_trace.h"

#include <cstdio>
#include <iostream>
#include <sstream>

#include "core/engine.h"
#include "platform/gdi/code_page.h"
#include "scene/sprite.h"

namespace fp {
namespace {

// The names as the trace writes them, one a line.
// clang-format off
const char* KindName(SpriteKind kind) {
  switch (kind) {
    case Plain: return "Plain";
    case Simple: return "Simple";
    case MSimple: return "MSimple";
    case Static: return "Static";
    case Pixie: return "Pixie";
    case Control: return "Control";
    case Modify: return "Modify";
  }
  return "Unknown";
}

const char* StateName(SpriteState state) {
  switch (state) {
    case Idle: return "Idle";
    case Running: return "Running";
    case Finished: return "Finished";
    case Frozen: return "Frozen";
  }
  return "Unknown";
}
// clang-format on

void AppendList(std::ostringstream& out, const Sprite& head) {
  out << '[';
  bool first = true;
  // Ends the walk after 100000 sprites, so that a list linked into a ring still gives a finite
  // line.
  int guard = 0;
  for (const Sprite* s = head.next; s != nullptr && guard < 100000; s = s->next, ++guard) {
    if (!first) out << ',';
    first = false;
    const char letter = TimingLetter(s->absRel);
    std::string absRel = letter != 0 ? std::string(1, letter) : std::string();
    out << "{\"id\":" << s->id << ",\"label\":\"" << JsonEscape(s->label) << "\",\"set\":\""
        << JsonEscape(s->setName) << "\",\"kind\":\"" << KindName(s->kind) << "\",\"state\":\""
        << StateName(s->state) << "\",\"absRel\":\"" << JsonEscape(absRel)
        << "\",\"currentFrame\":" << s->currentFrame << ",\"drawX\":" << s->drawX
        << ",\"drawY\":" << s->drawY << ",\"fadeLevel\":" << s->fadeLevel << '}';
  }
  out << ']';
}

}  // namespace

std::string JsonEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  // Read as unsigned, so that bytes from 0x80 up are not negative and taken for control characters
  // below.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          // Texts are code page 1252 bytes: in UTF-8 as the fonts draw them.
          AppendUtf8(out, Cp1252ToUnicode(c));
        }
    }
  }
  return out;
}

std::string TickTraceLine(const Engine& e, int64_t tick, const std::vector<gdi::RECT>& dirty) {
  std::ostringstream out;
  const ViewState& v = e.view;
  out << "{\"tick\":" << tick << ",\"ClockSeconds\":" << v.ClockSeconds
      << ",\"SceneSeconds\":" << v.SceneSeconds << ",\"CurrentDay\":" << v.CurrentDay
      << ",\"StarStarted\":" << (v.StarStarted ? "true" : "false") << ",\"dirty\":[";
  for (std::size_t i = 0; i < dirty.size(); ++i) {
    if (i > 0) out << ',';
    out << '[' << dirty[i].left << ',' << dirty[i].top << ',' << dirty[i].right << ','
        << dirty[i].bottom << ']';
  }
  out << "],\"SceneList\":";
  AppendList(out, e.scene.SceneList);
  out << ",\"SaverList\":";
  AppendList(out, e.scene.SaverList);
  out << '}';
  return out.str();
}

// The kind becomes the member name unescaped, so it must hold no quotes or backslashes. Tick 3,
// kind sound and text ding give {"tick":3,"sound":"ding"}.
std::string RecordTraceLine(int64_t tick, const std::string& kind, const std::string& text) {
  return "{\"tick\":" + std::to_string(tick) + ",\"" + kind + "\":\"" + JsonEscape(text) + "\"}";
}

bool TraceOutput::Open(const std::string& where, std::ostream& log) {
  m_toStdout = where == "-";
  // Stays false for an empty name, which still succeeds, and after a failed open, so that Finish
  // commits only a file that was opened.
  m_on = m_toStdout;
  if (!where.empty() && !m_toStdout) {
    if (!m_file.Open(where)) {
      log << "frostpane render: cannot write " << m_file.Error() << "\n";
      return false;
    }
    m_on = true;
  }
  return true;
}

// m_on is not tested here; call this only while On() is true.
void TraceOutput::Emit(const std::string& line) {
  if (m_toStdout) {
    std::cout << line << '\n';
  } else {
    m_file.Write(line);
    m_file.Write("\n");
  }
}

bool TraceOutput::Finish(std::ostream& log) {
  // The stream keeps its failure state, so this also catches an earlier write that failed.
  if (m_toStdout && !std::cout.flush()) {
    log << "frostpane render: cannot write the trace to the standard output\n";
    return false;
  }
  if (!m_toStdout && m_on && !m_file.Commit()) {
    log << "frostpane render: cannot write " << m_file.Error() << "\n";
    return false;
  }
  return true;
}

}  // namespace fp
