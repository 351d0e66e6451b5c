#include "ProjectCommand.h"

#include "DetectFixtures.h"
#include "ProgramRun.h"
#include "TestSupport.h"
#include "model/ProjectFile.h"
#include "publish/PictureCodec.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>
#include <QFileInfo>

using namespace quarmel;
using quarmel::test::BusyScene;
using quarmel::test::Painted;

namespace {

quarmel::test::ProgramRun runProgram(const QStringList& arguments) {
    return quarmel::test::RunProgram(ProgramFolder() + "quarmel-project", arguments);
}

} // namespace

class ProjectCommand : public quarmel::test::TempFolderTest {
protected:
    void savePair(const QString& left, const QString& right, const std::vector<Rect>& places,
                  QSize size = {200, 150}) {
        const QImage scene = BusyScene(size.width(), size.height());
        EncodePicture(PictureFromImage(scene), path(left));
        EncodePicture(
            PictureFromImage(Painted(scene, places).scaled(rightSize.isValid() ? rightSize : size)),
            path(right));
    }
    QSize rightSize;
};

TEST_F(ProjectCommand, ReadsItsArguments) {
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
    };
    for (const auto& mistake : mistakes) {
        SCOPED_TRACE(mistake.arguments.join(' ').toStdString());
        int exitCode = -1;
        EXPECT_FALSE(
            ParseProjectRequest(QStringList{"quarmel-project"} + mistake.arguments, &exitCode));
        EXPECT_EQ(exitCode, mistake.exitCode);
    }

    int exitCode = -1;
    const auto request = ParseProjectRequest(
        {"quarmel-project", "create", "games/g.xml", "--pairs", "pictures", "--detect"}, &exitCode);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->project, QDir::current().absoluteFilePath("games/g.xml"));
    EXPECT_EQ(request->pairsFolder, QDir::current().absoluteFilePath("pictures"));
    EXPECT_TRUE(request->detect);
    EXPECT_FALSE(
        ParseProjectRequest({"quarmel-project", "create", "g.xml", "--pairs", "p"}, &exitCode)
            ->detect);
}

TEST_F(ProjectCommand, CreatesAProjectOfTheFoldersPairsWithTheirDifferences) {
    QDir(folder()).mkdir("pictures");
    savePair("pictures/lake_2.jpg", "pictures/lake_1.jpg", {{20, 20, 50, 40}});
    savePair("pictures/forestL.png", "pictures/forestR.png",
             {{10, 100, 40, 130}, {150, 20, 190, 60}});
    quarmel::test::writeFile(path("pictures/readme.txt"), "not a picture");

    // The project's folder is made as well.
    const quarmel::test::ProgramRun made =
        runProgram({"create", path("games/new/game.xml"), "--pairs", path("pictures"), "--detect"});
    ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    EXPECT_TRUE(made.output.contains("with 2 pairs")) << made.output.toStdString();

    const ProjectData project = ReadProjectFile(path("games/new/game.xml"));
    ASSERT_EQ(project.pairs.size(), 2u);
    EXPECT_EQ(project.pairs[0].caption, "forest");
    EXPECT_EQ(project.pairs[0].image1, path("pictures/forestL.png"));
    EXPECT_EQ(project.pairs[0].differenceCount(), 2);
    EXPECT_EQ(project.pairs[1].caption, "lake");
    EXPECT_EQ(project.pairs[1].image1, path("pictures/lake_1.jpg"));
    EXPECT_EQ(project.pairs[1].image2, path("pictures/lake_2.jpg"));
    ASSERT_EQ(project.pairs[1].differenceCount(), 1);
    const Rect found = project.pairs[1].getDifference(0);
    EXPECT_TRUE(found.Left <= 20 && found.Top <= 20 && found.Right >= 50 && found.Bottom >= 40);
    EXPECT_FALSE(project.settings.packageName.isEmpty());

    // Without --detect the pairs come without marks.
    ASSERT_EQ(runProgram({"create", path("plain.xml"), "--pairs", path("pictures")}).exitCode, 0);
    const ProjectData plain = ReadProjectFile(path("plain.xml"));
    ASSERT_EQ(plain.pairs.size(), 2u);
    EXPECT_EQ(plain.pairs[0].differenceCount(), 0);
}

TEST_F(ProjectCommand, StopsWithoutWritingOnBadInput) {
    QDir(folder()).mkdir("none");
    quarmel::test::writeFile(path("none/beach.jpg"), "");
    QDir(folder()).mkdir("sizes");
    savePair("sizes/a_1.png", "sizes/a_2.png", {{10, 10, 30, 30}});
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
        {path("games/a.xml"), path("none"), false, "No picture pairs found"},
        {path("existing.xml"), path("sizes"), false, "already exists"},
        {path("a.xml"), path("sizes"), true, "Pair \"b\": The two pictures differ in size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            RunProjectRequest({c.project, c.folder, c.detect});
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(c.says)) << error.message().toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path("a.xml")));
    EXPECT_FALSE(QFileInfo::exists(path("games"))) << "no folder made for a project not written";
    EXPECT_EQ(quarmel::test::readFile(path("existing.xml")), "mine");
    EXPECT_EQ(runProgram({"create", path("a.xml"), "--pairs", path("missing")}).exitCode, 1);
}
