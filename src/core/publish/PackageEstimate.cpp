/*
 * Guesses a package's size before publishing. It adds a fixed allowance for the template game to a
 * figure for each pair picture, taken from its file size, kind and header dimensions. The total
 * becomes a summary and warnings. PackageSizeWarnings and RequireSizeForPlay judge a byte count
 * against the size limits.
 */
#include "publish/PackageEstimate.h"

#include "lang/LangStrings.h"
#include "publish/AppBundle.h"
#include "publish/PictureCodec.h"
#include "util/Error.h"

#include <QFileInfo>
#include <algorithm>

namespace quarmel {

namespace {

// The template game, its code, sounds and interface pictures: a few megabytes.
constexpr std::int64_t TemplateBytes = std::int64_t{3} * 1024 * 1024;
// Measured on photos: PNG copies of quality-90 JPEGs are four to five times their size.
constexpr std::int64_t PngPerJpeg = 5;
// A quality-90 JPEG of a photo takes about a third of a byte per pixel.
constexpr double JpegBytesPerPixel = 0.35;

struct PictureFacts {
    PictureKind kind = PictureKind::Unknown;
    PictureSize size;
    std::int64_t fileBytes = 0;
};

// Compact: a JPEG counts as its file, any other kind as its file or 0.35 bytes per pixel,
// whichever is less. Otherwise a PNG counts as its file and other kinds as five times it, capped
// at three bytes per pixel: a 2 MB JPEG of 4000 x 3000 counts min(10 MB, 36 MB) = 10 MB.
std::int64_t pictureBytes(const PictureFacts& picture, bool compact) {
    const std::int64_t pixels = std::int64_t{picture.size.width} * picture.size.height;
    if (compact)
        return picture.kind == PictureKind::Jpeg
                   ? picture.fileBytes
                   : std::min(picture.fileBytes,
                              static_cast<std::int64_t>(static_cast<double>(pixels) *
                                                        JpegBytesPerPixel));
    if (picture.kind == PictureKind::Png)
        return picture.fileBytes;
    return std::min(picture.fileBytes * PngPerJpeg, pixels * 3);
}

bool tooLargeForPhones(const PictureSize& size) {
    // 4096 x 4096 is exactly 16 Mi pixels and passes; 5000 x 3000 fails by its width alone.
    return size.width > PhonePictureSide || size.height > PhonePictureSide ||
           std::int64_t{size.width} * size.height > PhonePicturePixels;
}

int megabytes(std::int64_t bytes) {
    // Rounds up: one byte gives 1, and 1 MiB plus one byte gives 2.
    return static_cast<int>((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

} // namespace

PackageEstimate EstimatePackage(const TDifferenceInfoPool& pairs, bool compact) {
    PackageEstimate estimate;
    estimate.bytes = TemplateBytes;
    QStringList pictureWarnings;
    for (const TDifferenceInfo* pair : pairs.list()) {
        for (const QString& path : {pair->image1, pair->image2}) {
            // A missing file has size 0 here; its probe below then fails and it is skipped.
            PictureFacts picture{PictureKindOfFile(path), {}, QFileInfo(path).size()};
            try {
                picture.size = ProbePictureSize(path);
            } catch (const Error&) {
                // An unreadable picture adds nothing and gets no warning.
                continue;
            }
            estimate.bytes += pictureBytes(picture, compact);
            if (tooLargeForPhones(picture.size))
                pictureWarnings << LangText(Text::LargePicture, path, pair->caption,
                                            picture.size.width, picture.size.height);
        }
    }
    estimate.playDownloadBytes = estimate.bytes;
    // Set when the total exceeds BaseModuleBudget().
    estimate.assetPacks = estimate.bytes > BaseModuleBudget();
    estimate.summary =
        LangText(Text::EstimatedSize, megabytes(estimate.bytes)) + u' ' +
        LangText(estimate.assetPacks ? Text::PlayDownloadWithPacks : Text::PlayDownload,
                 megabytes(estimate.playDownloadBytes));
    estimate.warnings = PackageSizeWarnings(estimate.bytes, compact) + pictureWarnings;
    return estimate;
}

void RequireSizeForPlay(const PackageEstimate& estimate) {
    if (estimate.bytes > PlayGameBytes)
        throw Error(LangText(Text::GameTooLargeForPlay, megabytes(estimate.bytes)));
}

QStringList PackageSizeWarnings(std::int64_t bytes, bool compact) {
    // At or below 150 MiB there is nothing to warn of; past PlayGameBytes the stronger message
    // replaces the plain one.
    if (bytes <= HesitantDownloadBytes)
        return {};
    const Text entry = bytes > PlayGameBytes ? Text::OverPlayLimit : Text::LargePackage;
    return {LangText(entry, megabytes(bytes)) + u' ' +
            LangText(compact ? Text::AlreadyCompact : Text::TryCompactPictures)};
}

} // namespace quarmel
