/*
 * Checks ChatLimiter's verdict for each line in a list of send times. Each case builds a limiter
 * allowing `lines` lines per sliding window of windowMs and offers the times in order. Send passes
 * a line, FirstDrop marks the first refused line of a run, and Drop marks refused lines after it.
 * Refused lines take no room in the window, and a line leaves it exactly windowMs after it was
 * sent: with 2 lines per 1000 ms, a line at 1000 passes once the line at 0 has aged out.
 */
#include "server/chat_limiter.h"

#include <gtest/gtest.h>

#include <vector>

using server::ChatLimiter;
using Verdict = ChatLimiter::Verdict;

struct ChatCase {
    const char* what;
    int lines;
    std::int64_t windowMs;
    std::vector<std::int64_t> times;
    std::vector<Verdict> verdicts;
};

class ChatLimiterCases : public ::testing::TestWithParam<ChatCase> {};

TEST_P(ChatLimiterCases, Verdicts)
{
    const ChatCase& c = GetParam();
    ChatLimiter limiter(c.lines, c.windowMs);
    ASSERT_EQ(c.times.size(), c.verdicts.size());
    for (std::size_t i = 0; i < c.times.size(); ++i)
        EXPECT_EQ(limiter.offer(c.times[i]), c.verdicts[i]) << "line " << i << " at " << c.times[i];
}

// One-letter names keep each verdict list aligned with its times.
constexpr auto S = Verdict::Send;
constexpr auto D = Verdict::Drop;
constexpr auto F = Verdict::FirstDrop;

INSTANTIATE_TEST_SUITE_P(
    Cases, ChatLimiterCases,
    ::testing::Values(
        ChatCase{"within_the_limit", 3, 1000, {0, 10, 20}, {S, S, S}},
        ChatCase{"a_burst_is_cut_and_reported_once", 3, 1000, {0, 1, 2, 3, 4, 5}, {S, S, S, F, D, D}},
        // The window slides: a line leaves it windowMs after it was sent.
        ChatCase{"room_again_as_lines_age", 2, 1000, {0, 500, 999, 1000, 1001, 1500}, {S, S, F, S, F, S}},
        ChatCase{"dropped_lines_do_not_count", 1, 100, {0, 50, 60, 99, 100, 150}, {S, F, D, D, S, F}},
        ChatCase{"a_quiet_seat_starts_afresh", 2, 100, {0, 1, 2, 5000, 5001, 5002}, {S, S, F, S, S, F}}),
    [](const auto& info) { return std::string(info.param.what); });
