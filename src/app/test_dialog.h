#pragma once
// The test dialog (template 1117) that precedes the test modes.
namespace fp {

struct Engine;

inline constexpr int kTestDialogId = 1117;
inline constexpr int IDC_DAY = 1000;
inline constexpr int IDC_REAL_TIME = 1001;
inline constexpr int IDC_TEST_TIME = 1002;
inline constexpr int IDC_HOURS = 1003;
inline constexpr int IDC_MINUTES = 1004;
inline constexpr int IDC_HOURS_LABEL = 1005;
inline constexpr int IDC_MINUTES_LABEL = 1006;
inline constexpr int IDC_DISCRETE_FILES = 1028;

// Runs the dialog modally. On OK answers true and sets e.app.testChoice (day, 0 meaning today;
// realTime; hours and minutes only when test time was chosen) and e.app.ScreenFiles; on
// anything else answers false and changes nothing.
bool RunTestDialog(Engine& e);

}  // namespace fp
