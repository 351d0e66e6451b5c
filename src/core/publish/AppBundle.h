#pragma once

#include <QByteArray>
#include <QString>

namespace quarmel {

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

// BundleConfig.pb: the protocol-buffer message naming the bundle tool version the bundle is
// written for and the files the phone's packages keep uncompressed (the whole of assets/, so
// the game plays its sounds and shows its pictures straight from the package).
QByteArray BundleConfigMessage();

// Turns a publish's work folder (the unpacked, finished Android package) into an unsigned App
// Bundle with the module base/: the manifest and resource table in their protocol-buffer form
// (converted by aapt2), dex/, res/, assets/ and root/. Files of res/ that the resource table
// does not name go under assets/res/, where the game finds them too. Returns the bundle's path,
// a file ending in ".aab" inside the work folder. Raises Error (entries 211 to 213).
QString WriteAppBundle(const QString& workFolder, const QString& aapt2);

} // namespace quarmel
