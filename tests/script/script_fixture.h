#pragma once
// A fresh engine that reads a script written by the test into a temporary file. Pictures are
// looked up in the built-in directory without being decoded (the checker's mode), so the verbs
// that name sets need no art.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/engine.h"
#include "scene/sprite.h"
#include "script/field_readers.h"
#include "script/interpret.h"

namespace fp::test {

// The message exactly as the error screen shows it.
inline std::string ScriptMessage(const std::string& text, const std::string& shownLine) {
  return "Error in script.txt: " + text + "\n(" + shownLine + ")\nPress a Key to abort!";
}

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override { NewEngine(); }
  void TearDown() override { ClearScene(); }

  // The scene lists own their items; the window clears them when it is destroyed.
  void ClearScene() {
    if (!e) return;
    ClearList(e->scene.SceneList);
    ClearList(e->scene.SaverList);
  }

  void NewEngine() {
    ClearScene();
    e = std::make_unique<Engine>();
    e->app.runMode = RunMode::Test;
    e->app.testChoice.realTime = false;
    e->script.checkOnly = true;
    e->view.CurrentDay = 1;
    e->view.StartDay = 1;
  }

  std::filesystem::path Dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& ch : name)
      if (ch == '/') ch = '_';
    auto dir = std::filesystem::temp_directory_path() / "fp_script_tests" / name;
    std::filesystem::create_directories(dir);
    return dir;
  }

  std::string WriteScript(const std::string& text, const std::string& file = "script.txt") {
    const auto path = Dir() / file;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Reads `text` as the script for CurrentDay; the first reading unless isRepeat.
  bool Read(const std::string& text, bool isRepeat = false) {
    e->script.scriptPathOverride = WriteScript(text);
    return InterpretTextFile(*e, nullptr, /*firstBuild=*/!isRepeat);
  }

  // Reads the same script once for `day` in a fresh engine.
  bool ReadOnDay(const std::string& text, int32_t day) {
    NewEngine();
    e->view.CurrentDay = day;
    e->view.StartDay = day;
    return Read(text);
  }

  std::string Message() { return FormatScriptError(*e); }

  int ItemCount() {
    int n = 0;
    for (Sprite* s = e->scene.SceneList.next; s; s = s->next) ++n;
    return n;
  }

  Sprite* Item(int index) {
    Sprite* s = e->scene.SceneList.next;
    while (s && index-- > 0) s = s->next;
    return s;
  }

  std::unique_ptr<Engine> e;
};

// A scene that passes the end-of-script checks.
inline const std::string kScene = "backdrop rooma\nprepare 5\n";

}  // namespace fp::test
