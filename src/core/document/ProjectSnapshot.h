#pragma once

#include "model/DifferenceInfo.h"
#include "model/ProjectSettings.h"
#include "settings/GameLook.h"

#include <vector>

namespace quarmel {

// A project as it was at one moment, by value: what a publish or a preview works on while the
// editor goes on. Nothing in it points into the document.
struct ProjectSnapshot {
    std::vector<TDifferenceInfo> pairs;
    ProjectSettings package;
    GameLook look;

    // References to the snapshot's pairs, in order; valid while the snapshot lives unchanged.
    TDifferenceInfoPool pool() const {
        TDifferenceInfoPool references;
        for (const TDifferenceInfo& pair : pairs)
            references.put(&pair);
        return references;
    }
};

} // namespace quarmel
