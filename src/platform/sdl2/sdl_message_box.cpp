// The SDL2 backend's message boxes.
#include <cstdio>

#include "platform/sdl2/sdl_backend_impl.h"

namespace fp::sdl {

// Shows a modal box and returns the id of the pressed button. The low bits of type choose the
// buttons; Return picks the first one added and Escape the one that declines.
int SdlBackend::MessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                           uint32_t type) {
  // Three is the largest set, MB_YESNOCANCEL; a case with more buttons needs a larger array.
  SDL_MessageBoxButtonData buttons[3];
  int count = 0;
  auto add = [&](int id, const char* label, uint32_t flags) {
    buttons[count].flags = flags;
    buttons[count].buttonid = id;
    buttons[count].text = label;
    ++count;
  };
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
      add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
      break;
    case MB_YESNO:
      add(IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
      add(IDNO, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
      break;
    case MB_YESNOCANCEL:
      add(IDYES, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
      add(IDNO, "No", 0);
      add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
      break;
    case MB_RETRYCANCEL:
      add(IDRETRY, "Retry", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
      add(IDCANCEL, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
      break;
    default:
      // A lone OK takes both keys, so Escape closes this box as well.
      add(IDOK, "OK",
          SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
      break;
  }
  SDL_MessageBoxData data{};
  // The mask cuts out the icon bits: MB_OKCANCEL | MB_ICONHAND is 0x11, leaves 0x10 and shows as
  // an error.
  data.flags = (type & 0xF0) == MB_ICONHAND ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  auto it = m_windows.find(owner);
  data.window = it != m_windows.end() ? it->second.sdl : nullptr;
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  int pressed = -1;
  // A message box over a topmost saver window would hide below it; show the box on its own.
  SDL_ShowCursor(SDL_ENABLE);
  // SDL leaves -1 when the box is closed without a button. The text then goes to stderr and the
  // first button added is the answer, so the order of the add calls matters.
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    pressed = buttons[0].buttonid;
  }
  // The pointer was shown for the box; it is hidden again if m_cursor says so.
  if (m_cursor == CursorShape::None) SDL_ShowCursor(SDL_DISABLE);
  return pressed;
}

}  // namespace fp::sdl
