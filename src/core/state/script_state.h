#pragma once
// The script reader's values: the reading state kept between readings, the per-reading state,
// the coordinate context, the datasets and the scene values the setup verbs set that have no
// other home (the scene engine, the drawing resources and the effects read them from here).
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace fp {

// Buffer limits of the reader. Longer lines, groups, expansions and fields are refused.
constexpr std::size_t kLineBufferSize = 2048;  // a line holds at most 2046 characters + '\n'
constexpr std::size_t kMaxLineChars = 2046;
constexpr std::size_t kMaxTokenChars = 2047;       // tokens and quoted fields
constexpr std::size_t kMacroBufferSize = 512;      // MacroText and the expansion
constexpr std::size_t kAttributesBufferSize = 56;  // at most 55 characters
constexpr std::size_t kImagesFolderSize = 100;     // with the terminator
constexpr std::size_t kResourceTextSize = 10240;
constexpr std::size_t kMaxCurrentText = 2047;
constexpr std::size_t kMaxSoundName = 31;
constexpr int kDatasetCount = 5;
constexpr int32_t kFirstDatasetId = -32001;  // slot s has id -32001 - s
constexpr int32_t kDebugTraceDelay = 13542;  // TrueSaverDelay value that switches the trace on

// The axes of the coordinate context.
enum class Axis : int { X = 0, Y = 1, Z = 2, T = 3 };

// Origin O, current value C and viewport offset V of one axis (V stays 0 for z and t).
struct PlacementAxis {
  int32_t O = 0;
  int32_t C = 0;
  int32_t V = 0;
};

struct Placement {
  PlacementAxis axes[4];
  PlacementAxis& operator[](Axis a) { return axes[static_cast<int>(a)]; }
  const PlacementAxis& operator[](Axis a) const { return axes[static_cast<int>(a)]; }
};

// One table of texts filled by `data` lines. The fields are kept row after row.
struct Dataset {
  std::vector<std::string> fields;  // empty: the dataset has no fields yet
  int32_t rowState = 0;  // first row: minus its fields so far; then fields of the row being filled
  int32_t rows = 0;
  int32_t columns = 0;
  int32_t currentRow = -1;
};

struct ScriptState {
  // --- Reading state, kept between readings -----------------------------------------------
  std::string currentLine;  // the line being read; ends with '\n' (but see the last line)
  bool lineAvailable = false;
  int32_t LineCount = 0;       // lines taken since start; never reset
  int32_t nextResourceId = 0;  // built-in source: resources still to read
  int32_t lastResourceId = -1;
  std::string resourceText;  // unscrambled text of the resource being split
  std::size_t readPosition = 0;
  bool readPositionValid = false;   // the read position is inside resourceText
  bool fileSource = false;          // this reading takes its lines from a script file
  std::FILE* scriptFile = nullptr;  // file source; closed at the end of each reading
  std::string scriptFileName;       // the name the file was opened under (for messages)
  bool ScriptErrorTextSet = false;  // ScriptErrorText has been set at least once
  std::string ScriptErrorText;      // the last error text set; never cleared
  bool showingExpansion = false;    // the shown line is the expansion, else the current line
  std::size_t cursor = 0;           // position in the shown line
  bool fieldTooLong = false;        // the last ReadField failed on a field beyond the buffer
  std::string MacroText;
  std::string expansion;
  std::string Attributes;
  std::string ImagesFolder;  // ends with "images/"
  Placement placement;
  int32_t sourceLineNumber = 0;  // lines read from the source in this reading
  int32_t shownLineNumber = 0;   // source line number of the shown line (for messages)

  // --- Per-reading state --------------------------------------------------------------------
  int32_t ActiveDaysFirst = 0;
  int32_t ActiveDaysLast = 0;
  bool skipping = false;
  bool backdropTaken = false;
  bool prepareGiven = false;
  bool maskTaken = false;
  bool splashShown = false;
  int32_t datasetSlot = 0;
  std::string CurrentText;
  int32_t colourCount = 256;
  bool isRepeat = false;  // the reading follows a day change

  // --- Values of the setup and item verbs, kept between readings ----------------------------
  // (Others live with their readers: SceneWidth/SceneHeight/Gravity/SplashSeconds/CalendarMode in
  // e.view; PlainBackground/BackgroundColour/BorderColour in e.draw; FreezeUnderStar, Preparing
  // and PrepareCountdown in e.scene; the snow parameters, the opening's configuration and gate
  // set and the clock hand lengths in e.effects; the sound list in e.sound.)
  int32_t WindowX = 0;
  int32_t WindowY = 0;
  std::string fadePatternSetName;  // empty: none named
  int32_t fadePatternWidth = 320;
  int32_t fadePatternHeight = 320;
  int32_t PrepareFrames = 0;  // valid once a prepare line was read
  int32_t MSimpleEnds = 1000;
  std::string PixieTarget;
  Dataset datasets[kDatasetCount];

  // --- Checking ----------------------------------------------------------------------------
  // Set by `frostpane check`: pictures are looked up but not decoded.
  bool checkOnly = false;
  // In check mode: the sets the setup verbs had loaded (backdrop, window, palette, splash), each
  // with the number of frames the loader would read, for the checker to examine.
  std::vector<std::pair<std::string, int32_t>> checkedSets;
  // When set, the script is read from this file whatever the ScreenFiles flag says (pictures
  // still follow ScreenFiles).
  std::string scriptPathOverride;
};

}  // namespace fp
