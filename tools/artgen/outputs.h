// What artgen writes besides the bitmaps: the wave files and the contact sheet.
#pragma once

#include <string>
#include <vector>

#include "catalogue.h"
#include "image.h"

namespace fp::art {

struct PaintedSet {
  const SetDef* def = nullptr;
  std::vector<IndexedImage> frames;
};

// Synthesises the wave files into dir (which must exist); false on a write failure.
bool WriteSounds(const std::string& dir);

// Lays out every set on one labelled PNG, with a composed view of the room.
// With `only` given, just those sets and no room view (for looking at a few).
bool WriteSheet(const std::string& path, const std::vector<PaintedSet>& sets,
                const std::vector<std::string>& only = {});

}  // namespace fp::art
