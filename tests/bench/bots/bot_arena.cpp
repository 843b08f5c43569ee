// bot_arena: one skill against another on seeded deals, in the duplicate
// format. Each deal is played four times, the candidate in each seat in turn
// against three copies of the baseline, so the luck of the deal cancels. The
// game is the server's own (server::Game and its settlement); each bot
// decides from a PlayerView fed with exactly the events a client would get.
//
//   bot_arena --candidate 3 --baseline 0 --deals 200 --think-ms 20 [--seed S] [--threads N]
//   bot_arena --candidate 2 --baseline 1 --deals 50 --iterations 400
//
// Prints the candidate's mean settlement difference per game with its 95 %
// interval (over deals), first-place rate, mean place, plays the rules
// refused, and its decision times.
#include "bot_table.h"

#include "server/settlement.h"

#include "rules/deck.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    int candidate = 3;
    int baseline = 0;
    int deals = 200;
    int thinkMs = 20;
    int iterations = 0;
    std::uint64_t seed = 1;
    int threads = 0;  // 0: one per core
};

struct GameOutcome {
    int difference = 0;
    int place = 0;
    int refused = 0;
};

struct Tally {
    std::vector<double> dealMeans;  // the candidate's mean difference over the four seats of each deal
    int games = 0, firsts = 0, placeSum = 0, refused = 0, fellBack = 0;
    long long playouts = 0;
    std::vector<double> decisionMs;
};

[[noreturn]] void usage(int code)
{
    std::fprintf(code ? stderr : stdout,
                 "usage: bot_arena [--candidate N] [--baseline N] [--deals N] [--think-ms T | --iterations N]\n"
                 "                 [--seed S] [--threads N]\n"
                 "  skills 0..3 (default 3 against 0), 200 deals, 20 ms per decision\n");
    std::exit(code);
}

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h")
            usage(0);
        // Every option takes a value, so an option name in last position is a usage error; only
        // --help and -h stand alone.
        if (i + 1 >= argc)
            usage(2);
        char* end = nullptr;
        const long long v = std::strtoll(argv[++i], &end, 10);
        // A value with trailing characters or a minus sign is refused, so "--deals 20x" or "--seed
        // -1" exit with code 2.
        if (*end != '\0' || v < 0)
            usage(2);
        // A name whose value is out of its range falls through to the last else: "--candidate 9"
        // or "--think-ms 0" end in usage(2) rather than being clamped.
        if (name == "--candidate" && v <= bots::kHighestSkill) o.candidate = int(v);
        else if (name == "--baseline" && v <= bots::kHighestSkill) o.baseline = int(v);
        else if (name == "--deals" && v >= 1) o.deals = int(v);
        else if (name == "--think-ms" && v >= 1) o.thinkMs = int(v);
        else if (name == "--iterations") o.iterations = int(v);
        else if (name == "--seed") o.seed = std::uint64_t(v);
        else if (name == "--threads") o.threads = int(v);
        else usage(2);
    }
    return o;
}

// One game of the deal with the candidate in `candidateSeat`.
GameOutcome playGame(const Options& o, const rules::Deal& deal, int candidateSeat, std::uint64_t gameSeed, Tally& t)
{
    // The table is built afresh from the same deal for each of the four games, so every seat
    // rotation starts from identical hands.
    testbots::BotTable table(deal);
    GameOutcome out;
    int move = 0;
    while (table.running()) {
        const int s = table.toMove();
        const bool isCandidate = s == candidateSeat;
        // The same budget goes to candidate and baseline; with iterations > 0 the report calls it
        // playouts per decision, otherwise ms per decision.
        const bots::Budget budget{o.thinkMs, o.iterations, nullptr};
        const auto started = std::chrono::steady_clock::now();
        // Each decision gets its own seed from the game and the move count: deal 2, seat 1 gives
        // gameSeed 9, and its first move gets 9 * 1000003 + 1 = 9000028.
        const bots::Decision d = bots::decide(isCandidate ? o.candidate : o.baseline, table.view(s), budget,
                                              gameSeed * 1000003u + static_cast<std::uint64_t>(++move));
        if (isCandidate) {
            // Only the candidate's decisions are timed, and only the decide call itself, in
            // milliseconds.
            t.decisionMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            t.fellBack += d.outOfTime;
            t.playouts += d.iterations;
        }
        // A refusal from any seat is counted against the game, and unstick is called before the
        // loop asks the next mover.
        if (table.act(d.cards) != server::Refusal::None) {
            ++out.refused;  // any seat's: a refused play is a fault of the bots
            table.unstick();
        }
    }
    const server::Game& game = table.game();
    server::SettlementInput in;
    in.stake = 1;
    // The points still in the hand of the game's fourth seat are passed to settlement as unplayed.
    in.unplayedPoints = rules::pointsOf(game.hand(game.fourthSeat()));
    for (int s = 0; s < 4; ++s) {
        in.places[s] = game.placeOf(s);
        in.tablePoints[s] = game.tablePoints()[s];
        // Stake 1 puts the reported difference in units of one stake; every seat gets the same
        // coin balance.
        in.coins[s] = 1'000'000;
    }
    const server::SettlementResult settled = server::settle(in);
    out.difference = settled.differences[candidateSeat];
    out.place = in.places[candidateSeat];
    return out;
}

