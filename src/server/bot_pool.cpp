/*
 * Runs bot decisions on a fixed number of worker threads, started on the first submit. Jobs wait
 * in a queue under one mutex; each running job's cancel flag is also listed, so shutdown can flag
 * queued and running jobs alike before joining the workers. A job's done callback runs on the
 * worker thread that decided it.
 */
#include "bot_pool.h"

#include <algorithm>

#include <pthread.h>

namespace server {

// At least one worker, even for a zero or negative count.
BotPool::BotPool(int threads) : threadCount_(std::max(1, threads)) {}

BotPool::~BotPool()
{
    shutdown();
}

void BotPool::submit(BotJob job)
{
    {
        std::lock_guard lock(mutex_);
        // After shutdown a job is dropped without its cancel flag set or its done callback run.
        if (stopping_)
            return;
        if (workers_.empty()) {
            for (int i = 0; i < threadCount_; ++i) {
                workers_.emplace_back([this] { work(); });
                pthread_setname_np(workers_.back().native_handle(), "bot-worker");
            }
        }
        queue_.push_back({std::move(job), std::chrono::steady_clock::now()});
    }
    wake_.notify_one();
}

void BotPool::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (Queued& q : queue_)
            q.job.cancelled->store(true);
        queue_.clear();
        for (const auto& flag : running_)
            flag->store(true);
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        if (t.joinable())
            t.join();
    workers_.clear();
}

void BotPool::work()
{
    for (;;) {
        Queued queued;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            queued = std::move(queue_.front());
            queue_.pop_front();
            running_.push_back(queued.job.cancelled);
        }
        run(queued);
        std::lock_guard lock(mutex_);
        running_.erase(std::find(running_.begin(), running_.end(), queued.job.cancelled));
    }
}

void BotPool::run(Queued& queued)
{
    BotJob& job = queued.job;
    // A job cancelled while queued, or before it starts, is skipped and its done callback is not
    // called.
    if (job.cancelled->load())
        return;
    bots::Budget budget;
    budget.cancelled = job.cancelled.get();
    if (job.iterations > 0) {
        budget.iterations = job.iterations;
    } else {
        // The clock runs from submission: time spent in the queue behind
        // other tables' bots comes off the search, so the answer still
        // arrives before the table gives up on it.
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - queued.submitted)
                                .count();
        // For example, thinkMs 800 with 300 ms spent queued leaves 500; a wait of 900 leaves 1,
        // never zero or less.
        budget.thinkMs = static_cast<int>(std::max<long long>(1, job.thinkMs - waited));
    }
    bots::Decision decision = bots::decide(job.skill, job.view, budget, job.seed);
    if (job.done)
        job.done(std::move(decision));
}

}  // namespace server
