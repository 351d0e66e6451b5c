/*
 * Derives and validates the package identity and settings for a publish. PackageNameProblem tries
 * its rules in a fixed order and reports the first one broken. PlanPublish copies the project
 * settings, the key and the look into a TPublishInfo, and RequirePublishableNames checks the names
 * in that result.
 */
#include "publish/PublishPlan.h"

#include "lang/LangStrings.h"
#include "model/ProjectSettings.h"
#include "settings/GameLook.h"
#include "tools/KeyTool.h"
#include "util/Error.h"

#include <algorithm>

namespace quarmel {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool containsDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(), isDigit);
}

bool startsWithDigit(const QString& text) {
    return !text.isEmpty() && isDigit(text.front());
}

bool hasBlank(const QString& text) {
    return text.contains(u' ');
}

} // namespace

QString FullPackageName(const QString& prefix, const QString& name) {
    // Blanks are removed from the prefix only, never from the name: "com. kitzo.x" and "game" give
    // "com.kitzo.x.game".
    QString package = prefix;
    package.remove(u' ');
    return package + u'.' + name;
}

bool IsValidPackagePrefix(const QString& text) {
    // split keeps empty parts, so "a..b" gives three parts with one empty and fails, and "a.b.c.d"
    // fails on its four parts.
    const QStringList parts = text.split(u'.');
    return parts.size() == 3 &&
           std::none_of(parts.begin(), parts.end(), [](const QString& p) { return p.isEmpty(); });
}

bool IsValidAndroidPackage(const QString& text) {
    const QStringList parts = text.split(u'.');
    // Empty text splits into one empty part, so it fails, and so does a trailing point.
    return std::all_of(parts.begin(), parts.end(), [](const QString& part) {
        return !part.isEmpty() && isAsciiLetter(part.front()) &&
               std::all_of(part.begin(), part.end(),
                           [](QChar c) { return isAsciiLetter(c) || isDigit(c) || c == u'_'; });
    });
}

std::optional<Text> PackageNameProblem(const QString& prefix, const QString& name) {
    // Every rule is evaluated, but the first true one in this order is reported: prefix "com.1a.b"
    // with an empty name gives DigitInPrefix, not NoPackageName.
    const std::pair<bool, Text> rules[] = {
        {prefix.isEmpty(), Text::NoPackagePrefix},
        {hasBlank(prefix), Text::BlankInPackage},
        {!IsValidPackagePrefix(prefix), Text::BadPackagePrefix},
        {containsDigit(prefix), Text::DigitInPrefix},
        {name.isEmpty(), Text::NoPackageName},
        {hasBlank(name), Text::BlankInPackage},
        {startsWithDigit(name), Text::NameStartsWithDigit},
        {!IsValidAndroidPackage(prefix + u'.' + name), Text::NotAnAndroidPackage},
    };
    for (const auto& [broken, entry] : rules) {
        if (broken)
            return entry;
    }
    return std::nullopt;
}

TPublishInfo PlanPublish(const ProjectSettings& settings, const GameLook& look,
                         const QString& androidSdk, const TSigningKey& key, const QString& destPath,
                         TPackageFormat format) {
    TPublishInfo info;
    info.storeFile = key.storeFile;
    info.storePassword = key.storePassword;
    // An empty alias falls back to the key name TKeyTool derives from the store file.
    info.keyName = key.alias.isEmpty() ? TKeyTool::KeyNameOf(key.storeFile) : key.alias;
    info.keyPassword = key.keyPassword;
    info.appName = settings.ApplicationName;
    info.destPath = destPath;
    info.packagePrefix = settings.PackagePrefix;
    info.packageName = settings.packageName;
    info.versionCode = settings.VersionCode;
    info.versionName = settings.VersionName;
    info.format = format;
    info.aapt2 = FindAapt2(androidSdk);
    // The web format forces compact pictures whatever the look says.
    info.compactPictures = look.compactPictures || format == TPackageFormat::Web;
    return info;
}

void RequirePublishableNames(const TPublishInfo& info) {
    // The application name is checked before the package name, so a publish missing both reports
    // the name.
    if (info.appName.isEmpty())
        throw Error(LangText(Text::NoAppName));
    if (const std::optional<Text> problem =
            PackageNameProblem(info.packagePrefix, info.packageName))
        throw Error(LangText(*problem));
}

} // namespace quarmel
