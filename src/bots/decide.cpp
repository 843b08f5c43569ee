#include "bots/decide.h"

#include "bots/basic_bot.h"
#include "bots/rule_bot.h"
#include "bots/search.h"

#include "rules/classify.h"
#include "rules/compare.h"

#include <algorithm>
#include <array>

namespace bots {
namespace {

Move ruleChoiceOf(const PlayerView& view)
{
    const Holding unseen = view.unseen();
    return ruleMove({view.state(), view.seat(), view.own(), unseen});
}

// The cards, if the rules accept them on the table from this hand.
bool acceptable(const PlayerView& view, const std::vector<CardValue>& cards)
{
    const TableCombination table = view.state().table;
    if (cards.empty())
        return !table.empty();
    const rules::HandType type = rules::classifyHand(cards);
    if (type == rules::HandType::Invalid)
        return false;
    return table.empty() || rules::handBeats(cards.front(), type, rules::makeCard(0, table.rank), table.type);
}

std::vector<CardValue> basicChoice(const PlayerView& view)
{
    const PublicState& st = view.state();
    const std::array<CardValue, 1> tableCard{rules::makeCard(0, st.table.rank)};
    BotView basic;
    basic.hand = view.hand();
    basic.tableType = st.table.type;
    if (!st.table.empty())
        basic.tableCards = tableCard;
    basic.trickPoints = st.trickPoints;
    basic.fewestOpponentCards = st.fewestCardsOfOthers(view.seat());
    return chooseBotPlay(basic).value_or(std::vector<CardValue>{});
}

}  // namespace

std::vector<CardValue> quickChoice(const PlayerView& view)
{
    if (!view.myTurn() || view.hand().empty())
        return {};
    return concreteCards(view.hand(), ruleChoiceOf(view));
}

Decision decide(int skill, const PlayerView& view, const Budget& budget, std::uint64_t seed)
{
    Decision d;
    if (!view.myTurn() || view.hand().empty())
        return d;
    skill = std::clamp(skill, kLowestSkill, kHighestSkill);
    if (skill == 0) {
        d.cards = basicChoice(view);
    } else {
        const Move rule = ruleChoiceOf(view);
        Move chosen = rule;
        if (skill >= 2) {
            // A tenth of the time is left for handing the answer back, so the
            // decision as a whole stays inside its budget.
            const SearchLimit limit(budget.iterations, budget.thinkMs - budget.thinkMs / 10, budget.cancelled);
            rules::ShuffleRng rng(seed);
            const SearchResult r =
                skill == 2 ? sampleSearch(view, rule, limit, rng) : treeSearch(view, rule, limit, rng);
            d.iterations = r.playouts;
            d.outOfTime = !r.complete;
            if (r.complete)
                chosen = r.move;
        }
        d.cards = concreteCards(view.hand(), chosen);
    }
    // Never a play the table would refuse: skill 1's choice, then the lowest
    // card as a lead, then a pass.
    if (!acceptable(view, d.cards))
        d.cards = quickChoice(view);
    if (!acceptable(view, d.cards)) {
        d.cards.clear();
        if (view.state().leading())
            d.cards.push_back(*std::min_element(view.hand().begin(), view.hand().end(), [](CardValue a, CardValue b) {
                return rules::rankOf(a) < rules::rankOf(b);
            }));
    }
    return d;
}

}  // namespace bots
