/*
 * Turns the state of a running engine into lines of JSON text and sends them to the standard
 * output or to a file. TickTraceLine builds one object per tick from the view's clocks, the dirty
 * rectangles and the two sprite lists, while RecordTraceLine wraps a single text. The append
 * helpers extend a string the caller owns, so a whole line grows in one buffer. TraceOutput must
 * be opened before lines are emitted, and Finish reports whether they reached their destination.
 */
#include "commands/render_trace.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "core/engine.h"
#include "platform/gdi/code_page.h"
#include "scene/sprite.h"

namespace fp {
namespace {

// The names as the trace writes them, one a line.
// clang-format off
const char* KindName(SpriteKind kind) {
  // There is no default case, so a compiler that checks enum switches can point out a kind added
  // without a name here.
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

void AppendNumber(std::string& out, long long value) {
  // Room for any 64-bit value: at most 19 digits and a sign. to_chars writes no terminating null,
  // so the end pointer gives the length.
  char digits[24];
  const auto [end, problem] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, problem == std::errc() ? end : digits);
}

// text as a JSON string's content, appended to out.
void AppendEscaped(std::string& out, std::string_view text) {
  // The bytes are read as unsigned: as a signed char 0xE9 would be -23 and fall into the branch
  // for control characters below 0x20.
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
}

void AppendList(std::string& out, const Sprite& head) {
  out += '[';
  bool first = true;
  int guard = 0;
  // The head is only an anchor and is not written; an empty list gives []. The guard ends the walk
  // after 100000 sprites, so a list linked into a ring cannot hang the run.
  for (const Sprite* s = head.next; s != nullptr && guard < 100000; s = s->next, ++guard) {
    if (!first) out += ',';
    first = false;
    const char letter = TimingLetter(s->absRel);
    out += "{\"id\":";
    AppendNumber(out, s->id);
    out += ",\"label\":\"";
    AppendEscaped(out, s->label);
    out += "\",\"set\":\"";
    AppendEscaped(out, s->setName);
    out += "\",\"kind\":\"";
    out += KindName(s->kind);
    out += "\",\"state\":\"";
    out += StateName(s->state);
    out += "\",\"absRel\":\"";
    // A zero letter gives an empty string rather than an escaped null character.
    AppendEscaped(out, std::string_view(&letter, letter != 0 ? 1 : 0));
    out += "\",\"currentFrame\":";
    AppendNumber(out, s->currentFrame);
    out += ",\"drawX\":";
    AppendNumber(out, s->drawX);
    out += ",\"drawY\":";
    AppendNumber(out, s->drawY);
    out += ",\"fadeLevel\":";
    AppendNumber(out, s->fadeLevel);
    out += '}';
  }
  out += ']';
}

}  // namespace

std::string JsonEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  AppendEscaped(out, text);
  return out;
}

void TickTraceLine(std::string& line, const Engine& e, int64_t tick,
                   const std::vector<gdi::RECT>& dirty) {
  line.clear();
  const ViewState& v = e.view;
  line += "{\"tick\":";
  AppendNumber(line, tick);
  line += ",\"ClockSeconds\":";
  AppendNumber(line, v.ClockSeconds);
  line += ",\"SceneSeconds\":";
  AppendNumber(line, v.SceneSeconds);
  line += ",\"CurrentDay\":";
  AppendNumber(line, v.CurrentDay);
  line += ",\"StarStarted\":";
  line += v.StarStarted ? "true" : "false";
  line += ",\"dirty\":[";
  for (std::size_t i = 0; i < dirty.size(); ++i) {
    if (i > 0) line += ',';
    line += '[';
    AppendNumber(line, dirty[i].left);
    line += ',';
    AppendNumber(line, dirty[i].top);
    line += ',';
    AppendNumber(line, dirty[i].right);
    line += ',';
    AppendNumber(line, dirty[i].bottom);
    line += ']';
  }
  line += "],\"SceneList\":";
  AppendList(line, e.scene.SceneList);
  line += ",\"SaverList\":";
  AppendList(line, e.scene.SaverList);
  line += '}';
}

std::string RecordTraceLine(int64_t tick, const std::string& kind, const std::string& text) {
  // Only the text is escaped. The kind becomes the key as it stands, so it must hold no quote,
  // backslash or control character. Tick 7, kind k and text a"b give {"tick":7,"k":"a\"b"}.
  return "{\"tick\":" + std::to_string(tick) + ",\"" + kind + "\":\"" + JsonEscape(text) + "\"}";
}

bool TraceOutput::Open(const std::string& where, std::ostream& log) {
  m_toStdout = where == "-";
  m_on = m_toStdout;
  if (!where.empty() && !m_toStdout) {
    if (!m_file.Open(where)) {
      log << "frostpane render: cannot write " << m_file.Error() << "\n";
      return false;
    }
    // Set only once the file is open, so after a failure On() still answers false.
    m_on = true;
  }
  return true;
}

// Does not look at m_on itself; callers ask On() first.
void TraceOutput::Emit(const std::string& line) {
  if (m_toStdout) {
    std::cout << line << '\n';
  } else {
    m_file.Write(line);
    m_file.Write("\n");
  }
}

bool TraceOutput::Finish(std::ostream& log) {
  // Stream errors stick, so this also catches a write that failed in an earlier Emit.
  if (m_toStdout && !std::cout.flush()) {
    log << "frostpane render: cannot write the trace to the standard output\n";
    return false;
  }
  // With no trace requested m_on is false, and Commit is not called on a file that was never
  // opened.
  if (!m_toStdout && m_on && !m_file.Commit()) {
    log << "frostpane render: cannot write " << m_file.Error() << "\n";
    return false;
  }
  return true;
}

}  // namespace fp
