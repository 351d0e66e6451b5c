/*
 * Checks the quarmel-project command in two ways: in process, through ParseProjectRequest and
 * RunProjectRequest, and as the built program launched by runProgram, judged by exit code and
 * printed text. Each test first writes its input into the temporary folder, either as picture
 * pairs from savePair or as projects from SaveProject and SavedPair. It then runs the create, look
 * or check action and reads the written project back with ReadProjectFile. Exit code 2 marks a
 * usage mistake and 1 an error. Check returns 3 when a difference is left unmarked.
 */
#include "ProjectCommand.h"

#include "DetectFixtures.h"
#include "ProgramRun.h"
#include "TestSupport.h"
#include "model/ProjectFile.h"
#include "publish/PictureCodec.h"
#include "settings/User.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quarmel;
using quarmel::test::BusyScene;
using quarmel::test::Painted;
using quarmel::test::SavedPair;
using quarmel::test::SaveProject;

namespace {

// Launches quarmel-project from the program folder with the given arguments. With separateErrors
// set, the tests read error text from errors and the findings alone from output.
quarmel::test::ProgramRun runProgram(const QStringList& arguments, bool separateErrors = false) {
    quarmel::test::ProgramSetup setup;
    setup.separateErrors = separateErrors;
    return quarmel::test::RunProgram(ProgramFolder() + "quarmel-project", arguments, setup);
}

} // namespace

// The fixture's folder() and path() place every picture and project in a temporary folder.
class ProjectCommand : public quarmel::test::TempFolderTest {
protected:
    // The left picture is the plain busy scene. The right one is the same scene painted at places,
    // so the pair differs exactly there. The right picture is scaled to rightSize when that is
    // valid, which lets a test make a pair whose pictures differ in size.
    void savePair(const QString& left, const QString& right, const std::vector<Rect>& places,
                  QSize size = {200, 150}) {
        const QImage scene = BusyScene(size.width(), size.height());
        EncodePicture(PictureFromImage(scene), path(left));
        EncodePicture(
            PictureFromImage(Painted(scene, places).scaled(rightSize.isValid() ? rightSize : size)),
            path(right));
    }
    // Invalid by default, so the right picture keeps size. Once set, it applies to every later
    // savePair call in the same test.
    QSize rightSize;
};

TEST_F(ProjectCommand, ReadsItsArguments) {
    // Every row is refused by the parser, including --help and --version, which stop with 0 rather
    // than giving a request. The 2 rows show the rules: --pairs and --detect belong only to
    // create, --from only to look, --json only to check, and each action takes exactly one project
    // file.
    const struct {
        QStringList arguments;
        int exitCode;
    } mistakes[] = {
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{}, 2},
        {{"make", "g.xml", "--pairs", "d"}, 2},
        {{"create", "--pairs", "d"}, 2},
        {{"create", "g.xml", "h.xml", "--pairs", "d"}, 2},
        {{"create", "g.xml"}, 2},
        {{"create", "g.xml", "--pairs"}, 2},
        {{"create", "g.xml", "--pairs", "d", "--bogus"}, 2},
        {{"create", "g.xml", "--pairs", "d", "--json"}, 2},
        {{"check"}, 2},
        {{"check", "g.xml", "h.xml"}, 2},
        {{"check", "g.xml", "--pairs", "d"}, 2},
        {{"check", "g.xml", "--detect"}, 2},
        {{"look", "g.xml"}, 2},
        {{"look", "--from", "s.xml"}, 2},
        {{"look", "g.xml", "h.xml", "--from", "s.xml"}, 2},
        {{"look", "g.xml", "--from", "s.xml", "--json"}, 2},
        {{"check", "g.xml", "--from", "s.xml"}, 2},
    };
    for (const auto& mistake : mistakes) {
        SCOPED_TRACE(mistake.arguments.join(' ').toStdString());
        // Starting at -1 means a parser that never sets the code fails the comparison.
        int exitCode = -1;
        EXPECT_FALSE(
            ParseProjectRequest(QStringList{"quarmel-project"} + mistake.arguments, &exitCode));
        EXPECT_EQ(exitCode, mistake.exitCode);
    }

    int exitCode = -1;
    // Relative project and folder paths come back absolute against the current folder.
    const auto request = ParseProjectRequest(
        {"quarmel-project", "create", "games/g.xml", "--pairs", "pictures", "--detect"}, &exitCode);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->project, QDir::current().absoluteFilePath("games/g.xml"));
    EXPECT_EQ(request->pairsFolder, QDir::current().absoluteFilePath("pictures"));
    EXPECT_TRUE(request->detect);
    // --detect defaults to false when it is not given.
    EXPECT_FALSE(
        ParseProjectRequest({"quarmel-project", "create", "g.xml", "--pairs", "p"}, &exitCode)
            ->detect);
    const auto check =
        ParseProjectRequest({"quarmel-project", "check", "g.xml", "--json"}, &exitCode);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->action, ProjectRequest::Action::Check);
    EXPECT_EQ(check->project, QDir::current().absoluteFilePath("g.xml"));
    EXPECT_TRUE(check->json);
}

