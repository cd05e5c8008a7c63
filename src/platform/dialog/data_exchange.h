#pragma once
// Dialog data exchange and validation: DDX_ calls move a member to its control or back, DDV_
// calls check a value read. A refused value shows the platform's standard message over the
// dialog, and UpdateData answers false with the focus on the offending field; later calls of the
// same exchange do nothing.
#include <cstdint>
#include <string>

namespace fp::ui {

class Dialog;

// The platform's standard messages.
inline constexpr const char* kMsgEnterInteger = "Please enter an integer.";
inline constexpr const char* kMsgEnterPositiveInteger = "Please enter a positive integer.";
inline constexpr const char* kMsgEnterIntegerBetween = "Please enter an integer between %1 and %2.";

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saveAndValidate)
      : m_dialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

  Dialog& GetDialog() { return m_dialog; }
  bool Saving() const { return m_bSaveAndValidate; }
  bool Failed() const { return m_failed; }
  // The control the next validation refers to.
  void PrepareCtrl(int id) { m_lastControl = id; }
  int LastControl() const { return m_lastControl; }
  // Shows the message and marks the exchange failed.
  void Fail(const std::string& message);

 private:
  Dialog& m_dialog;
  bool m_bSaveAndValidate;
  bool m_failed = false;
  int m_lastControl = 0;
};

// Formats "%1" and "%2" of a message.
std::string FormatMessage2(const std::string& pattern, const std::string& first,
                           const std::string& second);

// The platform's number reading: blanks around, an optional sign, digits (saturating at the
// type's range); unsigned refuses a minus sign.
bool ParseSignedText(const std::string& text, int32_t& value);
bool ParseUnsignedText(const std::string& text, uint32_t& value);

void DDX_Text(DataExchange& dx, int id, int32_t& value);
void DDX_Text(DataExchange& dx, int id, uint32_t& value);
void DDX_Text(DataExchange& dx, int id, std::string& value);
void DDX_Check(DataExchange& dx, int id, int& value);
// value: index of the checked button in the group that starts at id (-1: none).
void DDX_Radio(DataExchange& dx, int id, int& value);
void DDV_MinMaxInt(DataExchange& dx, int32_t value, int32_t minimum, int32_t maximum);
void DDV_MinMaxUInt(DataExchange& dx, uint32_t value, uint32_t minimum, uint32_t maximum);

}  // namespace fp::ui
