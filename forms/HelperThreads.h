#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace forms {

// Threads that help the calling thread through one batch of work at a time. Many helpers are all
// woken with one notice, in threads of their own: woken one at a time, each by a call of its own,
// the calling thread could lose its core to the first helpers before it had woken the last ones,
// and those, and the caller, then started late. From these threads, and not from its pool's, Qt
// also shares out its smooth scaling, most of a reader's load at twice the display density. These
// threads are made as batches first need them and live as long as the program.
//
// A few helpers are started one by one on Qt's pool instead, where Qt's painter shares out its
// large image draws: the welcome screen's helpers make the threads that its first paint then uses,
// rather than the paint making more threads of its own (about a millisecond of start-up).
class HelperThreads {
public:
    HelperThreads() = default;
    ~HelperThreads();
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    // The threads that the user-interface thread's loads, and its windows' backing stores, share.
    static HelperThreads& shared();

    // Runs work on the calling thread and on up to `helpers` threads at once (fewer if the system
    // will make no more threads of its own), and returns once every thread that took part is done with it.
    // The work takes its own share of the batch, as much as it finds left, so a helper that wakes
    // after the rest is done takes no part, and must not throw. Meanwhile, if given, runs first on
    // the calling thread, once the helpers are woken, and the calling thread then takes what work
    // is left; what meanwhile throws is thrown again once the helpers are done. From one thread at
    // a time.
    void run(int helpers, const std::function<void()>& work, const std::function<void()>& meanwhile = {});

    // How many threads of its own have been made so far.
    int threads() const;

    // Batches of up to this many helpers are started on Qt's pool.
    static constexpr int kHelpersOnQtsPool = 3;

private:
    void runOnOwnThreads(int helpers, const std::function<void()>& work, const std::function<void()>& alongside);
    void serve();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void()>* work_ = nullptr;
    std::uint64_t batch_ = 0;
    int seats_ = 0;   // helpers that the batch may still take on
    int working_ = 0; // helpers running the batch's work
    bool stopping_ = false;
};

} // namespace forms
