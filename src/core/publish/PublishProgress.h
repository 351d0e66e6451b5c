#pragma once

#include <cstddef>
#include <functional>

namespace quarmel {

// The steps of a publish a progress bar follows, in the order they start (Signing covers the
// aligning that follows it).
enum class PublishStep { Pictures, Packing, Signing };

struct PublishProgress {
    PublishStep step = PublishStep::Pictures;
    // Pictures written so far and in all (the Pictures step only).
    std::size_t done = 0;
    std::size_t total = 0;
};

// Called on the thread that runs the publish, never from the picture workers.
using TProgressProc = std::function<void(const PublishProgress&)>;

} // namespace quarmel