TEST_F(ProjectCommand, CreatesAProjectOfTheFoldersPairsWithTheirDifferences) {
    QDir(folder()).mkdir("pictures");
    // The names show the pairing rules: lake_2 and lake_1 make pair "lake" with lake_1 as image1,
    // and forestL and forestR make pair "forest". The plain scene went to lake_2 here, so image1
    // is chosen by suffix, not by content.
    savePair("pictures/lake_2.jpg", "pictures/lake_1.jpg", {{20, 20, 50, 40}});
    savePair("pictures/forestL.png", "pictures/forestR.png",
             {{10, 100, 40, 130}, {150, 20, 190, 60}});
    // A file that is not a picture is left out; it is not counted among the 2 pairs.
    quarmel::test::writeFile(path("pictures/readme.txt"), "not a picture");

    const quarmel::test::ProgramRun made =
        runProgram({"create", path("game.xml"), "--pairs", path("pictures"), "--detect"});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    EXPECT_TRUE(made.output.contains("with 2 pairs")) << made.output.toStdString();

    const ProjectData project = ReadProjectFile(path("game.xml"));
    ASSERT_EQ(project.pairs.size(), 2u);
    // Pairs come out ordered by caption, so forest comes before lake.
    EXPECT_EQ(project.pairs[0].caption, "forest");
    EXPECT_EQ(project.pairs[0].image1, path("pictures/forestL.png"));
    EXPECT_EQ(project.pairs[0].differenceCount(), 2);
    EXPECT_EQ(project.pairs[1].caption, "lake");
    EXPECT_EQ(project.pairs[1].image1, path("pictures/lake_1.jpg"));
    EXPECT_EQ(project.pairs[1].image2, path("pictures/lake_2.jpg"));
    ASSERT_EQ(project.pairs[1].differenceCount(), 1);
    const Rect found = project.pairs[1].getDifference(0);
    // The detected rectangle only has to enclose the painted place 20,20 to 50,40. It may be
    // larger.
    EXPECT_TRUE(found.Left <= 20 && found.Top <= 20 && found.Right >= 50 && found.Bottom >= 40);
    // A package name is filled in even though none was given.
    EXPECT_FALSE(project.settings.packageName.isEmpty());

    // Without --detect the pairs come without marks.
    ASSERT_EQ(runProgram({"create", path("plain.xml"), "--pairs", path("pictures")}).exitCode, 0);
    const ProjectData plain = ReadProjectFile(path("plain.xml"));
    ASSERT_EQ(plain.pairs.size(), 2u);
    EXPECT_EQ(plain.pairs[0].differenceCount(), 0);
}

