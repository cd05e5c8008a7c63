// Fault injection: the calls of a device made to fail on purpose (tests).
#include "platform/gdi/gdi.h"

namespace fp::gdi {

void FaultInjector::FailNth(FaultKind kind, int n) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= kKinds || n < 1) return;
  // Stored as an absolute call number: after 3 calls, n = 2 gives 5. A new request replaces an
  // earlier FailNth or FailFrom of the same kind.
  m_failAt[k] = m_calls[k] + n;
  m_failFrom[k] = false;
}
void FaultInjector::FailFrom(FaultKind kind, int n) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= kKinds || n < 1) return;
  m_failAt[k] = m_calls[k] + n;
  m_failFrom[k] = true;
}
void FaultInjector::FailAll(FaultKind kind, bool on) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= kKinds) return;
  m_failAll[k] = on;
}
// Clears the call counts and failure totals along with the requests.
void FaultInjector::Reset() { *this = FaultInjector(); }
int FaultInjector::Failures(FaultKind kind) const {
  int k = static_cast<int>(kind);
  return (k < 0 || k >= kKinds) ? 0 : m_failures[k];
}
bool FaultInjector::ShouldFail(FaultKind kind) {
  int k = static_cast<int>(kind);
  if (k < 0 || k >= kKinds) return false;
  // Each call of a valid kind is counted, even with no failure requested.
  int call = ++m_calls[k];
  bool fail = m_failAll[k];
  if (m_failAt[k] != 0) {
    if (call == m_failAt[k]) {
      fail = true;
      // A single failure disarms itself, while FailFrom keeps its threshold for the later calls.
      if (!m_failFrom[k]) m_failAt[k] = 0;
    } else if (m_failFrom[k] && call > m_failAt[k]) {
      fail = true;
    }
  }
  if (fail) ++m_failures[k];
  return fail;
}

}  // namespace fp::gdi
