/*
 * Tests that a GameLook, the game's set of look values, survives each file it is kept in.
 * unusualLook sets every field listed by LookFields to a value that differs from the default and
 * from the other fields, including markup, "]]>", blanks and an empty text. The look is read back
 * through user settings, project files and ProjectDocument and compared field by field. A project
 * without a look must open with the default look without being changed or marked modified.
 * WriteLookToProjectFile must touch only the look and refuse damaged or foreign files.
 */
#include "settings/GameLook.h"

#include "TestSupport.h"
#include "document/ProjectDocument.h"
#include "model/ProjectFile.h"
#include "settings/User.h"
#include "util/Error.h"

using namespace quarmel;
using quarmel::test::readFile;
using quarmel::test::writeFile;

namespace {

// A look whose every value differs from the default and from the others: texts and paths
// with markup, umlauts, "]]>", blanks and empty values.
GameLook unusualLook() {
    // These texts hold XML markup, entities, quotes, "]]>" and CDATA, an empty string, and
    // surrounding blanks. These are the values a naive writer would mangle or trim.
    const QString texts[] = {
        QString::fromUtf8("Zeit: $ Sek. <b>&amp;</b> \"ü\""),
        QStringLiteral("/home/me/My Pictures/a b]]>c.png"),
        QString(),
        QString::fromUtf8("Grüße ]]> <![CDATA[x]]>"),
        QStringLiteral("  leading and trailing  "),
    };
    GameLook look;
    int n = 0;
    // Each field names a member pointer inside a variant, and the lambda sets a value by the
    // member's type. A text gets one of the texts plus its field number, so no two texts are
    // equal. A bool is flipped. Any other type gets 1000 + n.
    for (const LookField& field : LookFields()) {
        ++n;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(look.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    look.*member = texts[n % std::size(texts)] + QString::number(n);
                else if constexpr (std::is_same_v<T, bool>)
                    look.*member = !(look.*member);
                else
                    look.*member = 1000 + n;
            },
            field.member);
    }
    // An empty text must also come back empty, rather than missing or replaced by the default.
    look.welcomeTitle.clear(); // an empty value among the rest
    return look;
}

// The comparison runs field by field under SCOPED_TRACE, so a failure names the element that
// differs.
void expectSameLook(const GameLook& read, const GameLook& expected) {
    for (const LookField& field : LookFields()) {
        SCOPED_TRACE(field.element);
        EXPECT_EQ(LookValue(read, field), LookValue(expected, field));
    }
}

// This is a project with settings and one pair but no look element. The unknown <future> element
// checks that rewriting the file keeps what the reader does not know.
const QByteArray LooklessProject =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><project><config><ApplicationName>Game"
    "</ApplicationName><ApplicationType>0</ApplicationType></config><future>kept</future>"
    "<pairsRoot><pairs caption=\"A\" member1=\"\" member2=\"\"><differences/></pairs>"
    "</pairsRoot></project>";

} // namespace

class GameLookFiles : public quarmel::test::TempFolderTest {};

// The look passes through the settings file, a project written from those values, a document read
// and saved again, and a final read. The values must be the same at every step.
TEST_F(GameLookFiles, EveryValueSurvivesSettingsProjectDocumentAndProjectAgain) {
    const GameLook look = unusualLook();
    TUser user(path("UserConfig"));
    user.defaultLook = look;
    user.SaveConfigs();

    const std::optional<GameLook> fromSettings = ReadLookOfFile(path("UserConfig.xml"));
    ASSERT_TRUE(fromSettings);
    expectSameLook(*fromSettings, look);

    WriteProjectFile(path("first.xml"), {}, {}, *fromSettings);
    ProjectDocument document;
    document.read(path("first.xml"), GameLook());
    expectSameLook(document.look(), look);
    document.save(path("second.xml"));
    const std::optional<GameLook> again = ReadProjectFile(path("second.xml")).look;
    ASSERT_TRUE(again);
    expectSameLook(*again, look);
    EXPECT_EQ(*again, look);
}

// Opening applies the given default look, yet the document is not marked modified and the file
// stays byte for byte the same. Reading it directly still reports no look.
TEST_F(GameLookFiles, AProjectWithoutALookOpensWithTheDefaultAndStaysUntilSaved) {
    writeFile(path("old.xml"), LooklessProject);
    const GameLook defaultLook = unusualLook();
    ProjectDocument document;
    document.read(path("old.xml"), defaultLook);
    EXPECT_EQ(document.look(), defaultLook);
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(readFile(path("old.xml")), LooklessProject);
    EXPECT_FALSE(ReadProjectFile(path("old.xml")).look);
    EXPECT_EQ(ReadLookOfFile(path("old.xml")), std::nullopt);

    // Saved, it holds the look and reads as before for a reader that knows only the rest.
    document.save(path("old.xml"));
    const ProjectData saved = ReadProjectFile(path("old.xml"));
    ASSERT_TRUE(saved.look);
    EXPECT_EQ(*saved.look, defaultLook);
    EXPECT_EQ(saved.settings.ApplicationName, "Game");
    ASSERT_EQ(saved.pairs.size(), 1u);
}

// Writing the same look twice must replace the first, leaving one <look>. The unknown element,
// pairs and settings stay as they were.
TEST_F(GameLookFiles, ALookGoesIntoAProjectFileAndNothingElseChanges) {
    writeFile(path("game.xml"), LooklessProject);
    const ProjectData before = ReadProjectFile(path("game.xml"));
    const GameLook look = unusualLook();
    WriteLookToProjectFile(path("game.xml"), look);
    WriteLookToProjectFile(path("game.xml"), look); // replaced, not added
    const QByteArray bytes = readFile(path("game.xml"));
    EXPECT_EQ(bytes.count("<look>"), 1) << bytes.data();
    EXPECT_TRUE(bytes.contains("<future>kept</future>"));
    const ProjectData after = ReadProjectFile(path("game.xml"));
    EXPECT_EQ(after.look, look);
    EXPECT_EQ(after.pairs, before.pairs);
    EXPECT_EQ(after.settings, before.settings);

    // Neither a damaged project nor another kind of file is written to or read from.
    writeFile(path("cut.xml"), LooklessProject.left(90));
    EXPECT_THROW(WriteLookToProjectFile(path("cut.xml"), look), Error);
    EXPECT_EQ(readFile(path("cut.xml")), LooklessProject.left(90));
    EXPECT_THROW(ReadLookOfFile(path("cut.xml")), Error);
    // This is well-formed XML with another root, so it is no project, and both reading and writing
    // a look must refuse it.
    writeFile(path("other.xml"), "<?xml version=\"1.0\"?><images/>");
    EXPECT_THROW(ReadLookOfFile(path("other.xml")), Error);
    EXPECT_THROW(WriteLookToProjectFile(path("other.xml"), look), Error);
}
