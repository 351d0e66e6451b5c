#pragma once

#include <atomic>

namespace quarmel {

// A request to stop a publish: set from another thread or from a signal handler (setting it is
// safe there), looked at by the publish between pictures and steps and while a tool runs.
class TCancelFlag {
public:
    void cancel() noexcept { fSet.store(true, std::memory_order_relaxed); }
    bool cancelled() const noexcept { return fSet.load(std::memory_order_relaxed); }
    // Raises Error (entry 483) when the flag is set.
    void check() const;

private:
    std::atomic<bool> fSet = false;
    static_assert(std::atomic<bool>::is_always_lock_free);
};

// TCancelFlag::check of flag, when there is one.
inline void CheckCancel(const TCancelFlag* flag) {
    if (flag)
        flag->check();
}

} // namespace quarmel
