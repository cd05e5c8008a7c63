#pragma once
// The script reader's values: error text, images folder, active days, coordinate context, datasets.
// The script code extends this record with the values it keeps.
#include <cstdint>
#include <string>

namespace fp {

struct ScriptState {
  std::string ScriptErrorText;
  std::string ImagesFolder;  // at most 100 characters, ends with "images/"
  int32_t ActiveDaysFirst = 1;
  int32_t ActiveDaysLast = 62;
};

}  // namespace fp
