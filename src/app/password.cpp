#include "app/password.h"
namespace fp {
// Placeholder until the password services land: no password option, so the window closes.
bool VerifyPasswordForClose(Engine&) { return true; }
}  // namespace fp
