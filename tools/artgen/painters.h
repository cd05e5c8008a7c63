// Every painter, grouped by the file that holds it.
#pragma once

#include "catalogue.h"

namespace fp::art {

// Gives each sprite set a painter with one common signature, so that a set definition can hold any
// of them and PaintFrame can call it as s.paint(cr, f). The macro pastes the set's name behind
// Paint_: FP_PAINTER(fire) becomes void Paint_fire(cairo_t* cr, const FrameInfo& f); with the
// semicolon included, which is why the lists below have none. A painter draws the frame named in f
// on the context it is handed and returns nothing. A name listed here without a definition still
// compiles and fails at link time once something refers to it. The macro is undefined at the end
// to keep it out of including files.
#define FP_PAINTER(n) void Paint_##n(cairo_t* cr, const FrameInfo& f);

// art_room.cpp
FP_PAINTER(rooma)
FP_PAINTER(winbcka) FP_PAINTER(hl) FP_PAINTER(hr) FP_PAINTER(jstchr) FP_PAINTER(inseat)
    FP_PAINTER(fire) FP_PAINTER(stuck) FP_PAINTER(sock) FP_PAINTER(pstock) FP_PAINTER(clock)
        FP_PAINTER(bantax) FP_PAINTER(candle) FP_PAINTER(glass)
    // art_tree.cpp
    FP_PAINTER(tree) FP_PAINTER(twink) FP_PAINTER(twinkb) FP_PAINTER(ballnsr) FP_PAINTER(bally)
        FP_PAINTER(ballyq) FP_PAINTER(bauble) FP_PAINTER(toptree) FP_PAINTER(star)
    // art_sky.cpp
    FP_PAINTER(sky) FP_PAINTER(skydrk) FP_PAINTER(skygry) FP_PAINTER(moon) FP_PAINTER(moonno)
        FP_PAINTER(wanhalf) FP_PAINTER(wanless) FP_PAINTER(wanmost) FP_PAINTER(waxhalf)
            FP_PAINTER(waxless) FP_PAINTER(waxmost) FP_PAINTER(sunfull) FP_PAINTER(shoota)
                FP_PAINTER(twinkc) FP_PAINTER(flake) FP_PAINTER(mountl) FP_PAINTER(mountr)
                    FP_PAINTER(mountlt) FP_PAINTER(mountrt) FP_PAINTER(forfc) FP_PAINTER(sfa)
                        FP_PAINTER(sfb) FP_PAINTER(sfc) FP_PAINTER(sfd) FP_PAINTER(winbckb)
                            FP_PAINTER(winbckc) FP_PAINTER(chateau) FP_PAINTER(chatsnw)
                                FP_PAINTER(church) FP_PAINTER(topl) FP_PAINTER(topr)
                                    FP_PAINTER(toplsnw) FP_PAINTER(toprsnw) FP_PAINTER(topfl)
                                        FP_PAINTER(topfr) FP_PAINTER(topflsw) FP_PAINTER(topfrsw)
                                            FP_PAINTER(smllvew)
    // art_creatures.cpp
    FP_PAINTER(robins) FP_PAINTER(focks) FP_PAINTER(rudolf) FP_PAINTER(bigsled) FP_PAINTER(knight)
        FP_PAINTER(wences) FP_PAINTER(poorman) FP_PAINTER(sings) FP_PAINTER(surf) FP_PAINTER(melt)
            FP_PAINTER(fairy)
    // art_decor.cpp
    FP_PAINTER(bodgea) FP_PAINTER(bodgeas) FP_PAINTER(bodgeb) FP_PAINTER(bodgec) FP_PAINTER(bodgee)
        FP_PAINTER(bodgef) FP_PAINTER(bodgeg) FP_PAINTER(bodgegs) FP_PAINTER(bodgeh)
            FP_PAINTER(bodgeis) FP_PAINTER(hollyr) FP_PAINTER(hollyt) FP_PAINTER(wreath)
                FP_PAINTER(pmist) FP_PAINTER(twig) FP_PAINTER(streamr) FP_PAINTER(penant)
                    FP_PAINTER(crackr) FP_PAINTER(pud) FP_PAINTER(pboat) FP_PAINTER(pdolly)
                        FP_PAINTER(pkite) FP_PAINTER(prock) FP_PAINTER(pteddy) FP_PAINTER(ptrain)
                            FP_PAINTER(pwrapa) FP_PAINTER(pwrapb) FP_PAINTER(pheart)
                                FP_PAINTER(pcarda) FP_PAINTER(pcardb) FP_PAINTER(sa) FP_PAINTER(sb)
                                    FP_PAINTER(sc) FP_PAINTER(sd) FP_PAINTER(sl) FP_PAINTER(sr)
                                        FP_PAINTER(ss) FP_PAINTER(sbig)
    // art_text.cpp
    FP_PAINTER(morvane) FP_PAINTER(merry) FP_PAINTER(splash) FP_PAINTER(spldth) FP_PAINTER(trudth)
        FP_PAINTER(trumsk)

#undef FP_PAINTER

}  // namespace fp::art