TEST_F(ProjectCommand, StopsWithoutWritingOnBadInput) {
    QDir(folder()).mkdir("none");
    // An empty file with no partner, so the folder holds no pair.
    quarmel::test::writeFile(path("none/beach.jpg"), "");
    QDir(folder()).mkdir("sizes");
    savePair("sizes/a_1.png", "sizes/a_2.png", {{10, 10, 30, 30}});
    // From here pair "b" gets a right picture 201 wide against a left one 200 wide. Pair "a" was
    // saved before this and stays equal.
    rightSize = {201, 150};
    savePair("sizes/b_1.png", "sizes/b_2.png", {{10, 10, 30, 30}});
    quarmel::test::writeFile(path("existing.xml"), "mine");

    const struct {
        QString project;
        QString folder;
        bool detect;
        const char* says;
    } cases[] = {
        {path("a.xml"), path("missing"), false, "There is no folder"},
        {path("games/a.xml"), path("sizes"), false, "for the project file"},
        {path("a.xml"), path("none"), false, "No picture pairs found"},
        {path("existing.xml"), path("sizes"), false, "already exists"},
        {path("a.xml"), path("sizes"), true, "Pair \"b\": The two pictures differ in size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            RunProjectRequest({c.project, c.folder, c.detect, {}});
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(c.says)) << error.message().toStdString();
        }
    }
    // No failing case leaves a.xml behind, and an existing project file keeps its content.
    EXPECT_FALSE(QFileInfo::exists(path("a.xml")));
    EXPECT_EQ(quarmel::test::readFile(path("existing.xml")), "mine");
    // The program turns such an Error into exit code 1.
    EXPECT_EQ(runProgram({"create", path("a.xml"), "--pairs", path("missing")}).exitCode, 1);
}

TEST_F(ProjectCommand, GivesAProjectTheLookOfAnotherFileOrLeavesItAlone) {
    // Writes a project with one pair captioned Beach, its application name set to the file name,
    // and the look only when one is given.
    const auto projectWith = [&](const QString& name, const std::optional<GameLook>& look) {
        TDifferenceInfo pair;
        pair.caption = "Beach";
        ProjectSettings settings;
        settings.ApplicationName = name;
        WriteProjectFile(path(name), settings, {&pair}, look);
    };
    GameLook theirs;
    // The text holds "]]>", which XML treats specially, so the look must survive the round trip
    // through the XML project file.
    theirs.wantExitText = QString::fromUtf8("Wirklich beenden? ]]>");
    theirs.roundSeconds = 45;
    projectWith("game.xml", std::nullopt);
    projectWith("theirs.xml", theirs);
    projectWith("lookless.xml", std::nullopt);
    quarmel::test::writeFile(path("damaged.xml"), "<?xml version=\"1.0\"?><Configs><lng_OK>");
    // Kept to prove that a refused run leaves game.xml byte for byte unchanged.
    const QByteArray original = quarmel::test::readFile(path("game.xml"));

    // A damaged file, a project without a look and a missing file are each refused with exit 1.
    // The message names the source.
    for (const char* source : {"damaged.xml", "lookless.xml", "missing.xml"}) {
        SCOPED_TRACE(source);
        const quarmel::test::ProgramRun refused =
            runProgram({"look", path("game.xml"), "--from", path(source)});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.output.contains(path(source))) << refused.output.toStdString();
        EXPECT_EQ(quarmel::test::readFile(path("game.xml")), original);
    }

    const quarmel::test::ProgramRun copied =
        runProgram({"look", path("game.xml"), "--from", path("theirs.xml")});
    ASSERT_EQ(copied.exitCode, 0) << copied.output.toStdString();
    const ProjectData project = ReadProjectFile(path("game.xml"));
    // Only the look is taken over; the application name and the pair stay those of game.xml.
    EXPECT_EQ(project.look, theirs);
    EXPECT_EQ(project.settings.ApplicationName, "game.xml");
    ASSERT_EQ(project.pairs.size(), 1u);

    // A settings file gives its default look.
    TUser user(path("UserConfig"));
    user.defaultLook.okText = "Bien";
    user.SaveConfigs();
    // The look action also accepts a user settings file and takes its defaultLook.
    ASSERT_EQ(runProgram({"look", path("game.xml"), "--from", path("UserConfig.xml")}).exitCode, 0);
    EXPECT_EQ(ReadProjectFile(path("game.xml")).look, user.defaultLook);
}

