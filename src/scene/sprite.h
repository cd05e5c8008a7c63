#pragma once
// The scene lists: operations on the lists of scene items (the Sprite record is declared in
// core/state/sprite.h).
//
// A scene list is a singly linked list hanging from a head record (a Plain sprite whose `next` is
// the first item); each item's `owner` points back at the head. Lists are kept in ascending zOrder.
#include <string>

#include "core/state/sprite.h"

namespace fp {

void InsertByZOrder(Sprite& head, Sprite* item);
void ClearList(Sprite& head);
// Numbers the main list 3, 4, 5, ... and answers its first item at or above the window band.
Sprite* NumberItems(Sprite& head);
Sprite* FindByLabel(const Sprite& sprite, const std::string& name);
Sprite* FindNextByLabel(const std::string& name, const Sprite* after);
bool IsSetShowing(const Sprite& head, const std::string& name);

}  // namespace fp
