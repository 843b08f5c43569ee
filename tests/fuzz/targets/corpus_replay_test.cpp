// Every file of every fuzz corpus, run once more through its entry point: the
// inputs the fuzzers found interesting stay exercised by every build (and
// under AddressSanitizer and UndefinedBehaviorSanitizer in the sanitizer build).
#include "fuzz_entries.h"
#include "server_entries.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class CorpusReplay : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(CorpusReplay, EveryFileRunsThrough)
{
    fuzz::initialize(nullptr, nullptr);
    const QDir dir(QStringLiteral(BRISVANE_SOURCE_DIR "/tests/fuzz/corpus/") + QLatin1String(GetParam().name));
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no corpus in " << dir.path().toStdString();
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << info.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(info.fileName().toStdString());
        EXPECT_EQ(GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(ServerTargets, CorpusReplay, ::testing::ValuesIn(fuzz::kServerTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