// Each case is a project of one pair whose pictures differ at two places, 30 pixels a side.
TEST_F(ProjectCommand, CheckNamesTheDifferencesItsMarksLeaveOut) {
    // Two 30 by 30 squares where the pictures differ.
    const std::vector<Rect> places = {{20, 20, 50, 50}, {120, 70, 150, 100}};
    const Rect second = places[1];
    const struct {
        const char* what;
        std::vector<Rect> marks;
        int exitCode;
        QStringList lines;
    } cases[] = {
        {"complete, drawn loosely and from any corner",
         {{16, 16, 54, 54}, {152, 102, 118, 68}},
         0,
         {}},
        {"one mark missing", {places[0]}, 3, {"pair 1 (lake): unmarked difference at 1"}},
        {"a mark shifted",
         {places[0], {135, 85, 165, 115}},
         3,
         {"pair 1 (lake): unmarked difference at 1"}},
        {"a mark too small",
         {places[0], {128, 78, 136, 86}},
         3,
         {"pair 1 (lake): unmarked difference at 1"}},
        {"an empty mark",
         {places[0], second, {80, 110, 100, 130}},
         0,
         {"pair 1 (lake): mark 3 covers no difference"}},
        {"a mark of no size",
         {places[0], second, {30, 100, 30, 140}},
         0,
         {"pair 1 (lake): mark 3 covers no difference"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The project is rewritten for every case, so no case sees another's marks.
        SaveProject(path("game.xml"), {SavedPair(folder(), "lake", places, c.marks)});
        const quarmel::test::ProgramRun run = runProgram({"check", path("game.xml")}, true);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        // Lines are compared by their start only, so the rest of each line is not checked.
        const QStringList lines = run.output.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.lines.size()) << run.output.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(c.lines[i])) << lines[i].toStdString();
    }
}

TEST_F(ProjectCommand, CheckGoesOnPastAPairItCannotReadAndSpeaksJson) {
    const Rect place{120, 70, 150, 100};
    // The pair's second picture is deleted, so check cannot read pair 2.
    TDifferenceInfo broken = SavedPair(folder(), "cave", {place}, {place});
    QFile::remove(broken.image2);
    // Pair 3 marks 10,10 to 30,30 instead of its difference, which gives one unmarked difference
    // and one empty mark.
    SaveProject(path("game.xml"), {SavedPair(folder(), "lake", {place}, {place}), broken,
                                   SavedPair(folder(), "hill", {place}, {{10, 10, 30, 30}})});

    const quarmel::test::ProgramRun run = runProgram({"check", path("game.xml"), "--json"}, true);
    // An unreadable pair makes the exit code 1 even though pair 3 would otherwise give 3.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("pair 2 (cave)")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("cave_2.png")) << run.errors.toStdString();
    // With --json the findings are a JSON array on output, and pair numbers count from 1 in file
    // order.
    const QJsonArray findings = QJsonDocument::fromJson(run.output.toUtf8()).array();
    ASSERT_EQ(findings.size(), 2) << run.output.toStdString();
    const QJsonObject unmarked = findings[0].toObject();
    EXPECT_EQ(unmarked["kind"], "unmarked");
    EXPECT_EQ(unmarked["pair"], 3);
    EXPECT_EQ(unmarked["caption"], "hill");
    const QRect found(unmarked["left"].toInt(), unmarked["top"].toInt(), unmarked["width"].toInt(),
                      unmarked["height"].toInt());
    // The reported area must enclose the 30 by 30 difference and be at most 40 wide.
    EXPECT_TRUE(found.contains(QRect(120, 70, 30, 30))) << found.x() << "," << found.y();
    EXPECT_LE(found.width(), 40);
    // Rect corners become width and height: left 10 and right 30 give width 20.
    EXPECT_EQ(findings[1].toObject(), (QJsonObject{{"kind", "empty-mark"},
                                                   {"pair", 3},
                                                   {"caption", "hill"},
                                                   {"left", 10},
                                                   {"top", 10},
                                                   {"width", 20},
                                                   {"height", 20}}));

    EXPECT_EQ(runProgram({"check", path("missing.xml")}).exitCode, 1);
}
