/*
 * Fills the picture tables for one surface: card faces by suit and rank, animation frames,
 * buttons, portraits and markers; smallSurface moves most card faces and bottom-bar entries to the
 * small numbering.
 */
#include "picture_tables.h"

namespace client {

PictureTables PictureTables::fill(bool smallSurface)
{
    PictureTables t;
    for (int s = 0; s < 4; ++s) {
        for (int r = 3; r <= 15; ++r) {
            // Slot 16 * suit + rank; on the small set ranks 14 and 15 wrap to each suit's start,
            // so suit 0 gives 301 and 302.
            if (!smallSurface)
                t.cardFace[16 * s + r] = 16 * s + r;
            else  // the small set puts ace and two first in each suit
                t.cardFace[16 * s + r] = r <= 13 ? 300 + 13 * s + r : 300 + 13 * s + r - 13;
        }
    }
    t.cardFace[16] = smallSurface ? 353 : 16;
    t.cardFace[17] = smallSurface ? 354 : 17;
    t.cardFace[18] = 18;  // the back keeps its large picture

    for (int i = 0; i < 4; ++i) {
        t.deckAnimation[0][i] = 400 + i;
        t.deckAnimation[1][i] = 410 + i;
        t.deckAnimation[2][i] = 420 + i;
    }
    for (int i = 0; i < 20; ++i)
        t.bottomBar[i] = (smallSurface && i >= 2) ? 281 + i : 150 + i;
    for (int i = 0; i < 8; ++i)
        t.dialogButton[i] = 170 + i;
    for (int i = 0; i < 15; ++i)
        t.actionButton[i] = 178 + i;
    for (int i = 0; i < 20; ++i)
        t.portrait[i] = 240 + i;
    t.readyMarker = {280, 281, 282, 280};
    t.placeBadge = {360, 361, 362};
    return t;
}

}  // namespace client
