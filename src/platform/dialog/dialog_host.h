#pragma once
// Where a dialog runs. A DialogHost shows a dialog, feeds it input until it ends and answers
// its result; the window host (window_dialog_host.h) does that with a window of the backend,
// the scripted host below with a list of events, for tests and runs without a display.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog/dialog.h"

namespace fp::ui {

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // Shows the dialog (created if it is not yet) over its owner (nullptr: the screen), runs it
  // until it ends and answers its result; IDCANCEL when it cannot be shown.
  virtual int RunModal(Dialog& dialog, Dialog* owner) = 0;
  // A message box; the default draws one with the toolkit and runs it through RunModal.
  virtual int MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                         uint32_t type);
  virtual int ScreenWidth() const { return 800; }
  virtual int ScreenHeight() const { return 600; }
};

// The application's title: the caption of message boxes that give none (the program's name).
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& title);

// Creates, centres and runs a dialog on a host.
int RunModal(Dialog& dialog, DialogHost& host, Dialog* owner = nullptr);

// The toolkit's message box: the text, an icon for the type, and OK, OK/Cancel or Yes/No.
class MessageBoxDialog : public Dialog {
 public:
  MessageBoxDialog(const std::string& text, const std::string& caption, uint32_t type);
  const std::string& Text() const { return m_text; }
  uint32_t Type() const { return m_type; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id) override;
  void OnPaint(gdi::DC* dc, gdi::POINT origin) override;

 private:
  std::string m_text;
  uint32_t m_type;
};

// Runs dialogs from a list of events. Each dialog that opens takes events from the front of the
// list until it ends; when the list runs dry, the dialog gets Escape (and, if that does not end
// it, is ended with IDCANCEL), so a run never waits. Every dialog shown is recorded, and an
// observer may look at (or capture) each one as it opens and before each event.
class ScriptedDialogHost : public DialogHost {
 public:
  struct Shown {
    int templateId;
    std::string title;
    std::string text;  // a message box's text
    int result = 0;
  };

  void Queue(const DialogEvent& event) { m_events.push_back(Step{event, {}}); }
  void Queue(const std::vector<DialogEvent>& events) {
    for (const DialogEvent& e : events) Queue(e);
  }
  void QueueKey(int32_t vk, uint32_t mods = 0) { Queue(DialogEvent::Key(vk, mods)); }
  void QueueText(const std::string& text) { Queue(TypeText(text)); }
  // Runs code at this point of the script, inside the dialog then in front (e.g. a capture).
  void QueueAction(std::function<void(Dialog&)> action);
  // Answers for the next message boxes without showing them as dialogs (none queued: message
  // boxes run as dialogs on the script).
  void QueueMessageBoxAnswer(int answer) { m_answers.push_back(answer); }

  int RunModal(Dialog& dialog, Dialog* owner) override;
  int MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                 uint32_t type) override;
  int ScreenWidth() const override { return m_screenWidth; }
  int ScreenHeight() const override { return m_screenHeight; }

  // Forgets the script, the answers and the history.
  void Reset() {
    m_events.clear();
    m_answers.clear();
    m_history.clear();
  }
  const std::vector<Shown>& History() const { return m_history; }
  // The texts of the message boxes shown, in order.
  std::vector<std::string> Messages() const;
  std::size_t PendingEvents() const { return m_events.size(); }
  std::function<void(Dialog&)> onOpen;

 private:
  struct Step {
    DialogEvent event;
    std::function<void(Dialog&)> action;
  };
  std::deque<Step> m_events;
  std::deque<int> m_answers;
  std::vector<Shown> m_history;
  int m_screenWidth = 800;
  int m_screenHeight = 600;
};

}  // namespace fp::ui
