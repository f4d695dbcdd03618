/*
 * Runs posted tasks first in, first out on a fixed set of threads, at least one; mutex_ guards the
 * queue and the stop flag, and work() gives it up while a task runs.
 */
#include "server/WorkerPool.h"

#include <algorithm>

WorkerPool::WorkerPool(int threads, size_t maxQueued, std::chrono::milliseconds maxWait)
    : maxQueued_(maxQueued), maxWait_(maxWait)
{
    for (int i = 0; i < std::max(1, threads); ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker between testing its condition and sleeping cannot miss
        // the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

bool WorkerPool::post(Task task)
{
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= maxQueued_ || stopping_) {
            return false;
        }
        queue_.push_back({std::move(task), Clock::now()});
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return; // stopping, and nothing left to run
        }
        Queued next = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        // A task must not throw: an exception that leaves a thread ends the process.
        next.task(Clock::now() - next.since > maxWait_);
        lock.lock();
    }
}
