/*
 * Moves values between a dialog's controls and the program's variables, and checks them on the way
 * in. One DataExchange object travels through a series of DDX_ and DDV_ calls, and its direction
 * flag decides whether each call reads or writes. Each DDX_ call first notes its control, so a
 * failure there or in the DDV_ check that follows can be traced to a field. The first failure is
 * latched in the object and turns the remaining calls into no-ops.
 */
#include "platform/dialog/data_exchange.h"

#include <cstdio>

#include "platform/dialog/dialog.h"
#include "platform/dialog/dialog_host.h"

namespace fp::ui {

// The flag is set before the box opens, so one exchange shows at most one message, even if
// something calls in again meanwhile.
void DataExchange::Fail(const std::string& message) {
  if (m_failed) return;
  m_failed = true;
  m_dialog.MessageBox(message, "", MB_ICONEXCLAMATION);
}

std::string FormatMessage2(const std::string& pattern, const std::string& first,
                           const std::string& second) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Other uses of a percent sign, such as "%3" or one at the very end, are copied unchanged.
    // Inserted text is not scanned again.
    if (pattern[i] == '%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      out += pattern[i + 1] == '1' ? first : second;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

namespace {

// Blanks, an optional sign, decimal digits, blanks. A value of zero must be written starting
// with the digit 0 (so "+0" and "-0" are not numbers), as the platform's reader has it.
bool ParseNumber(const std::string& text, bool allowMinus, bool& negative, uint64_t& magnitude) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  char first = i < text.size() ? text[i] : '\0';
  negative = false;
  if (first == '-' || first == '+') {
    if (first == '-' && !allowMinus) return false;
    negative = first == '-';
    ++i;
  }
  std::size_t digitsStart = i;
  magnitude = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Growth stops once the value passes 2^40, far beyond 32 bits, so 64 bits cannot overflow. The
    // remaining digits are still consumed, and a very long number counts as a number rather than
    // as bad text.
    if (magnitude < (uint64_t{1} << 40))
      magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
    ++i;
  }
  if (i == digitsStart) return false;
  if (magnitude == 0 && first != '0') return false;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i == text.size();
}

}  // namespace

// Leaves value untouched when the text is refused. "-3000000000" is accepted and becomes
// -2147483648.
bool ParseSignedText(const std::string& text, int32_t& value) {
  bool negative;
  uint64_t m;
  if (!ParseNumber(text, true, negative, m)) return false;
  // Out of range saturates, as the C library's conversion does; the range check then refuses it.
  int64_t v = negative ? -static_cast<int64_t>(m) : static_cast<int64_t>(m);
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  value = static_cast<int32_t>(v);
  return true;
}

bool ParseUnsignedText(const std::string& text, uint32_t& value) {
  bool negative;
  uint64_t m;
  if (!ParseNumber(text, false, negative, m)) return false;
  // "5000000000" becomes 4294967295.
  value = m > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(m);
  return true;
}

void DDX_Text(DataExchange& dx, int id, int32_t& value) {
  if (dx.Failed()) return;
  dx.PrepareCtrl(id);
  Dialog& d = dx.GetDialog();
  if (dx.Saving()) {
    // Read into a local first, so a refused entry leaves the caller's variable as it was.
    int32_t v;
    if (!ParseSignedText(d.GetDlgItemText(id), v)) {
      dx.Fail(kMsgEnterInteger);
      return;
    }
    value = v;
  } else {
    d.SetDlgItemText(id, std::to_string(value));
  }
}

void DDX_Text(DataExchange& dx, int id, uint32_t& value) {
  if (dx.Failed()) return;
  dx.PrepareCtrl(id);
  Dialog& d = dx.GetDialog();
  if (dx.Saving()) {
    uint32_t v;
    if (!ParseUnsignedText(d.GetDlgItemText(id), v)) {
      dx.Fail(kMsgEnterPositiveInteger);
      return;
    }
    value = v;
  } else {
    d.SetDlgItemText(id, std::to_string(value));
  }
}

// Any text is acceptable, so this overload cannot fail the exchange.
void DDX_Text(DataExchange& dx, int id, std::string& value) {
  if (dx.Failed()) return;
  dx.PrepareCtrl(id);
  if (dx.Saving()) value = dx.GetDialog().GetDlgItemText(id);
  else dx.GetDialog().SetDlgItemText(id, value);
}

void DDX_Check(DataExchange& dx, int id, int& value) {
  if (dx.Failed()) return;
  dx.PrepareCtrl(id);
  if (dx.Saving()) value = dx.GetDialog().IsDlgButtonChecked(id);
  else dx.GetDialog().CheckDlgButton(id, value);
}

// The group runs from the control with this id up to the next one carrying kStyleGroup. Other
// kinds of control in between are passed over and do not use up an index.
void DDX_Radio(DataExchange& dx, int id, int& value) {
  if (dx.Failed()) return;
  dx.PrepareCtrl(id);
  Dialog& d = dx.GetDialog();
  std::vector<Control>& controls = d.Controls();
  std::size_t first = 0;
  while (first < controls.size() && controls[first].id != id) ++first;
  if (first == controls.size()) return;
  // Stands if no button turns out to be checked.
  if (dx.Saving()) value = -1;
  int index = 0;
  for (std::size_t i = first; i < controls.size(); ++i) {
    Control& c = controls[i];
    if (i > first && (c.style & kStyleGroup)) break;
    if (c.kind != ControlKind::RadioButton) continue;
    if (dx.Saving()) {
      if (c.checked) value = index;
    } else {
      // A value of -1 matches no index and so clears the whole group.
      c.checked = index == value ? 1 : 0;
    }
    ++index;
  }
  d.Invalidate();
}

// Checks only while saving, and belongs directly after the DDX_ call for the same control, because
// the focus returns to the control noted last. With limits 1 and 20, a 25 is refused with both
// limits in the message.
void DDV_MinMaxInt(DataExchange& dx, int32_t value, int32_t minimum, int32_t maximum) {
  if (!dx.Saving() || dx.Failed()) return;
  if (value < minimum || value > maximum) {
    dx.Fail(
        FormatMessage2(kMsgEnterIntegerBetween, std::to_string(minimum), std::to_string(maximum)));
  }
}

void DDV_MinMaxUInt(DataExchange& dx, uint32_t value, uint32_t minimum, uint32_t maximum) {
  if (!dx.Saving() || dx.Failed()) return;
  if (value < minimum || value > maximum) {
    dx.Fail(
        FormatMessage2(kMsgEnterIntegerBetween, std::to_string(minimum), std::to_string(maximum)));
  }
}

}  // namespace fp::ui
