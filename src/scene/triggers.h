#pragma once
// Trigger keys: kills, trigger-index starts, random candidates, Control and Modify items.
#include <cstdint>

namespace fp {

namespace gdi {
class DC;
}
struct Engine;
struct RandomGenerator;
struct Sprite;

// Fires key over the scene list that holds sprite (and over the scene's sounds).
void FireTrigger(Engine& e, Sprite& sprite, gdi::DC* dc, int32_t key);
// The end of a sound's burst whose creator trigger is `key`: the items of the scene list waiting
// for that key take the current clock as their trigger time and start when their delay allows.
void StartWaitingForSound(Engine& e, int32_t key, gdi::DC* dc);
// The start of a Control item: fires its seven keys, then Idle (persistent) or Finished.
void StartControl(Engine& e, Sprite& s, gdi::DC* dc);
// Applies the Modify items of list (a head record) that have key as trigger index.
void ApplyModifies(Engine& e, Sprite& list, int32_t key);
// Applies one Modify item m to target.
void ApplyModify(Engine& e, Sprite& target, Sprite& m);
// A uniformly drawn integer 0..n-1 from the generator; 0 when n < 1.
int32_t RandomBelow(RandomGenerator& random, int32_t n);

}  // namespace fp
