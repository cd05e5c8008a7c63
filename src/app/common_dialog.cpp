#include "app/common_dialog.h"

#include "core/engine.h"
#include "platform/backend.h"
#include "platform/dialog/dialog_host.h"
#include "platform/resources.h"

namespace fp {

namespace {

struct BuiltInString {
  int32_t id;
  const char* text;
};

// The about box's credits, used while the packed strings do not carry them.
constexpr BuiltInString kBuiltInStrings[] = {
    {1025, "The following people contributed to this screen saver:\n \n"},
    {1026,
     "The Morvane scene writers\nThe Morvane picture makers\n"
     "The Frostpane engine developers\nEveryone who tested the winter builds"},
    {1027, "\n \n"},
};

}  // namespace

int RunAppDialog(Engine& e, ui::Dialog& dialog, ui::Dialog* owner) {
  if (e.app.dialogHost == nullptr) return IDCANCEL;
  return ui::RunModal(dialog, *e.app.dialogHost, owner);
}

int ShowMessageBox(Engine& e, ui::Dialog* owner, const std::string& text,
                   const std::string& caption, uint32_t type) {
  if (e.app.dialogHost != nullptr) {
    if (e.traceSink) e.traceSink("messagebox", text);
    return e.app.dialogHost->MessageBox(owner, text, caption, type);
  }
  // No dialogs in this run: the backend's message box (which records it), if there is one.
  if (e.backend != nullptr) return e.backend->MessageBox(0, text, caption, type);
  if (e.traceSink) e.traceSink("messagebox", text);
  return IDOK;
}

std::string LoadStringResource(int32_t id) {
  ResourceData data;
  if (FindResource(ResourceType::String, id, data) && data.data != nullptr) {
    std::string text(reinterpret_cast<const char*>(data.data), data.size);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
  }
  for (const BuiltInString& s : kBuiltInStrings) {
    if (s.id == id) return s.text;
  }
  return {};
}

}  // namespace fp
