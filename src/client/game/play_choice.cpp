#include "game/play_choice.h"

#include "protocol/game_messages.h"
#include "rules/classify.h"
#include "rules/compare.h"

namespace client {

std::optional<AcceptedPlay> choosePlay(std::span<const SelectedCard> selection, rules::HandType tableType,
                                       std::span<const rules::CardValue> tableCards, std::uint8_t seatMask)
{
    std::vector<rules::CardValue> values;
    values.reserve(selection.size());
    for (const SelectedCard& card : selection)
        values.push_back(card.value);

    rules::PlayRecord record;
    const rules::HandType type = rules::classifyHand(values, record);
    if (type == rules::HandType::Invalid)
        return std::nullopt;
    if (tableType != rules::HandType::Invalid && !rules::handBeats(values, type, tableCards, tableType))
        return std::nullopt;

    // The record holds the cards by rank and suit in the order of the play.
    // Each is matched to the first selected card of that rank and suit not
    // yet taken, so two identical cards (one from each deck) give both their
    // ids, each once.
    AcceptedPlay play;
    play.type = type;
    std::vector<bool> taken(selection.size(), false);
    for (rules::CardValue card : record.cards()) {
        for (std::size_t k = 0; k < selection.size(); ++k) {
            if (!taken[k] && rules::rankOf(values[k]) == rules::rankOf(card) &&
                rules::suitOf(values[k]) == rules::suitOf(card)) {
                taken[k] = true;
                play.played.push_back(selection[k]);
                play.ids.push_back(rules::cardCodeOf(values[k]));
                break;
            }
        }
    }
    play.frame = protocol::makePlayCards(seatMask, type, play.ids);
    return play;
}

}  // namespace client
