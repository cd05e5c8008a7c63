#include "platform/dialog/window_dialog_host.h"

#include "platform/window/window.h"

namespace fp::ui {

namespace {

// The window of one running dialog. Keys reach the innermost dialog whichever window has them;
// the mouse only acts on the window of that dialog.
class DialogWindow : public Window {
 public:
  DialogWindow(Dialog& dialog, WindowDialogHost& host)
      : m_dialog(dialog), m_host(host), m_mods(host.HeldModifiers()) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    Dialog* top = m_host.Running().empty() ? nullptr : m_host.Running().back();
    bool onTop = top == &m_dialog;
    int32_t x = static_cast<int16_t>(lParam & 0xFFFF);
    int32_t y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    switch (message) {
      case WM_KEYDOWN: {
        int32_t key = static_cast<int32_t>(wParam);
        if (key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT) m_mods |= kModShift;
        if (key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL) m_mods |= kModCtrl;
        if (top == nullptr) return 0;
        top->HandleEvent(DialogEvent::Key(key, m_mods & ~kModAlt));
        // This window gets key codes only; the character they type is the keyboard's.
        char c = (m_mods & kModCtrl) ? 0 : CharForKey(key, (m_mods & kModShift) != 0);
        if (c != 0 && !top->Ended()) top->HandleEvent(DialogEvent::Char(c));
        return 0;
      }
      case WM_SYSKEYDOWN: {
        int32_t key = static_cast<int32_t>(wParam);
        if (top != nullptr && key != VK_MENU && key != VK_LMENU && key != VK_RMENU) {
          top->HandleEvent(DialogEvent::Key(key, m_mods | kModAlt));
        }
        return 0;
      }
      case WM_KEYUP: {
        int32_t key = static_cast<int32_t>(wParam);
        if (key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT) m_mods &= ~kModShift;
        if (key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL) m_mods &= ~kModCtrl;
        return 0;
      }
      case WM_MOUSEMOVE:
        if (onTop) {
          m_dialog.HandleEvent(DialogEvent::Mouse(DialogEventType::MouseMove, x, y));
        }
        return 0;
      case WM_LBUTTONDOWN:
        if (onTop) {
          // The backend reports presses only: a press is a whole click.
          m_dialog.HandleEvent(DialogEvent::Mouse(DialogEventType::MouseDown, x, y));
          if (!m_dialog.Ended())
            m_dialog.HandleEvent(DialogEvent::Mouse(DialogEventType::MouseUp, x, y));
        }
        return 0;
      case WM_CLOSE:
        if (onTop) m_dialog.HandleEvent(DialogEvent::Close());
        return 0;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        gdi::DC* dc = BeginPaint(&ps);
        if (dc != nullptr) {
          m_dialog.Paint(dc);
          EndPaint(&ps);
        }
        return 0;
      }
      default:
        return Window::WindowProc(message, wParam, lParam);
    }
  }

 protected:
  // The object belongs to RunModal, not to the window.
  void PostNcDestroy() override {}

 private:
  // Repainting follows from the modal loop, which invalidates the window of a changed dialog.
  Dialog& m_dialog;
  WindowDialogHost& m_host;
  uint32_t& m_mods;  // the host's: Shift and Ctrl outlive the window a key went down in
};

}  // namespace

int WindowDialogHost::ScreenWidth() const {
  Application* app = Application::Current();
  return app != nullptr ? app->GetBackend().ScreenWidth() : 800;
}

int WindowDialogHost::ScreenHeight() const {
  Application* app = Application::Current();
  return app != nullptr ? app->GetBackend().ScreenHeight() : 600;
}

int WindowDialogHost::RunModal(Dialog& dialog, Dialog* owner) {
  Application* app = Application::Current();
  if (app == nullptr) return IDCANCEL;
  dialog.SetHost(this);
  dialog.SetOwner(owner);
  m_running.push_back(&dialog);
  if (!dialog.IsCreated() && !dialog.Create()) {
    m_running.pop_back();
    return IDCANCEL;
  }
  int result = IDCANCEL;
  if (!dialog.Ended()) {
    DialogWindow window(dialog, *this);
    gdi::POINT p = dialog.ScreenPosition();
    gdi::RECT rect = {p.x, p.y, p.x + dialog.Width(), p.y + dialog.Height()};
    if (window.CreateEx(0, WS_POPUP | WS_VISIBLE, rect, 0)) {
      if (onWindowCreated) onWindowCreated(dialog, window.Handle());
      while (!dialog.Ended()) {
        if (dialog.NeedsPaint()) window.Invalidate();
        if (!app->PumpOne()) {
          dialog.EndDialog(IDCANCEL);  // the session ended
          break;
        }
      }
      if (window.IsCreated()) window.DestroyWindow();
    } else {
      dialog.EndDialog(IDCANCEL);
    }
  }
  result = dialog.Result();
  m_running.pop_back();
  // The dialog below repaints what the closed one covered.
  if (!m_running.empty()) m_running.back()->Invalidate();
  return result;
}

int WindowDialogHost::MessageBox(Dialog* owner, const std::string& text, const std::string& caption,
                                 uint32_t type) {
  if (m_backendMessageBoxes) {
    Application* app = Application::Current();
    if (app == nullptr) return IDOK;
    return app->GetBackend().MessageBox(0, text, caption.empty() ? ApplicationTitle() : caption,
                                        type);
  }
  return DialogHost::MessageBox(owner, text, caption, type);
}

}  // namespace fp::ui
