#pragma once

#include "model/DifferenceInfo.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace quarmel {

// Above this a download makes players on mobile data hesitate.
inline constexpr std::int64_t HesitantDownloadBytes = std::int64_t{150} * 1024 * 1024;
// A picture larger than this on a side, or of more pixels, is more than a phone shows well.
inline constexpr std::int32_t PhonePictureSide = 4096;
inline constexpr std::int64_t PhonePicturePixels = std::int64_t{16} * 1024 * 1024;

// What a package will weigh, told before publishing, and what is worth warning about.
struct PackageEstimate {
    std::int64_t bytes = 0;
    // What Google Play downloads of the App Bundle at install (base module and asset packs),
    // and whether the pair pictures go into asset packs to keep the base module in its budget.
    std::int64_t playDownloadBytes = 0;
    bool assetPacks = false;
    // The size in plain words ("The package will be about 12 MB."), with Google Play's
    // download and the asset packs.
    QString summary;
    // One plain sentence or two per finding: the size limits passed, then every picture
    // larger than a phone shows well, in pair order.
    QStringList warnings;
};

// Estimates the package of pairs with their pictures as PNG or, compact, as JPEG, from the
// pictures' files and headers (nothing is decoded). Pictures that cannot be read are left out:
// the checks before publishing tell about them.
PackageEstimate EstimatePackage(const TDifferenceInfoPool& pairs, bool compact);

// Raises Error (entry 480) when the estimated game is more than Google Play installs.
void RequireSizeForPlay(const PackageEstimate& estimate);

// The warning for a package of bytes, if it passes one of the limits above, naming what makes
// it smaller.
QStringList PackageSizeWarnings(std::int64_t bytes, bool compact);

} // namespace quarmel
