/*
 * Builds one full-information sample of a game from a seat's view and plays it on. deal copies the
 * public state and the played cards, keeps the seat's own cards, and shares the shuffled unseen
 * faces among the other seats. apply, ruleMove and playOut then advance any seat with the rule bot
 * until the state is over, and settlement scores the result.
 */
#include "bots/playout.h"

#include "bots/rule_bot.h"

namespace bots {

Playout Playout::deal(const PlayerView& view, rules::ShuffleRng& rng)
{
    Playout p;
    p.state = view.state();
    p.played = view.played();
    const int me = view.seat();
    p.hands[me] = view.own();

    std::array<std::uint8_t, rules::kDeckSize> faces{};
    int n = 0;
    const Holding unseen = view.unseen();
    for (int f = 0; f < kFaces; ++f)
        for (int k = 0; k < unseen.byFace[f]; ++k)
            faces[n++] = static_cast<std::uint8_t>(f);
    // Fisher–Yates shuffle: position i swaps with a position drawn from 0..i.
    for (int i = n - 1; i > 0; --i)
        std::swap(faces[i], faces[rng.below(static_cast<std::uint64_t>(i) + 1)]);
    int next = 0;
    for (int s = 0; s < kSeats; ++s) {
        if (s == me)
            continue;
        // Seats are filled in order, each up to its cardsLeft; next < n stops the deal if the
        // unseen cards run short.
        for (int k = 0; k < p.state.cardsLeft[s] && next < n; ++k)
            p.hands[s].add(faces[next++]);
    }
    return p;
}

void Playout::apply(Move move)
{
    if (move.isPass()) {
        state.pass();
        return;
    }
    Holding& hand = hands[state.toMove];
    const Holding cards = cardsOfMove(hand, move);
    hand.remove(cards);
    played.add(cards);
    state.play(move, cards.points());
}

Move Playout::ruleMove() const
{
    const int seat = state.toMove;
    // The mover's unseen cards are the deck less everything played and its own hand.
    Holding unseen = Holding::fullDeck();
    unseen.remove(played);
    unseen.remove(hands[seat]);
    return bots::ruleMove({state, seat, hands[seat], unseen});
}

void Playout::playOut()
{
    while (!state.over)
        apply(ruleMove());
}

double Playout::settlement(int seat) const
{
    // The fourth seat's remaining points are handed to settlement, which credits them to the
    // third.
    int unplayed = 0;
    for (int s = 0; s < kSeats; ++s)
        if (state.place[s] == kSeats)
            unplayed = hands[s].points();
    return state.settlement(seat, unplayed);
}

}  // namespace bots