double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Nearest rank with rounding: for 5 sorted values q = 0.5 picks index 0.5 * 4 + 0.5 = 2.5,
    // truncated to 2, and q = 0.99 picks 4.46, so 4, the largest; the min keeps the index in
    // range.
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv)
{
    const Options o = parse(argc, argv);
    // hardware_concurrency may report 0, so at least one worker is started.
    const int threads = o.threads > 0 ? o.threads : std::max(1u, std::thread::hardware_concurrency());
    // Workers take deal indices from this shared counter, so each deal is played by exactly one
    // worker and faster workers take more deals.
    std::atomic<int> nextDeal{0};
    std::mutex merge;
    Tally total;
    // Sized up front so each worker writes its deal's mean into that deal's own slot, and the
    // order of means does not depend on which thread played it.
    total.dealMeans.assign(o.deals, 0.0);
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w) {
        workers.emplace_back([&] {
            Tally mine;
            for (int d = nextDeal++; d < o.deals; d = nextDeal++) {
                // The deal's cards depend only on --seed and the deal index, so the same deals are
                // played whatever the thread count.
                rules::ShuffleRng rng(o.seed * 7919u + static_cast<std::uint64_t>(d));
                const rules::Deal deal = rules::dealCards(rng);
                double sum = 0;
                for (int seat = 0; seat < 4; ++seat) {
                    // Candidate decision times and playouts go straight into this worker's tally;
                    // the per-game counts are added here.
                    const GameOutcome g = playGame(o, deal, seat, static_cast<std::uint64_t>(d) * 4 + seat, mine);
                    sum += g.difference;
                    ++mine.games;
                    mine.firsts += g.place == 1;
                    mine.placeSum += g.place;
                    mine.refused += g.refused;
                }
                std::lock_guard lock(merge);
                total.dealMeans[d] = sum / 4;
            }
            // Each worker merges its tally once, after its last deal, so the lock is not taken per
            // game except for the deal mean above.
            std::lock_guard lock(merge);
            total.games += mine.games;
            total.firsts += mine.firsts;
            total.placeSum += mine.placeSum;
            total.refused += mine.refused;
            total.fellBack += mine.fellBack;
            total.playouts += mine.playouts;
            total.decisionMs.insert(total.decisionMs.end(), mine.decisionMs.begin(), mine.decisionMs.end());
        });
    }
    for (auto& w : workers)
        w.join();

    // The mean is taken over deals, each already the average of its four seat rotations.
    double mean = 0;
    for (double m : total.dealMeans)
        mean += m / o.deals;
    double var = 0;
    for (double m : total.dealMeans)
        var += (m - mean) * (m - mean);
    // Sample standard deviation over deals (n - 1); a single deal gives 0 and so a zero-width
    // interval.
    const double sd = o.deals > 1 ? std::sqrt(var / (o.deals - 1)) : 0;
    // Normal approximation: with sd 4 over 100 deals the half-width is 1.96 * 4 / 10 = 0.784.
    const double half = 1.96 * sd / std::sqrt(static_cast<double>(o.deals));

    std::printf("skill %d against three of skill %d: %d deals, %d games, ", o.candidate, o.baseline, o.deals, total.games);
    if (o.iterations > 0)
        std::printf("%d playouts per decision\n", o.iterations);
    else
        std::printf("%d ms per decision\n", o.thinkMs);
    std::printf("difference per game %+.2f (95 %% interval %+.2f .. %+.2f)\n", mean, mean - half, mean + half);
    std::printf("first place %.1f %%, mean place %.2f\n", 100.0 * total.firsts / total.games,
                static_cast<double>(total.placeSum) / total.games);
    std::printf("decisions %zu: median %.2f ms, 99th percentile %.2f ms, max %.2f ms, out of time %d\n",
                total.decisionMs.size(), percentile(total.decisionMs, 0.5), percentile(total.decisionMs, 0.99),
                total.decisionMs.empty() ? 0.0 : *std::max_element(total.decisionMs.begin(), total.decisionMs.end()),
                total.fellBack);
    std::printf("playouts per decision %.0f\n",
                total.decisionMs.empty() ? 0.0 : static_cast<double>(total.playouts) / total.decisionMs.size());
    std::printf("refused %d\n", total.refused);
    // The exit code is 1 whenever any play was refused, so a run that prints figures can still
    // fail.
    return total.refused == 0 ? 0 : 1;
}
