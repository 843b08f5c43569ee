// The picture tables: which numbered picture shows each card face, button
// state, portrait, marker and animation frame. Filled once for the surface
// in use; the 800 x 600 surface takes the smaller card faces and buttons.
#pragma once

#include <array>

namespace client {

struct PictureTables {
    std::array<int, 64> cardFace{};  // by FaceCode; 0 = no picture
    std::array<int, 20> bottomBar{};
    std::array<int, 8> dialogButton{};
    std::array<int, 15> actionButton{};
    std::array<int, 20> portrait{};
    std::array<int, 4> readyMarker{};
    std::array<int, 3> placeBadge{};
    std::array<std::array<int, 4>, 3> deckAnimation{};  // left, top, right

    static PictureTables fill(bool smallSurface);
};

}  // namespace client
