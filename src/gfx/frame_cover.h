#pragma once
// What a frame's pixels leave of its target when it is drawn, for the compositor to draw less:
// the box outside which a masked frame changes nothing, and one rectangle inside which it
// covers the target whatever was there.
#include "gfx/sprite_frame.h"

namespace fp {

// The frame's cover (frame coordinates), found from its image and mask the first time and kept
// with the frame while it holds the same pictures; nullptr when nothing can be said about the
// frame (no image, a picture redrawn while it is shown, a mask or image of another size). The
// cover holds for a masked frame drawn as the masked pair (the target ANDed with the mask
// expanded to white where it is set and black where it is clear, then ORed with the image).
const FrameCover* FrameCoverOf(SpriteFrame& f);

// For a frame whose picture is drawn anew while it is shown (Redrawn()), just after its picture
// was made with the image black wherever the mask is set: its cover from the mask alone (live
// where the mask is clear, no solid part), kept until the frame is drawn anew. Whoever changes
// the picture otherwise sets coverKnown to false.
void CoverRedrawnFrame(SpriteFrame& f);

}  // namespace fp
