#pragma once

#include "model/DifferenceInfo.h"

#include <QString>
#include <QStringList>

namespace quarmel {

// What stands in the way of a publish, found before any work starts. The wizard shows it
// before its key pages, the command-line publisher before it does anything, and the publisher
// itself refuses to start while errors remain.
struct TPublishChecks {
    QStringList errors;   // each stops the publish
    QStringList warnings; // the package can be made, but the user should know

    bool passed() const { return errors.isEmpty(); }
};

// Checks the pairs to publish: there must be at least one, and each needs a left and a right
// picture that exist; a pair without differences is warned about, as the game skips it.
// Every message names the pair by its number and caption.
TPublishChecks CheckPairs(const TDifferenceInfoPool& pairs);

// Raises Error with the first error of CheckPairs.
void RequirePublishablePairs(const TDifferenceInfoPool& pairs);

// Makes sure the package can be written to destPath before any work starts: its name is text
// of the system's character set, it is no folder, and its folder (made when missing) is
// writable. Raises Error naming the destination and the reason.
void RequireWritableDestination(const QString& destPath);

// A publisher id the package can carry: empty, or the ASCII letters, digits and - _ . ~ alone.
bool IsValidPublisherId(const QString& id);

} // namespace quarmel
