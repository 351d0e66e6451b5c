#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace quarmel {

class TCancelFlag;

// What a publish writes: an Android package to install directly, an App Bundle for Google
// Play, which makes the packages for each phone from it, or the web game as a zip for any web
// host.
enum class TPackageFormat { Apk, Bundle, Web };

// The format a destination's extension asks for: ".aab" a bundle, ".zip" the web game,
// anything else a package.
TPackageFormat FormatOfPath(const QString& path);
// The file extension of a format, with its dot.
QString FormatExtension(TPackageFormat format);
// path when it fits format already (a bundle ends in ".aab", the web game in ".zip", a package
// in neither), else path with its extension replaced by the format's.
QString PathWithFormat(const QString& path, TPackageFormat format);

// The aapt2 to convert with: the newest build-tools/*/aapt2 of the Android SDK folder
// androidSdk, else the one on the search path; empty when there is none.
QString FindAapt2(const QString& androidSdk);

// The compressed download size the base module of a bundle keeps within: above it the pair
// pictures go into install-time asset packs (Google Play takes up to 200 MB of base module;
// the rest is room for the shell). QUARMEL_BASE_MODULE_BUDGET, a number of bytes, overrides it.
std::int64_t BaseModuleBudget();
// The most an asset pack of a bundle holds (Google Play takes up to 1.5 GB for each).
inline constexpr std::int64_t AssetPackBytes = std::int64_t{900} * 1024 * 1024;
// The most a game on Google Play downloads at install, base module and packs together.
inline constexpr std::int64_t PlayGameBytes = std::int64_t{4} * 1000 * 1000 * 1000;

// BundleConfig.pb: the protocol-buffer message naming the bundle tool version the bundle is
// written for and the files the phone's packages keep uncompressed (the whole of assets/, so
// the game plays its sounds and shows its pictures straight from the package).
QByteArray BundleConfigMessage();

// The compiled manifest (protocol-buffer XML) of the install-time asset pack name of the
// application packageName, fused into the packages made for phones that take no split packages.
QByteArray AssetPackManifest(const QString& packageName, const QString& name);

// A file of the game's assets/ folder: its name there and its size.
struct AssetFile {
    QString name;
    std::int64_t bytes = 0;
};

// Which pair pictures leave the base module: none while all of assets (with baseBytes of other
// files) keep within budget, else every pair picture, in order, filled into packs of at most
// AssetPackBytes each. Pair pictures are the files the game content names pairsN_imageM.
std::vector<std::vector<QString>> PlanAssetPacks(const std::vector<AssetFile>& assets,
                                                 std::int64_t baseBytes, std::int64_t budget);

// What a bundle is made of: the publish's content folder (the unpacked, finished Android
// package), a folder of its own for the intermediate files, the aapt2 to convert with, the
// application's package name, the base module's budget and the flag that stops the work.
struct BundleSource {
    QString content;
    QString scratch;
    QString aapt2;
    QString packageName;
    std::int64_t baseBudget = BaseModuleBudget();
    const TCancelFlag* cancel = nullptr;
};

// Writes the unsigned App Bundle of source: the module base/ with the manifest and resource
// table in their protocol-buffer form (converted by aapt2), dex/, res/, assets/ and root/, and,
// when the base module would pass its budget, the pair pictures in install-time asset packs
// pairs1/, pairs2/... Files of res/ that the resource table does not name go under assets/res/,
// where the game finds them too. Nothing of the scratch folder enters the bundle. Returns the
// bundle's path, a file ending in ".aab" in the scratch folder. Raises Error (entries 211 to
// 213, 480 for a game Google Play does not take, 483 when stopped).
QString WriteAppBundle(const BundleSource& source);

} // namespace quarmel
