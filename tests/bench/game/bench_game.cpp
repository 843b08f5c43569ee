// Cost of handling a NewHand frame (27 cards drawn, arranged, three stacks
// shown) and a TableEvent carrying an opponent's play (cards drawn, row laid
// out, stack resized, clock moved), through the dispatcher as the pump calls it,
// on a 1024 x 768 screen and on a 3840 x 2160 one. The NewHand is measured
// up to the area it changes painted, once with the pictures of earlier deals
// at hand and once with the picture cache emptied first (the worst case: a
// deal before the faces prepared in the background are ready).
#include <benchmark/benchmark.h>

#include "client.h"
#include "protocol/game_messages.h"
#include "recording_services.h"
#include "rules/rules.h"

#include <QApplication>
#include <QPixmapCache>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

namespace {

using protocol::Frame;

std::vector<rules::CardValue> shuffledDeal(std::mt19937& rng)
{
    std::vector<rules::CardValue> deck;
    int id = 0;
    for (int copy = 0; copy < 2; ++copy) {
        for (int suit : {1, 2, 4, 8})
            for (int rank = 3; rank <= 15; ++rank)
                deck.push_back(rules::makeCard(suit, rank, id++));
        deck.push_back(rules::makeCard(0, 16, id++));
        deck.push_back(rules::makeCard(0, 17, id++));
    }
    std::shuffle(deck.begin(), deck.end(), rng);
    deck.resize(27);
    return deck;
}

// A client whose window is laid out and shown, seated at seat 0.
struct Table {
    RecordingServices services;
    client::Client client{services};

    explicit Table(QSize screen)
    {
        client::TableWindow& w = client.window;
        w.setUpForScreen(screen);
        client.game.resetTable();
        w.fillPictureTables();
        w.layOutFirst();
        w.show();
        w.layOutSecond();
        client.table.seats[0].seatMask = 1;
        client.table.turnTimeLimit = 10;
    }
};

const QSize kScreens[] = {{1024, 768}, {3840, 2160}};

Table& table(int screen)
{
    static Table design(kScreens[0]);
    static Table large(kScreens[1]);
    return screen == 0 ? design : large;
}

void nameScreen(benchmark::State& state)
{
    const QSize s = kScreens[state.range(0)];
    state.SetLabel(QStringLiteral("%1x%2").arg(s.width()).arg(s.height()).toStdString());
}

std::vector<Frame> deals()
{
    std::mt19937 rng(20240611);
    std::vector<Frame> out;
    for (int i = 0; i < 16; ++i)
        out.push_back(protocol::makeNewHand(1, shuffledDeal(rng)));
    return out;
}

// Paints what a deal changes, as the window's next update does: the area of
// the hand and the three stacks, with the cloth and everything under it.
void paintDealt(client::TableWindow& w)
{
    QRect changed;
    auto add = [&](QWidget* widget) {
        if (!widget->isHidden())
            changed |= QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size());
    };
    for (auto* card : w.cardImage[0])
        add(card);
    for (auto* stack : w.shanImage)
        add(stack);
    w.grab(changed);
}

void newHand(benchmark::State& state, bool coldCache)
{
    nameScreen(state);
    Table& t = table(int(state.range(0)));
    const std::vector<Frame> frames = deals();
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.client.game.prepareNewGame();
        if (coldCache)
            QPixmapCache::clear();
        state.ResumeTiming();
        t.client.dispatcher.dispatchFrame(frames[i]);
        paintDealt(t.client.window);
        if (++i == frames.size())
            i = 0;
    }
}

void BM_NewHand(benchmark::State& state) { newHand(state, false); }
BENCHMARK(BM_NewHand)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

void BM_NewHandFirstAtItsSize(benchmark::State& state) { newHand(state, true); }
BENCHMARK(BM_NewHandFirstAtItsSize)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

// Opponents' plays in turn: a pair each, the next player to move after it.
void BM_TableEvent(benchmark::State& state)
{
    nameScreen(state);
    Table& t = table(int(state.range(0)));
    const std::vector<Frame> frames = deals();
    std::vector<Frame> plays;
    for (int round = 0; round < 13; ++round) {
        for (int seat = 1; seat <= 3; ++seat) {
            protocol::TableEvent e;
            e.actorMask = protocol::maskOfSeat(seat);
            e.nextMask = protocol::maskOfSeat((seat + 1) % 4);
            e.type = rules::HandType::Pair;
            e.count = 2;
            e.cards[0] = rules::makeCard(2, 3 + round, 0);
            e.cards[1] = rules::makeCard(8, 3 + round, 1);
            plays.push_back(protocol::makeTableEvent(e));
        }
    }
    std::size_t i = plays.size();
    for (auto _ : state) {
        if (i == plays.size()) {
            // Thirteen pairs use 26 of each opponent's 27 pictures: deal again.
            state.PauseTiming();
            t.client.game.prepareNewGame();
            t.client.dispatcher.dispatchFrame(frames[0]);
            i = 0;
            state.ResumeTiming();
        }
        t.client.dispatcher.dispatchFrame(plays[i++]);
    }
}
BENCHMARK(BM_TableEvent)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
