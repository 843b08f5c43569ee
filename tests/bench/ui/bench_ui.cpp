// What the table window's start costs: every numbered picture and every
// named background decoded once from the embedded resources, and the window
// built and laid out for both surfaces. Runs on the offscreen platform.
#include "ui/table_window.h"

#include "pictures/picture_store.h"

#include <QApplication>
#include <QPixmapCache>

#include <benchmark/benchmark.h>

namespace {

int loadEveryPicture()
{
    int loaded = 0;
    for (int number : pictures::inventory())
        loaded += !pictures::picture(number).isNull();
    for (const pictures::BackgroundSpec& entry : pictures::backgroundSpecs())
        loaded += !pictures::background(QString::fromLatin1(entry.name)).isNull();
    return loaded;
}

void layOut(client::TableWindow& w, const QSize& screen)
{
    w.setUpForScreen(screen);
    w.fillPictureTables();
    w.layOutFirst();
    w.layOutSecond();
}

// Decoding every picture with an empty cache.
void BM_LoadEveryPicture(benchmark::State& state)
{
    for (auto _ : state) {
        QPixmapCache::clear();
        benchmark::DoNotOptimize(loadEveryPicture());
    }
}
BENCHMARK(BM_LoadEveryPicture)->Unit(benchmark::kMillisecond);

// The same split into the numbered pictures and the named backgrounds.
void BM_LoadNumberedPictures(benchmark::State& state)
{
    for (auto _ : state) {
        QPixmapCache::clear();
        for (int number : pictures::inventory())
            benchmark::DoNotOptimize(pictures::picture(number));
    }
}
BENCHMARK(BM_LoadNumberedPictures)->Unit(benchmark::kMillisecond);

void BM_LoadBackgrounds(benchmark::State& state)
{
    for (auto _ : state) {
        QPixmapCache::clear();
        for (const pictures::BackgroundSpec& entry : pictures::backgroundSpecs())
            benchmark::DoNotOptimize(pictures::background(QString::fromLatin1(entry.name)));
    }
}
BENCHMARK(BM_LoadBackgrounds)->Unit(benchmark::kMillisecond);

// The window built and laid out for both surfaces, pictures already decoded.
void BM_BuildBothLayouts(benchmark::State& state)
{
    loadEveryPicture();
    for (auto _ : state) {
        client::TableWindow w;
        layOut(w, {1024, 768});
        layOut(w, {800, 600});
        benchmark::DoNotOptimize(w.Pic1->size());
    }
}
BENCHMARK(BM_BuildBothLayouts)->Unit(benchmark::kMillisecond);

// The window as start-up builds it, from a cold picture cache: only the
// pictures the empty table shows are decoded (cards come with the deal).
void BM_ColdWindowBothLayouts(benchmark::State& state)
{
    for (auto _ : state) {
        QPixmapCache::clear();
        client::TableWindow w;
        layOut(w, {1024, 768});
        layOut(w, {800, 600});
        benchmark::DoNotOptimize(w.Pic1->size());
    }
}
BENCHMARK(BM_ColdWindowBothLayouts)->Unit(benchmark::kMillisecond);

// Every picture and both layouts from a cold picture cache.
void BM_PicturesAndBothLayouts(benchmark::State& state)
{
    for (auto _ : state) {
        QPixmapCache::clear();
        benchmark::DoNotOptimize(loadEveryPicture());
        client::TableWindow w;
        layOut(w, {1024, 768});
        layOut(w, {800, 600});
        benchmark::DoNotOptimize(w.Pic1->size());
    }
}
BENCHMARK(BM_PicturesAndBothLayouts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
