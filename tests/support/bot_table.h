// Four bots at the server's own game without sockets: each seat's PlayerView
// is fed the events the game emits, exactly as its client would get them.
// Used by the bot tests and the arena. Needs bots and server_core linked.
#pragma once

#include "bots/decide.h"
#include "bots/player_view.h"

#include "server/game.h"

#include "rules/deck.h"

#include <array>

namespace testbots {

class BotTable {
public:
    explicit BotTable(const rules::Deal& deal, int leader = -1)
    {
        for (int s = 0; s < 4; ++s) {
            views_[s] = bots::PlayerView(s);
            views_[s].deal(deal.hands[s]);
        }
        game_.start(deal.hands, leader >= 0 ? leader : deal.leader, events_);
        tell();
    }

    const server::Game& game() const { return game_; }
    const bots::PlayerView& view(int seat) const { return views_[seat]; }
    bool running() const { return game_.running(); }
    int toMove() const { return game_.toMove(); }
    // The events of the last action, as every seat received them.
    const server::Events& lastEvents() const { return last_; }

    // The player to move plays these cards, or passes when there are none.
    server::Refusal act(const std::vector<rules::CardValue>& cards)
    {
        const int s = game_.toMove();
        const server::Refusal r = cards.empty() ? game_.pass(s, events_) : game_.play(s, cards, events_);
        tell();
        return r;
    }

    // Keeps a game going after a refused play: a pass, or the last card led.
    void unstick()
    {
        const int s = game_.toMove();
        if (game_.pass(s, events_) != server::Refusal::None) {
            const auto& hand = game_.hand(s);
            game_.play(s, std::span<const rules::CardValue>(&hand.back(), 1), events_);
        }
        tell();
    }

private:
    void tell()
    {
        for (const auto& e : events_)
            for (auto& v : views_)
                v.apply(e);
        last_ = events_;
        events_.clear();
    }

    server::Game game_;
    server::Events events_, last_;
    std::array<bots::PlayerView, 4> views_;
};

}  // namespace testbots
