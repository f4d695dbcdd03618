#pragma once
// Threads of their own for work that may wait (every call that touches the database), so that
// the I/O threads never block: while the database is stuck, calls that need no database are
// still answered, and the stuck ones are answered when their deadline passes.
//
// The queue is bounded: post() refuses a task when `maxQueued` are already waiting (the caller
// answers "busy" at once instead of piling up requests and their bodies). A task that waited
// longer than `maxWait` is handed `expired = true` and should only answer that it is late.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool
{
  public:
    using Task = std::function<void(bool expired)>;

    WorkerPool(int threads, size_t maxQueued, std::chrono::milliseconds maxWait);
    // Runs what is queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False when the queue is full; the task is then not run.
    bool post(Task task);

  private:
    using Clock = std::chrono::steady_clock;
    struct Queued
    {
        Task task;
        Clock::time_point since;
    };

    void work();

    size_t maxQueued_;
    std::chrono::milliseconds maxWait_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
