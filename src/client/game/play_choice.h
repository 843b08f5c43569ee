// Whether the raised cards may be played, and the play they make: the
// rules check against the combination on the table, the order the cards
// travel in and the PlayCards frame. No widgets and no socket here; the
// game shows the notice or sends the frame and moves the pictures.
#pragma once

#include "protocol/frame.h"
#include "rules/cards.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace client {

// One raised card of the local hand: its value and the hand picture that
// shows it.
struct SelectedCard {
    rules::CardValue value = 0;
    std::int16_t pictureSlot = -1;

    bool operator==(const SelectedCard&) const = default;
};

// A selection the rules accept.
struct AcceptedPlay {
    rules::HandType type = rules::HandType::Invalid;
    // The selected cards in the order of the classified play (a point triple
    // goes K, 10, 5), each with its picture slot.
    std::vector<SelectedCard> played;
    // Their card ids, in the same order.
    std::vector<rules::CardCode> ids;
    // PlayCards from the local seat with that type and those ids.
    protocol::Frame frame;
};

// The play the selection (raised cards in hand order) makes on a table
// whose combination to beat is tableType / tableCards (tableType Invalid:
// a free lead, anything that classifies may be played). Nothing when the
// selection is no combination (an empty one included) or does not beat the
// table's.
std::optional<AcceptedPlay> choosePlay(std::span<const SelectedCard> selection, rules::HandType tableType,
                                       std::span<const rules::CardValue> tableCards, std::uint8_t seatMask);

}  // namespace client
