/*
 * Checks the settings machinery: the number text helpers, and TConfigUtil subclasses that list
 * their properties in a table. Each subclass saves its values to, and loads them from, an XML file
 * named after the path it is built with. AllKinds covers each property kind the table supports,
 * while TUser is checked for its defaults, the names and order of its 66 file entries, and the
 * round trip of its look settings. Hand-written files test which values loading keeps, takes or
 * falls back on.
 */
#include "TestSupport.h"
#include "model/XmlHelper.h"
#include "settings/User.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

using namespace quarmel;
using quarmel::test::readFile;
using quarmel::test::writeFile;

namespace {

// A settings class with a property of every kind the file knows.
class AllKinds : public TConfigUtil {
public:
    using TConfigUtil::TConfigUtil;
    std::int32_t number = 7;
    double ratio = 1.5;
    bool flag = true;
    QString text = "default";

protected:
    // The table is static, so one copy serves every instance. Its order is the order the values
    // are written in, as the first file check expects.
    std::span<const ConfigProperty> properties() const override {
        static const ConfigProperty table[] = {
            MakeConfigProperty("number", &AllKinds::number),
            MakeConfigProperty("ratio", &AllKinds::ratio),
            MakeConfigProperty("flag", &AllKinds::flag),
            MakeConfigProperty("text", &AllKinds::text),
        };
        return table;
    }
};

QByteArray configFile(const QByteArray& children) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Other>" + children + "</Other>";
}

} // namespace

// IsNumberText accepts empty text, surrounding blanks and a leading minus. It refuses a second
// point, a comma, letters and an exponent.
TEST(NumberTexts, IsNumberText) {
    for (const char* number : {"", "12", "-1.5", " 3 ", "-", "-1-2"})
        EXPECT_TRUE(IsNumberText(number)) << number;
    for (const char* other : {"1.2.3", "1-2", "1,5", "abc", "1e5"})
        EXPECT_FALSE(IsNumberText(other)) << other;
}

