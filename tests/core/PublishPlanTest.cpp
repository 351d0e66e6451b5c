/*
 * Checks the publish plan. PackageNameProblem judges a package prefix and name and returns the
 * Text of the problem it finds, or nothing when both are acceptable. PlanPublish gathers the
 * settings, game look, key store details, destination and format into a TPublishInfo.
 * RequirePublishableNames turns a refused name into an Error carrying the language text.
 */
#include "publish/PublishPlan.h"

#include "lang/LangStrings.h"
#include "model/ProjectSettings.h"
#include "settings/GameLook.h"
#include "util/Error.h"

#include <gtest/gtest.h>

using namespace quarmel;

// A prefix needs exactly three non-empty parts split by points. Digits are refused in the prefix
// but allowed in the name after its first character. A blank gets its own Text ahead of the
// general character check, as "com. a.b" shows.
TEST(PublishPlan, PackageNamesFollowAndroidsRules) {
    const struct {
        const char* what;
        const char* prefix;
        const char* name;
        std::optional<Text> problem;
    } cases[] = {
        {"valid", "com.kitzo.finddifference", "lives9", std::nullopt},
        {"no prefix", "", "lives9", Text::NoPackagePrefix},
        {"two parts", "com.kitzo", "lives9", Text::BadPackagePrefix},
        {"leading point", ".com.a.b", "lives9", Text::BadPackagePrefix},
        {"double point", "com..a.b", "lives9", Text::BadPackagePrefix},
        {"trailing point", "com.a.b.", "lives9", Text::BadPackagePrefix},
        {"four parts", "com.a.b.c", "lives9", Text::BadPackagePrefix},
        {"digit in prefix", "com2.a.b", "lives9", Text::DigitInPrefix},
        {"blank in prefix", "com. a.b", "lives9", Text::BlankInPackage},
        {"no package name", "com.kitzo.finddifference", "", Text::NoPackageName},
        {"blank in name", "com.kitzo.finddifference", "my game", Text::BlankInPackage},
        {"name starts with a digit", "com.kitzo.finddifference", "9lives",
         Text::NameStartsWithDigit},
        {"hyphen in name", "com.kitzo.finddifference", "my-game", Text::NotAnAndroidPackage},
        {"prefix part starts with underscore", "com._a.b", "lives9", Text::NotAnAndroidPackage},
        {"accented name", "com.kitzo.finddifference", "caf\xc3\xa9", Text::NotAnAndroidPackage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The result is compared as an optional, so a valid pair must give nullopt and not just
        // some harmless Text.
        EXPECT_EQ(PackageNameProblem(QString::fromUtf8(c.prefix), QString::fromUtf8(c.name)),
                  c.problem);
    }
}

TEST(PublishPlan, TheRequestComesFromTheSettingsAndTheKey) {
    ProjectSettings settings;
    GameLook look;
    settings.ApplicationName = "Spot it";
    settings.PackagePrefix = "com.my company.games";
    settings.packageName = "spotit";
    settings.VersionCode = 7;
    settings.VersionName = "2.1";
    look.compactPictures = true;
    // The key argument holds store file, store password, key alias and key password. The alias is
    // empty here, so it is derived from the store file's name.
    const TPublishInfo info = PlanPublish(
        settings, look, {}, {"/keys/\xc3\x89t\xc3\xa9 KEY.jks", "store pass", {}, "key pass"},
        "/out/Spot.aab", TPackageFormat::Bundle);
    // The store path is passed through unchanged, non-ASCII letters and blank included.
    EXPECT_EQ(info.storeFile, QString::fromUtf8("/keys/\xc3\x89t\xc3\xa9 KEY.jks"));
    EXPECT_EQ(info.storePassword, "store pass");
    // The alias of a store the program made: only the letters A to Z are lowered, as the key
    // tool named the key.
    EXPECT_EQ(info.keyName, QString::fromUtf8("\xc3\x89t\xc3\xa9 key"));
    EXPECT_EQ(info.keyPassword, "key pass");
    EXPECT_EQ(info.appName, "Spot it");
    EXPECT_EQ(info.destPath, "/out/Spot.aab");
    // The blank in the prefix is removed when the full package name is made, giving
    // com.mycompany.games.spotit.
    EXPECT_EQ(FullPackageName(info.packagePrefix, info.packageName), "com.mycompany.games.spotit");
    EXPECT_EQ(info.versionCode, 7);
    EXPECT_EQ(info.versionName, "2.1");
    EXPECT_EQ(info.format, TPackageFormat::Bundle);
    EXPECT_TRUE(info.compactPictures);
    // Nothing in the arguments asks to keep the work folder, so it is off.
    EXPECT_FALSE(info.keepWorkFolder);
    // A key alias that is given is used as it is, not derived from the store file.
    EXPECT_EQ(PlanPublish(settings, look, {}, {"/k.jks", "p", "chosen", "p"}, "/a.apk",
                          TPackageFormat::Apk)
                  .keyName,
              "chosen");

    // The web game's pictures are compact whatever the look says; the packages keep the look's
    // lossless choice.
    look.compactPictures = false;
    EXPECT_TRUE(
        PlanPublish(settings, look, {}, {}, "/out/Spot.zip", TPackageFormat::Web).compactPictures);
    EXPECT_FALSE(
        PlanPublish(settings, look, {}, {}, "/out/Spot.apk", TPackageFormat::Apk).compactPictures);
}

TEST(PublishPlan, NamesAndroidRefusesStopThePublish) {
    TPublishInfo info;
    info.appName = "Game";
    info.packagePrefix = "com.kitzo.finddifference";
    info.packageName = "lives";
    EXPECT_NO_THROW(RequirePublishableNames(info));
    // Returns the refusal's message, or an empty string when the names pass.
    const auto refusal = [&] {
        try {
            RequirePublishableNames(info);
        } catch (const Error& error) {
            return error.message();
        }
        return QString();
    };
    // A hyphen is refused with the NotAnAndroidPackage text.
    info.packageName = "my-game";
    EXPECT_EQ(refusal(), LangText(Text::NotAnAndroidPackage));
    // With the app name empty and the package name still refused, the NoAppName text wins, so the
    // app name is checked first.
    info.appName.clear();
    EXPECT_EQ(refusal(), LangText(Text::NoAppName));
}
