#pragma once
// Work objects of a fork-join pool in place of the Windows thread pool: a callback with a context,
// submitted once per slice; the callback takes its slice itself (an atomic counter in the context).
// Workers make no GL calls.
using work_callback = void (*)(void* context);

struct thread_pool_work;

thread_pool_work* create_thread_pool_work(work_callback callback, void* context);
// Queues count calls of the work's callback.
void submit_thread_pool_work(thread_pool_work* work, int count = 1);
// Returns when every call submitted so far has finished.
void wait_thread_pool_work(thread_pool_work* work);
// Waits, then frees the work object.
void close_thread_pool_work(thread_pool_work* work);

// The workers: one per processor.
int thread_pool_size();
