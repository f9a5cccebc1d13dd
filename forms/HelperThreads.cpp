/*
 * Runs one piece of work on the calling thread and on helpers at once, using Qt's pool for small
 * batches and threads kept here for larger ones. For the latter, the caller posts a pointer to the
 * work, a number of seats and a new batch number under the mutex; each thread in serve takes a
 * seat, runs the work unlocked and counts itself out. The caller then closes the seats left and
 * waits for the count to reach zero.
 */
#include "HelperThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <exception>
#include <system_error>

namespace forms {

HelperThreads::~HelperThreads()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so that a thread about to sleep cannot miss the notice.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

HelperThreads& HelperThreads::shared()
{
    static HelperThreads threads;
    return threads;
}

int HelperThreads::threads() const
{
    const std::lock_guard lock(mutex_);
    return int(threads_.size());
}

void HelperThreads::run(int helpers, const std::function<void()>& work, const std::function<void()>& meanwhile)
{
    std::exception_ptr failed;
    const std::function<void()> alongside = [&] {
        if (!meanwhile)
            return;
        try {
            meanwhile();
        } catch (...) {
            // Held until the helpers are done: unwinding now would destroy what they still refer
            // to.
            failed = std::current_exception();
        }
    };
    if (helpers > 0 && helpers <= kHelpersOnQtsPool) {
        QSemaphore finished;
        for (int i = 0; i < helpers; ++i)
            QThreadPool::globalInstance()->start([&] {
                work();
                finished.release();
            });
        alongside();
        work();
        // Waits even for tasks the pool starts late, since they refer to this frame's locals.
        finished.acquire(helpers);
    } else {
        // Also taken for zero helpers, when the calling thread does everything alone.
        runOnOwnThreads(helpers, work, alongside);
    }
    if (failed)
        std::rethrow_exception(failed);
}

void HelperThreads::runOnOwnThreads(int helpers, const std::function<void()>& work, const std::function<void()>& alongside)
{
    if (helpers > 0) {
        {
            const std::lock_guard lock(mutex_);
            try {
                while (int(threads_.size()) < helpers)
                    threads_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                // The system will make no more threads now: the batch runs on those there are.
                helpers = int(threads_.size());
            }
            work_ = &work;
            seats_ = helpers;
            // Lets a thread that has served this batch tell it from the next; otherwise it could
            // take a second seat in the same one.
            ++batch_;
        }
        wake_.notify_all();
    }
    alongside();
    work();
    if (helpers > 0) {
        std::unique_lock lock(mutex_);
        // All the work is taken by now: a helper that has not woken yet need not, and once those
        // that did are out of it, the work may go.
        seats_ = 0;
        done_.wait(lock, [this] { return working_ == 0; });
        work_ = nullptr;
    }
}

void HelperThreads::serve()
{
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (batch_ != seen && seats_ > 0); });
        if (stopping_)
            return;
        seen = batch_;
        --seats_;
        // Raised in the same hold of the lock as the seat is taken, so the caller cannot see zero
        // while this thread is about to run the work.
        ++working_;
        const std::function<void()>& work = *work_;
        lock.unlock();
        work();
        lock.lock();
        if (--working_ == 0)
            done_.notify_all();
    }
}

} // namespace forms
