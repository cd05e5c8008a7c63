#pragma once
// Wave sounds scheduled by the script.
namespace fp {
struct Engine;
void OpenSound(Engine& e);
void CloseSound(Engine& e);
void FreeSounds(Engine& e);
// Plays due sounds; called first thing by Animate.
void SoundStep(Engine& e);
}  // namespace fp
