#pragma once
// The built-in asset directory: every sprite set's name, first bitmap resource id and frame
// count, in resource order. The table is plain constant data so that the resource packer can
// check the art against it at build time.
#include <cstdint>

namespace fp {

struct AssetEntry {
  const char* setName;  // lower case
  int32_t firstId;
  int32_t frameCount;
};

inline constexpr int kAssetCount = 119;
inline constexpr int kFirstBitmapId = 201;
inline constexpr int kLastBitmapId = 622;
inline constexpr int kScriptFirstId = 4000;
inline constexpr int kScriptCount = 90;

// clang-format off
inline constexpr AssetEntry AssetDirectory[kAssetCount] = {
  {"morvane", 201, 1}, {"ballnsr", 202, 1}, {"bally", 203, 2}, {"ballyq", 205, 2},
  {"bantax", 207, 1}, {"bauble", 208, 1}, {"bigsled", 209, 1}, {"bodgea", 210, 1},
  {"bodgeas", 211, 1}, {"bodgeb", 212, 1}, {"bodgec", 213, 1}, {"bodgee", 214, 1},
  {"bodgef", 215, 1}, {"bodgeg", 216, 1}, {"bodgegs", 217, 1}, {"bodgeh", 218, 1},
  {"bodgeis", 219, 1}, {"candle", 220, 13}, {"chateau", 233, 1}, {"chatsnw", 234, 1},
  {"church", 235, 7}, {"clock", 242, 1}, {"crackr", 243, 12}, {"fadpat", 255, 10},
  {"fairy", 265, 1}, {"fire", 266, 5}, {"flake", 271, 14}, {"focks", 285, 1},
  {"forfc", 286, 1}, {"glass", 287, 14}, {"hl", 301, 3}, {"hollyr", 304, 1},
  {"hollyt", 305, 1}, {"hr", 306, 3}, {"inseat", 309, 15}, {"jstchr", 324, 1},
  {"knight", 325, 13}, {"melt", 338, 10}, {"merry", 348, 1}, {"moon", 349, 1},
  {"moonno", 350, 1}, {"mountl", 351, 1}, {"mountlt", 352, 1}, {"mountr", 353, 1},
  {"mountrt", 354, 1}, {"palette", 355, 1}, {"pboat", 356, 1}, {"pcarda", 357, 1},
  {"pcardb", 358, 1}, {"pdolly", 359, 1}, {"penant", 360, 10}, {"pheart", 370, 1},
  {"pkite", 371, 1}, {"pmist", 372, 1}, {"poorman", 373, 1}, {"prock", 374, 1},
  {"pstock", 375, 1}, {"pteddy", 376, 1}, {"ptrain", 377, 1}, {"pud", 378, 17},
  {"pwrapa", 395, 1}, {"pwrapb", 396, 1}, {"robins", 397, 16}, {"rooma", 413, 1},
  {"rudolf", 414, 10}, {"sa", 424, 7}, {"sb", 431, 7}, {"sbig", 438, 7},
  {"sc", 445, 7}, {"sd", 452, 7}, {"sfa", 459, 1}, {"sfb", 460, 1},
  {"sfc", 461, 1}, {"sfd", 462, 1}, {"shoota", 463, 1}, {"sings", 464, 12},
  {"sky", 476, 1}, {"skydrk", 477, 1}, {"skygry", 478, 1}, {"sl", 479, 7},
  {"smllvew", 486, 1}, {"sock", 487, 1}, {"splash", 488, 1}, {"spldth", 489, 1},
  {"sr", 490, 7}, {"ss", 497, 7}, {"star", 504, 10}, {"streamr", 514, 1},
  {"stuck", 515, 9}, {"sunfull", 524, 1}, {"surf", 525, 16}, {"topfl", 541, 1},
  {"topflsw", 542, 1}, {"topfr", 543, 1}, {"topfrsw", 544, 1}, {"topl", 545, 1},
  {"toplsnw", 546, 1}, {"topr", 547, 1}, {"toprsnw", 548, 1}, {"toptree", 549, 1},
  {"tree", 550, 1}, {"trudth", 551, 1}, {"trumsk", 552, 1}, {"twig", 553, 10},
  {"twink", 563, 11}, {"twinkb", 574, 13}, {"twinkc", 587, 16}, {"wanhalf", 603, 1},
  {"wanless", 604, 1}, {"wanmost", 605, 1}, {"waxhalf", 606, 1}, {"waxless", 607, 1},
  {"waxmost", 608, 1}, {"wences", 609, 10}, {"winbcka", 619, 1}, {"winbckb", 620, 1},
  {"winbckc", 621, 1}, {"wreath", 622, 1},
  {"_strings", 4000, 90},
};
// clang-format on

// The directory is self-consistent: ids run without gaps from the first set to the last frame.
constexpr bool AssetDirectoryIsContiguous() {
  for (int i = 1; i < kAssetCount - 1; ++i) {
    if (AssetDirectory[i].firstId !=
        AssetDirectory[i - 1].firstId + AssetDirectory[i - 1].frameCount)
      return false;
  }
  const AssetEntry& last = AssetDirectory[kAssetCount - 2];
  return AssetDirectory[0].firstId == kFirstBitmapId &&
         last.firstId + last.frameCount - 1 == kLastBitmapId;
}
static_assert(AssetDirectoryIsContiguous());

// Finds a set by name: the first character is compared lower-cased, the whole name without
// regard to case; the first matching row wins. False when no row matches.
bool FindAsset(const char* name, int32_t& firstId, int32_t& frameCount);

}  // namespace fp
