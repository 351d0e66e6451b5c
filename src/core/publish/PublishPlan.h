#pragma once

#include "lang/Text.h"
#include "publish/Publish.h"

#include <QString>
#include <optional>

namespace quarmel {

struct GameLook;
struct ProjectSettings;

// The key a package is signed with.
struct TSigningKey {
    QString storeFile;
    QString storePassword;
    QString alias; // the alias of a store the program made (TKeyTool::KeyNameOf) when empty
    QString keyPassword;
};

// The package Android is given: the prefix without its blanks, a point, the name.
QString FullPackageName(const QString& prefix, const QString& name);

// Three non-empty names joined by two points, as in "com.kitzo.finddifference".
bool IsValidPackagePrefix(const QString& text);
// What Android installs: names joined by points, each an ASCII letter followed by ASCII
// letters, digits and underscores.
bool IsValidAndroidPackage(const QString& text);

// The first rule of the package prefix and name that the two break, as the string table's
// entry that tells it; none when Android takes the package.
std::optional<Text> PackageNameProblem(const QString& prefix, const QString& name);

// What a publish of the application of package makes, signed with key, written to destPath in
// format: names, version, the look's picture setting and the aapt2 of the Android SDK in
// androidSdk. The web game's pair pictures are compact whatever the look says: a page loads
// each one over the network.
TPublishInfo PlanPublish(const ProjectSettings& package, const GameLook& look,
                         const QString& androidSdk, const TSigningKey& key, const QString& destPath,
                         TPackageFormat format);

// Raises Error, with the string table's message, when info's application has no name or a
// package name Android refuses (see PackageNameProblem).
void RequirePublishableNames(const TPublishInfo& info);

} // namespace quarmel
