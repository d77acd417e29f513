/*
 * Runs a fixed set of workers, one per processor, created on first use, that pull work pointers
 * from one shared queue. Each submitted call is one queue entry, and a work's outstanding counter
 * returns to zero when all its calls have finished, which is what wait watches. One mutex guards
 * the queue, the counters and the stop flag.
 */
#include "platform/thread_pool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/system.h"

struct thread_pool_work {
    work_callback callback = nullptr;
    void* context = nullptr;
    int outstanding = 0;  // queued or running calls; guarded by the pool lock
};

namespace {

class worker_pool {
  public:
    worker_pool() {
        for (int i = 0, n = processor_count(); i < n; ++i) workers_.emplace_back([this] { run(); });
    }

    ~worker_pool() {
        {
            std::lock_guard guard(lock_);
            stopping_ = true;
        }
        work_ready_.notify_all();
        for (std::thread& worker : workers_) worker.join();
    }

    void submit(thread_pool_work* work, int count) {
        {
            std::lock_guard guard(lock_);
            work->outstanding += count;
            // Queues count copies of the same pointer: submitting 3 adds 3 entries and raises
            // outstanding by 3, so wait returns only after all three callbacks.
            queue_.insert(queue_.end(), size_t(count), work);
        }
        work_ready_.notify_all();
    }

    void wait(thread_pool_work* work) {
        std::unique_lock guard(lock_);
        work_done_.wait(guard, [work] { return work->outstanding == 0; });
    }

    int size() const { return int(workers_.size()); }

  private:
    void run() {
        std::unique_lock guard(lock_);
        for (;;) {
            work_ready_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
            // Stopping wins over queued work: entries still in the queue at destruction are never
            // run.
            if (stopping_) return;
            thread_pool_work* work = queue_.front();
            queue_.pop_front();
            // The callback runs without the lock, so workers run in parallel and a callback can
            // submit more work.
            guard.unlock();
            work->callback(work->context);
            guard.lock();
            if (--work->outstanding == 0) work_done_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable work_ready_, work_done_;
    std::deque<thread_pool_work*> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

worker_pool& pool() {
    static worker_pool instance;
    return instance;
}

}  // namespace

thread_pool_work* create_thread_pool_work(work_callback callback, void* context) {
    return new thread_pool_work{callback, context, 0};
}

void submit_thread_pool_work(thread_pool_work* work, int count) {
    // A null work, a null callback or a count of 0 or less queues nothing, so a later wait on that
    // work returns at once.
    if (work && work->callback && count > 0) pool().submit(work, count);
}

void wait_thread_pool_work(thread_pool_work* work) {
    if (work) pool().wait(work);
}

void close_thread_pool_work(thread_pool_work* work) {
    wait_thread_pool_work(work);
    delete work;
}

int thread_pool_size() {
    return pool().size();
}
