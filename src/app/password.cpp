#include "app/password.h"

#include "app/engine.h"

namespace fp {

bool VerifyPasswordForClose(Engine&) { return true; }
void RunChangePassword(Engine&, std::intptr_t) {}
bool PasswordOptionOn(Engine&) { return false; }

}  // namespace fp