// Unreadable text and values too large, such as 99999999999, give 0. 3.1415926535 is expected as
// 3.141592653, so digits past the ninth decimal are dropped.
TEST(NumberTexts, TextToFloat) {
    const std::pair<const char*, double> cases[] = {
        {"-0.5", -0.5}, {"2.", 2},  {".25", 0.25}, {"3.1415926535", 3.141592653},
        {"abc", 0},     {"12", 12}, {"-3", -3},    {"99999999999", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(TextToFloat(text), value) << text;
}

// FloatToText cuts rather than rounds, so 1.239 gives 1.23. It pads with leading zeros up to
// minLength (5 gives 005) and writes 0.00 for 1e20. -2.5 is already four characters, longer than
// minLength 3, so it is not padded.
TEST(NumberTexts, FloatToText) {
    const struct {
        double value;
        int minLength, decimals;
        const char* text;
    } cases[] = {{1.5, 3, 2, "1.50"},       {2, 3, 2, "2.00"},  {1.239, 3, 2, "1.23"},
                 {0.0000001, 3, 2, "0.00"}, {5, 3, 0, "005"},   {-2.5, 3, 1, "-2.5"},
                 {1e20, 3, 2, "0.00"},      {12.75, 0, 0, "12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatToText(c.value, c.minLength, c.decimals), c.text);
    }
}

class SettingsFile : public quarmel::test::TempFolderTest {};

TEST_F(SettingsFile, CreatesItsFolderAndRoundTripsEveryKind) {
    // Building the object creates the missing folders and appends .xml to the path it is given.
    AllKinds saved(path("deep/folder/cfg"));
    EXPECT_TRUE(QFileInfo(path("deep/folder")).isDir());
    EXPECT_EQ(saved.fileName(), path("deep/folder/cfg.xml"));
    saved.number = -12;
    saved.ratio = 0.25;
    saved.flag = false;
    saved.text = QString::fromUtf8("Spiel \xE2\x80\x93 \xE7\x8C\xAB <&>");
    saved.SaveConfigs();
    const QByteArray first = readFile(saved.fileName());
    // Values are written as CDATA under a Configs root in table order, and a bool is written as
    // false or true.
    EXPECT_TRUE(first.contains("<Configs><number><![CDATA[-12]]></number><ratio><![CDATA[0.25]]>"
                               "</ratio><flag><![CDATA[false]]></flag>"))
        << first.data();

    AllKinds loaded(path("deep/folder/cfg"));
    loaded.LoadConfigs();
    EXPECT_EQ(loaded.number, -12);
    EXPECT_DOUBLE_EQ(loaded.ratio, 0.25);
    EXPECT_FALSE(loaded.flag);
    EXPECT_EQ(loaded.text, saved.text);
    // Saving what was loaded gives byte-identical content, so a load followed by a save loses
    // nothing.
    loaded.SaveConfigs();
    EXPECT_EQ(readFile(saved.fileName()), first);
    // It holds a password: only its owner may read it.
    const QFileDevice::Permissions permissions = QFileInfo(saved.fileName()).permissions();
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_F(SettingsFile, UnreadableValuesKeepTheirValueButTextTakesWhatIsThere) {
    const struct {
        QByteArray children;
        std::int32_t number;
        bool flag;
        QString text;
    } cases[] = {
        {"", 7, true, ""},
        {"<number>12a</number><flag>1</flag>", 7, true, ""},
        {"<number><![CDATA[]]></number><flag>yes</flag><text/>", 7, true, ""},
        {"<flag>TRUE</flag><number> 5</number><text>t]]&gt;x</text>", 5, true, "t]]>x"},
        {"<flag>False</flag><text>first</text><text>second</text>", 7, false, "first"},
    };
    // A number or flag whose text cannot be read keeps its current value. A flag is read
    // case-insensitively, a number may have a leading blank, and the first of two equal elements
    // wins. Text takes whatever the file holds, so a missing or empty text element gives an empty
    // string, not the default.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children.data());
        writeFile(path("cfg.xml"), configFile(c.children));
        AllKinds settings(path("cfg"));
        settings.flag = true;
        settings.LoadConfigs();
        EXPECT_EQ(settings.number, c.number);
        EXPECT_EQ(settings.flag, c.flag);
        EXPECT_EQ(settings.text, c.text);
    }
}

TEST_F(SettingsFile, TextWithCDataMarkersReadsBackExactly) {
    AllKinds settings(path("cfg"));
    // The value holds the CDATA end marker and a lowercase start marker, and both must survive
    // saving and loading unchanged.
    settings.text = "a]]>b<![cdata[c]]]]>>";
    settings.SaveConfigs();
    settings.text.clear();
    settings.LoadConfigs();
    EXPECT_EQ(settings.text, "a]]>b<![cdata[c]]]]>>");
}

// A file that is not well-formed is ignored, so the defaults stay. Saving then writes a whole new
// file that opens in read mode without an Error.
TEST_F(SettingsFile, ADamagedFileKeepsTheDefaultsAndIsReplacedOnSave) {
    writeFile(path("cfg.xml"), "<Configs><number>3</number>");
    AllKinds settings(path("cfg"));
    settings.LoadConfigs();
    EXPECT_EQ(settings.number, 7);
    EXPECT_EQ(settings.text, "default");
    settings.SaveConfigs();
    EXPECT_NO_THROW(TXmlHelper(path("cfg.xml"), TXmlOpenMode::xhm_read_file));
}

TEST_F(SettingsFile, UserDefaultsAndTableOrder) {
    TUser user(path("UserConfig"));
    user.LoadConfigs(); // no file: the defaults stay
    EXPECT_EQ(user.defaultLook.roundSeconds, 100);
    EXPECT_EQ(user.defaultLook.secondsLessPerRound, 10);
    EXPECT_EQ(user.defaultLook.firstRoundPairs, 1);
    EXPECT_EQ(user.defaultLook.pairsAddedPerRound, 2);
    EXPECT_EQ(user.defaultLook.hintsPerRound, 2);
    EXPECT_EQ(user.VersionCode, 1);
    EXPECT_EQ(user.VersionName, "1.0");
    EXPECT_EQ(user.applicationType, 0);
    EXPECT_FALSE(user.defaultLook.showStaticAd);
    EXPECT_FALSE(user.defaultLook.compactPictures);
    EXPECT_EQ(user.ApplicationName, "New game");
    EXPECT_EQ(user.PackagePrefix, "com.kitzo.finddifference");
    EXPECT_TRUE(user.keyStorePath.isEmpty());
    user.SaveConfigs();

    const TXmlHelper xml(user.fileName(), TXmlOpenMode::xhm_read_file);
    QStringList names;
    for (XmlNode child : xml.RootNode().children())
        names << QString::fromUtf8(child.name());
    // Each property is written once, 66 entries in all, in the table's fixed order. These indexes
    // pin a few points of that order and the names the file uses, which differ from member names
    // such as showStaticAd and hintsPerRound.
    ASSERT_EQ(names.size(), 66);
    EXPECT_EQ(names.first(), "loadProjectFile");
    EXPECT_EQ(names.at(13), "applicationType");
    EXPECT_EQ(names.at(20), "addStaticAd");
    EXPECT_EQ(names.at(26), "helpNumber");
    EXPECT_EQ(names.at(49), "lng_UsedTime");
    EXPECT_EQ(names.at(57), "lng_AllPlayed");
    EXPECT_EQ(names.at(64), "music_Failed");
    EXPECT_EQ(names.last(), "compactPictures");
}

TEST_F(SettingsFile, ThePictureSettingRoundTrips) {
    for (const bool compact : {true, false}) {
        TUser saved(path("UserConfig"));
        // Loading starts from the opposite value, so only a read from the file can make the two
        // match.
        saved.defaultLook.compactPictures = compact;
        saved.SaveConfigs();
        TUser loaded(path("UserConfig"));
        loaded.defaultLook.compactPictures = !compact;
        loaded.LoadConfigs();
        EXPECT_EQ(loaded.defaultLook.compactPictures, compact);
    }
}

TEST_F(SettingsFile, TheGameTextsRoundTrip) {
    // The texts hold <&> and ]]>, so escaping and CDATA splitting are exercised for the look's
    // strings.
    const std::pair<QString GameLook::*, QString> texts[] = {
        {&GameLook::failedText, "Verloren"},
        {&GameLook::allPlayedText, "Alle Bildpaare gespielt!"},
        {&GameLook::scoreText, "Punkte: $ <&>"},
        {&GameLook::continueRoundText, "Weiter mit Runde $ ]]>"},
    };
    TUser saved(path("UserConfig"));
    for (const auto& [setting, text] : texts)
        saved.defaultLook.*setting = text;
    saved.SaveConfigs();
    TUser loaded(path("UserConfig"));
    loaded.LoadConfigs();
    for (const auto& [setting, text] : texts)
        EXPECT_EQ(loaded.defaultLook.*setting, text);
}

TEST_F(SettingsFile, OlderFilesLeaveMissingTextsEmptyAndNumbersAtDefault) {
    writeFile(path("UserConfig.xml"),
              configFile("<helpNumber>5</helpNumber><loadPackageFile>kept</loadPackageFile>"
                         "<lng_Failed>Verloren</lng_Failed>"));
    // helpNumber fills hintsPerRound and lng_Failed fills failedText. roundSeconds has no element
    // here and keeps its default of 100, while ApplicationName and VersionName, also absent, come
    // back empty.
    TUser user(path("UserConfig"));
    user.LoadConfigs();
    EXPECT_EQ(user.defaultLook.hintsPerRound, 5);
    EXPECT_EQ(user.defaultLook.roundSeconds, 100);
    EXPECT_EQ(user.loadPackageFile, "kept");
    EXPECT_TRUE(user.ApplicationName.isEmpty());
    EXPECT_TRUE(user.VersionName.isEmpty());
    // The game shows its English text for an empty one.
    EXPECT_EQ(user.defaultLook.failedText, "Verloren");
    EXPECT_TRUE(user.defaultLook.allPlayedText.isEmpty());
}

TEST(UserDataFolder, LiesBelowTheDocumentsFolder) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // main sets HOME to a temporary folder, so the documents folder and the fixed data folder
    // below it lie inside that test home. The user settings file sits directly in the data folder.
    EXPECT_EQ(GetUserDataFolder(), documents + "/kitzo/Quarmel/");
    EXPECT_EQ(UserSettings().fileName(), GetUserDataFolder() + "UserConfig.xml");
}
