#pragma once
// The verbs of the script language. Each reads its fields from the shown line at the cursor with
// the field readers and answers false to fail the reading (ScriptErrorText set where the verb has
// a text of its own).
#include <string>

namespace fp {

namespace gdi {
class DC;
}
struct Engine;
class SceneDoor;

// A verb is handed the whole engine for its readers, reports and trace and for the values it
// reads (the day, the clock, the settings); what it describes of the scene it hands to `scene`
// (scene_door.h), the one writer of other subsystems' state in the reader.
struct VerbCall {
  Engine& e;
  SceneDoor& scene;
  gdi::DC* dc;
  const std::string& verb;  // the verb as read, lower case
};

using VerbFunction = bool (*)(VerbCall& call);

// The colour count that PickByColours looks at (the display's colour count).
int ScriptColourCount(Engine& e, gdi::DC* dc);  // outside.cpp

// CurrentDay lies within ActiveDays.
bool DayInRange(const Engine& e);
// CurrentDay is before the first day of ActiveDays.
bool DayBeforeRange(const Engine& e);

// Scene set-up.
bool VerbPalette(VerbCall& c);
bool VerbSize(VerbCall& c);
bool VerbOptions(VerbCall& c);
bool VerbSplash(VerbCall& c);
bool VerbBackdrop(VerbCall& c);
bool VerbWindow(VerbCall& c);
bool VerbFadePat(VerbCall& c);
bool VerbTrueMask(VerbCall& c);  // truemask and smallmask
bool VerbOrigin(VerbCall& c);
bool VerbViewport(VerbCall& c);
bool VerbCurrent(VerbCall& c);
bool VerbPrepare(VerbCall& c);
bool VerbGravity(VerbCall& c);
bool VerbMSimpleEnds(VerbCall& c);
bool VerbSnow(VerbCall& c);
// Calendar.
bool VerbDays(VerbCall& c);
bool VerbDay(VerbCall& c);
bool VerbDate(VerbCall& c);
// Datasets.
bool VerbData(VerbCall& c);
bool VerbDataset(VerbCall& c);
// Items.
bool VerbPixiePath(VerbCall& c);
bool VerbText(VerbCall& c);
bool VerbItem(VerbCall& c);  // simple, clock, msimple, static, pixie*, fly, control, modify
// Sounds.
bool VerbSound(VerbCall& c);

}  // namespace fp
