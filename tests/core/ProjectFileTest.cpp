/*
 * Checks how project files are written and read back. WriteProjectFile turns settings and
 * difference pairs into XML, ReadProjectFile parses that XML into a ProjectData and converts or
 * rejects what it finds, and RenameInProjectFile edits only the name in place. Each test builds
 * its input through the model types or as raw XML via projectXml, writes it into its own temporary
 * folder, and compares either the bytes or the parsed values. ProjectSettings::From is checked to
 * take its values from a user's settings.
 */
#include "model/ProjectFile.h"

#include "TestSupport.h"
#include "settings/User.h"
#include "util/Error.h"

#include <QDir>

using namespace quarmel;
using quarmel::test::readFile;
using quarmel::test::writeFile;

namespace {

// Wraps config and pairs children in the project, config and pairsRoot elements a readable project
// file needs. Config children are not put in CDATA here, so the reader must accept plain element
// text too.
QByteArray projectXml(const QByteArray& config, const QByteArray& pairs) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><project><config>" + config +
           "</config><pairsRoot>" + pairs + "</pairsRoot></project>";
}

// The smallest config the reader accepts without error. An ApplicationType must be present, as the
// "no type" case below shows.
const QByteArray ValidConfig = "<ApplicationName>Game</ApplicationName><VersionCode>3</VersionCode>"
                               "<ApplicationType>0</ApplicationType>";

} // namespace

// Each test gets a fresh temporary folder, reached through path() and folder().
class ProjectFile : public quarmel::test::TempFolderTest {};

TEST_F(ProjectFile, RoundTripKeepsPairsInOrderWithNegativeSizes) {
    writeFile(path("left.png"), "png");
    writeFile(path("key.jks"), "key");
    TDifferenceInfo first;
    first.caption = "One";
    first.image1 = path("left.png");
    TDifferenceInfo second;
    second.caption = "Two";
    // Rects are left, top, right, bottom, but the file stores width and height, so {300, 5, 250,
    // 45} is written as width 250 - 300 = -50 and height 45 - 5 = 40.
    second.addDifference({10, 20, 110, 70});
    second.addDifference({300, 5, 250, 45});

    ProjectSettings settings;
    // The ]]> inside the name cannot sit in one CDATA section, so the writer closes the section
    // after ]] and opens a new one for >, as the second byte check expects.
    settings.ApplicationName = "Spot it]]> now";
    settings.VersionCode = 7;
    settings.VersionName = "2.1";
    settings.packageName = "ABCXYZ";
    settings.PackagePrefix = "com.example.games";
    settings.keyStorePath = path("key.jks");
    settings.apkPath = path("out.apk");
    settings.applicationType = 1;
    settings.admobPublishId = "pub-123";
    WriteProjectFile(path("p.xml"), settings, {&first, &second});

    const QByteArray bytes = readFile(path("p.xml"));
    EXPECT_TRUE(bytes.contains("<difference left=\"300\" top=\"5\" width=\"-50\" height=\"40\"/>"))
        << bytes.data();
    EXPECT_TRUE(bytes.contains("<config><ApplicationName><![CDATA[Spot it]]]]><![CDATA[> now]]>"
                               "</ApplicationName><VersionCode><![CDATA[7]]></VersionCode>"));

    // Reading back must give equal pairs in the same order, each with its caption, image paths and
    // differences.
    const ProjectData read = ReadProjectFile(path("p.xml"));
    EXPECT_EQ(read.settings.ApplicationName, settings.ApplicationName);
    EXPECT_EQ(read.settings.VersionCode, 7);
    EXPECT_EQ(read.settings.keyStorePath, settings.keyStorePath);
    EXPECT_EQ(read.settings.apkPath, settings.apkPath);
    EXPECT_EQ(read.settings.applicationType, 1);
    EXPECT_EQ(read.settings.admobPublishId, "pub-123");
    ASSERT_EQ(read.pairs.size(), 2u);
    EXPECT_EQ(read.pairs[0], first);
    EXPECT_EQ(read.pairs[1], second);
}

// The reader converts instead of refusing. VersionCode abc falls back to 1, paths to files that do
// not exist are cleared, and the apk path is kept because its folder exists. A leading blank in
// ApplicationType is accepted, and an image path is moved to the project file's own folder by its
// file name.
TEST_F(ProjectFile, ConversionsOnReading) {
    QDir().mkpath(path("moved"));
    writeFile(path("moved/p.xml"),
              projectXml("<ApplicationName>G</ApplicationName><VersionCode>abc</VersionCode>"
                         "<ApplicationIcon>/gone/icon.png</ApplicationIcon>"
                         "<keyStorePath>/gone/k.jks</keyStorePath>"
                         "<apkPath>" +
                             folder().toUtf8() +
                             "not-yet.apk</apkPath>"
                             "<newKeyStorePath/><ApplicationType> 1</ApplicationType>",
                         "<pairs caption=\"P\" member1=\"/old/place/a.png\" member2=\"\">"
                         "<differences/></pairs><pairs><differences>"
                         "<difference left=\"1\" top=\"2\" width=\"3\" height=\"4\"/>"
                         "</differences></pairs>"));
    const ProjectData read = ReadProjectFile(path("moved/p.xml"));
    EXPECT_EQ(read.settings.VersionCode, 1);
    EXPECT_EQ(read.settings.applicationIcon, "");
    EXPECT_EQ(read.settings.keyStorePath, "");
    EXPECT_EQ(read.settings.apkPath, folder() + "not-yet.apk");
    EXPECT_EQ(read.settings.applicationType, 1);
    ASSERT_EQ(read.pairs.size(), 2u);
    // The old folder is dropped and only a.png is kept, placed beside moved/p.xml, even though no
    // such file was written there.
    EXPECT_EQ(read.pairs[0].image1, path("moved/a.png"));
    EXPECT_EQ(read.pairs[0].image2, "");
    // A pairs element with no caption attribute reads as an empty caption.
    EXPECT_EQ(read.pairs[1].caption, "");
    // Width and height are turned back into right and bottom: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(read.pairs[1].getDifference(0), (Rect{1, 2, 4, 6}));
}

