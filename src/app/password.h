#pragma once
// Password services used when a saver window is about to close.
namespace fp {
struct Engine;
// Answers whether the saver may close (verifies the password where the desktop asks for it).
bool VerifyPasswordForClose(Engine& e);
}  // namespace fp
