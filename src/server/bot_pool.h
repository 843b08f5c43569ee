// The worker threads on which the bots think. A search may take hundreds of
// milliseconds; the event loop that serves every table never waits for one.
// A table hands in a job (a copy of the bot's view, its skill, budget and
// seed) and gets the decision back through its own callback, called on the
// worker; the table turns it into a queued call on the event loop.
#pragma once

#include "bots/decide.h"
#include "bots/player_view.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

struct BotJob {
    bots::PlayerView view;  // a copy: the table's view moves on without the job
    int skill = 0;
    int thinkMs = 400;    // wall-clock budget, counted from submission
    int iterations = 0;   // > 0: a fixed budget; the clock is then left alone
    std::uint64_t seed = 0;
    // Set by the table when it no longer wants the answer, by the pool when
    // it stops. A job cancelled before it starts is dropped without a call.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    // Called on the worker thread with the decision.
    std::function<void(bots::Decision)> done;
};

class BotPool {
public:
    // The threads start with the first job.
    explicit BotPool(int threads);
    ~BotPool();  // shutdown()
    BotPool(const BotPool&) = delete;
    BotPool& operator=(const BotPool&) = delete;

    int threads() const { return threadCount_; }

    // Queues the job; dropped (never called back) once the pool has stopped.
    void submit(BotJob job);
    // Cancels every job, queued or running, and waits for the workers. Jobs
    // submitted later are dropped.
    void shutdown();

private:
    struct Queued {
        BotJob job;
        std::chrono::steady_clock::time_point submitted;
    };
    void work();
    static void run(Queued& queued);

    const int threadCount_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    std::vector<std::shared_ptr<std::atomic<bool>>> running_;  // the flags of the jobs on a worker
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace server