// The root element's name is not checked, and a pairsRoot holding only whitespace yields no pairs.
TEST_F(ProjectFile, AnyRootNameAndNoPairs) {
    writeFile(path("p.xml"), "<game><config>" + ValidConfig +
                                 "</config><pairsRoot>\n</pairsRoot>"
                                 "</game>");
    const ProjectData read = ReadProjectFile(path("p.xml"));
    EXPECT_EQ(read.settings.ApplicationName, "Game");
    EXPECT_TRUE(read.pairs.empty());
}

// Each bad file must raise an Error whose message contains the text in mentions, so the user can
// tell which part is wrong. In the overflow case, left 2147483647 plus width 1 does not fit a
// 32-bit int, and the message names width.
TEST_F(ProjectFile, BadFilesRaiseAClearError) {
    const struct {
        const char* name;
        QByteArray content;
        const char* mentions;
    } cases[] = {
        {"malformed", "<project><config>", "XML"},
        {"type", projectXml("<ApplicationType>abc</ApplicationType>", ""), "abc"},
        {"no type", projectXml("", ""), "application type"},
        {"no config", "<project><pairsRoot/></project>", "config"},
        {"no pairs root", "<project><config>" + ValidConfig + "</config></project>", "pairsRoot"},
        {"difference",
         projectXml(ValidConfig, "<pairs caption=\"Beach\"><differences><difference left=\"1\" "
                                 "top=\"2\" width=\"x\" height=\"4\"/></differences></pairs>"),
         "Beach"},
        {"overflow",
         projectXml(ValidConfig, "<pairs><differences><difference left=\"2147483647\" top=\"0\" "
                                 "width=\"1\" height=\"1\"/></differences></pairs>"),
         "width"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path("bad.xml"), c.content);
        try {
            ReadProjectFile(path("bad.xml"));
            // Reaching this line means the read returned normally, which counts as a failure.
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(c.mentions)) << error.message().toStdString();
        }
    }
    // A file that does not exist raises the same Error type.
    EXPECT_THROW(ReadProjectFile(path("missing.xml")), Error);
}

TEST_F(ProjectFile, RenameChangesOnlyTheName) {
    const QByteArray original =
        projectXml(ValidConfig + "<VersionName>1.0</VersionName>",
                   "<pairs caption=\"A\" member1=\"\" member2=\"\"><differences/></pairs>");
    writeFile(path("p.xml"), original);
    // Only the ApplicationName element changes, now written as CDATA. Every other byte, including
    // the plain config text and the pairs, stays as it was.
    RenameInProjectFile(path("p.xml"), "Renamed");
    QByteArray expected = original;
    expected.replace("<ApplicationName>Game</ApplicationName>",
                     "<ApplicationName><![CDATA[Renamed]]></ApplicationName>");
    EXPECT_EQ(readFile(path("p.xml")).toStdString(), expected.toStdString());
    // A name holding ]]> must still read back whole after a rename.
    RenameInProjectFile(path("p.xml"), "Tom]]>Jerry");
    EXPECT_EQ(ReadProjectFile(path("p.xml")).settings.ApplicationName, "Tom]]>Jerry");

    // A file with no ApplicationName element is left byte for byte unchanged instead of being
    // given one.
    writeFile(path("noname.xml"), "<project><config/></project>");
    RenameInProjectFile(path("noname.xml"), "x");
    EXPECT_EQ(readFile(path("noname.xml")), "<project><config/></project>");
    // Renaming in a missing file raises an Error.
    EXPECT_THROW(RenameInProjectFile(path("gone.xml"), "x"), Error);
}

TEST_F(ProjectFile, SettingsComeFromTheUsersPackageValues) {
    TUser user(path("UserConfig"));
    user.ApplicationName = "From user";
    user.applicationType = 1;
    user.VersionCode = 9;
    // From copies the name, application type and version code out of the user's settings.
    const ProjectSettings settings = ProjectSettings::From(user);
    EXPECT_EQ(settings.ApplicationName, "From user");
    EXPECT_EQ(settings.applicationType, 1);
    EXPECT_EQ(settings.VersionCode, 9);
}
