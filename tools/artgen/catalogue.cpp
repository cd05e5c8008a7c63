/*
 * Holds the fixed table of sprite sets and hands it out as a read-only view. MakeTable fills in
 * the rows and then makes one pass over them to number the frames, so a set's first id depends on
 * the frame counts of the sets before it. Catalogue runs that once and keeps the result for the
 * life of the program. PaintedFlat is a separate lookup by name that does not consult the table,
 * so the names in both places have to be kept in step.
 */
#include "catalogue.h"

#include <array>

#include "layout.h"
#include "painters.h"

namespace fp::art {
namespace {

// Pastes the set name onto the Paint_ prefix, so P(moon) becomes &Paint_moon. A row whose painter
// is not declared therefore fails to compile instead of showing up at run time.
#define P(n) &Paint_##n

constexpr bool R = true;   // run-length encoded
constexpr bool U = false;  // uncompressed

// Directory order; ids follow from 201 without gaps.
std::array<SetDef, 118> MakeTable() {
  // Columns follow the member order of SetDef; rows that stop at the painter get Kind::Picture and
  // an id of 0 until the loop below. The fadpat and palette rows have a null painter, so a caller
  // has to look at kind before calling paint. Sizes taken from layout constants follow the layout
  // when it changes. The array size must match the number of rows: an extra row does not compile,
  // while a missing one leaves an empty entry at the end.
  std::array<SetDef, 118> t = {{
      {"morvane", 1, 8, R, 120, 40, P(morvane)},
      {"ballnsr", 1, 8, R, 24, 34, P(ballnsr)},
      {"bally", 2, 8, R, 24, 30, P(bally)},
      {"ballyq", 2, 8, R, 24, 30, P(ballyq)},
      {"bantax", 1, 8, R, 70, 34, P(bantax)},
      {"bauble", 1, 8, R, 36, 44, P(bauble)},
      {"bigsled", 1, 8, R, 90, 40, P(bigsled)},
      {"bodgea", 1, 4, R, 140, 40, P(bodgea)},
      {"bodgeas", 1, 4, U, 140, 40, P(bodgeas)},
      {"bodgeb", 1, 4, R, 120, 36, P(bodgeb)},
      {"bodgec", 1, 4, R, 100, 34, P(bodgec)},
      {"bodgee", 1, 4, R, 35, 56, P(bodgee)},
      {"bodgef", 1, 4, R, 33, 60, P(bodgef)},
      {"bodgeg", 1, 4, R, 60, 70, P(bodgeg)},
      {"bodgegs", 1, 4, U, 60, 70, P(bodgegs)},
      {"bodgeh", 1, 4, R, 130, 44, P(bodgeh)},
      {"bodgeis", 1, 4, U, 36, 56, P(bodgeis)},
      {"candle", 13, 8, R, 20, 60, P(candle)},
      {"chateau", 1, 8, R, 120, 70, P(chateau)},
      {"chatsnw", 1, 8, R, 120, 70, P(chatsnw)},
      {"church", 7, 8, R, 70, 90, P(church)},
      {"clock", 1, 8, R, layout::kMantelClock.w, layout::kMantelClock.h, P(clock)},
      {"crackr", 12, 8, R, 140, 60, P(crackr)},
      {"fadpat", 10, 4, U, 8, 8, nullptr, Kind::FadePattern},
      {"fairy", 1, 8, R, 24, 24, P(fairy)},
      {"fire", 5, 8, R, 120, 110, P(fire)},
      {"flake", 14, 8, R, 20, 20, P(flake)},
      {"focks", 1, 8, R, 50, 28, P(focks)},
      {"forfc", 1, 8, R, 300, 50, P(forfc)},
      {"glass", 14, 8, R, 24, 70, P(glass)},
      {"hl", 3, 8, R, layout::kCurtainLeft.w, layout::kCurtainLeft.h, P(hl)},
      {"hollyr", 1, 8, R, 200, 36, P(hollyr)},
      {"hollyt", 1, 8, R, 320, 40, P(hollyt)},
      {"hr", 3, 8, R, layout::kCurtainRight.w, layout::kCurtainRight.h, P(hr)},
      {"inseat", 15, 8, R, 200, 195, P(inseat)},
      {"jstchr", 1, 8, R, 200, 195, P(jstchr)},
      {"knight", 13, 8, R, 40, 60, P(knight)},
      {"melt", 10, 8, R, 60, 80, P(melt)},
      {"merry", 1, 8, R, 260, 50, P(merry)},
      {"moon", 1, 8, R, 40, 40, P(moon)},
      {"moonno", 1, 8, R, 40, 40, P(moonno)},
      {"mountl", 1, 8, R, 160, 90, P(mountl)},
      {"mountlt", 1, 8, R, 160, 90, P(mountlt)},
      {"mountr", 1, 8, R, 160, 90, P(mountr)},
      {"mountrt", 1, 8, R, 160, 90, P(mountrt)},
      {"palette", 1, 8, U, 16, 16, nullptr, Kind::Palette},
      {"pboat", 1, 8, R, 60, 44, P(pboat)},
      {"pcarda", 1, 8, R, 44, 56, P(pcarda)},
      {"pcardb", 1, 8, R, 80, 56, P(pcardb)},
      {"pdolly", 1, 8, R, 30, 60, P(pdolly)},
      {"penant", 10, 8, R, 300, 40, P(penant)},
      {"pheart", 1, 8, R, 30, 28, P(pheart)},
      {"pkite", 1, 8, R, 50, 80, P(pkite)},
      {"pmist", 1, 8, R, 50, 80, P(pmist)},
      {"poorman", 1, 8, R, 36, 50, P(poorman)},
      {"prock", 1, 8, R, 90, 70, P(prock)},
      {"pstock", 1, 8, R, 50, 74, P(pstock)},
      {"pteddy", 1, 8, R, 50, 56, P(pteddy)},
      {"ptrain", 1, 8, R, 90, 40, P(ptrain)},
      {"pud", 17, 8, R, 70, 70, P(pud)},
      {"pwrapa", 1, 8, R, 56, 50, P(pwrapa)},
      {"pwrapb", 1, 8, R, 44, 56, P(pwrapb)},
      {"robins", 16, 8, R, 30, 26, P(robins)},
      {"rooma", 1, 8, R, 800, 600, P(rooma)},
      {"rudolf", 10, 8, R, 50, 30, P(rudolf)},
      {"sa", 7, 8, R, 16, 16, P(sa)},
      {"sb", 7, 8, R, 16, 16, P(sb)},
      {"sbig", 7, 8, R, 32, 32, P(sbig)},
      {"sc", 7, 8, R, 16, 16, P(sc)},
      {"sd", 7, 8, R, 16, 16, P(sd)},
      {"sfa", 1, 8, R, 300, 60, P(sfa)},
      {"sfb", 1, 8, R, 300, 60, P(sfb)},
      {"sfc", 1, 8, R, 300, 60, P(sfc)},
      {"sfd", 1, 8, R, 300, 60, P(sfd)},
      {"shoota", 1, 8, R, 40, 16, P(shoota)},
      {"sings", 12, 8, R, 90, 70, P(sings)},
      {"sky", 1, 8, U, 300, 260, P(sky)},
      {"skydrk", 1, 8, U, 300, 260, P(skydrk)},
      {"skygry", 1, 8, U, 300, 260, P(skygry)},
      {"sl", 7, 8, R, 24, 16, P(sl)},
      {"smllvew", 1, 8, R, 90, 90, P(smllvew)},
      {"sock", 1, 8, R, 40, 64, P(sock)},
      {"splash", 1, 8, R, 400, 200, P(splash)},
      {"spldth", 1, 4, R, 400, 200, P(spldth)},
      {"sr", 7, 8, R, 24, 16, P(sr)},
      {"ss", 7, 8, R, 9, 9, P(ss)},
      {"star", 10, 8, R, 24, 24, P(star)},
      {"streamr", 1, 8, R, 320, 70, P(streamr)},
      {"stuck", 9, 8, R, 80, 70, P(stuck)},
      {"sunfull", 1, 8, R, 40, 40, P(sunfull)},
      {"surf", 16, 8, R, 60, 40, P(surf)},
      {"topfl", 1, 8, R, 150, 60, P(topfl)},
      {"topflsw", 1, 8, R, 150, 60, P(topflsw)},
      {"topfr", 1, 8, R, 150, 60, P(topfr)},
      {"topfrsw", 1, 8, R, 150, 60, P(topfrsw)},
      {"topl", 1, 8, R, 80, 80, P(topl)},
      {"toplsnw", 1, 8, R, 80, 60, P(toplsnw)},
      {"topr", 1, 8, R, 80, 80, P(topr)},
      {"toprsnw", 1, 8, R, 80, 60, P(toprsnw)},
      {"toptree", 1, 8, R, 70, 160, P(toptree)},
      {"tree", 1, 8, R, 220, 370, P(tree)},
      {"trudth", 1, 4, R, 160, 160, P(trudth)},
      {"trumsk", 1, 8, R, 160, 160, P(trumsk)},
      {"twig", 10, 8, R, 120, 40, P(twig)},
      {"twink", 11, 8, R, 220, 370, P(twink)},
      {"twinkb", 13, 8, R, 220, 370, P(twinkb)},
      {"twinkc", 16, 8, R, 300, 140, P(twinkc)},
      {"wanhalf", 1, 8, R, 40, 40, P(wanhalf)},
      {"wanless", 1, 8, R, 40, 40, P(wanless)},
      {"wanmost", 1, 8, R, 40, 40, P(wanmost)},
      {"waxhalf", 1, 8, R, 40, 40, P(waxhalf)},
      {"waxless", 1, 8, R, 40, 40, P(waxless)},
      {"waxmost", 1, 8, R, 40, 40, P(waxmost)},
      {"wences", 10, 8, R, 44, 64, P(wences)},
      {"winbcka", 1, 8, R, layout::kWindow.w, layout::kWindow.h, P(winbcka)},
      {"winbckb", 1, 8, R, 300, 180, P(winbckb)},
      {"winbckc", 1, 8, R, 300, 180, P(winbckc)},
      {"wreath", 1, 8, R, 100, 100, P(wreath)},
  }};
  // Each set takes as many consecutive ids as it has frames. The table starts with morvane at 201,
  // ballnsr at 202, bally at 203 and 204, and ballyq at 205. Inserting a row, reordering rows or
  // changing a frame count therefore shifts the ids of the sets after it, and anything that stores
  // those numbers must follow.
  int id = 201;
  for (auto& s : t) {
    s.firstId = id;
    id += s.frames;
  }
  return t;
}

#undef P

}  // namespace

std::span<const SetDef> Catalogue() {
  // Built on the first call; the language guarantees a single initialisation even when threads
  // race. Static storage also keeps the returned span valid after the function returns, which a
  // local array would not.
  static const std::array<SetDef, 118> table = MakeTable();
  return table;
}

// Compares whole names, case included, so "knight" matches but "Knight" or "knights" does not. An
// unknown name simply gives false: a set renamed in the table but not here would lose its flat
// treatment without an error.
bool PaintedFlat(std::string_view name) {
  for (std::string_view n : {"knight", "pheart", "poorman", "sings", "surf", "wences"})
    if (n == name) return true;
  return false;
}

}  // namespace fp::art
