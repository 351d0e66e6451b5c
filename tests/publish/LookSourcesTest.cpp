/*
 * Checks from outside which look quarmel-publish puts into a game, telling the looks apart by the
 * exit text found in the packed assets/language.xml. SetUp writes one pair with two plain pictures
 * and saves two user configurations whose default looks differ only in their exit text: one under
 * the test folder that serves as HOME, and one named Other. The test publishes a project with its
 * own look and one without, then with a settings file given, and again after quarmel-project
 * copies a look between projects.
 */
#include "ProgramRun.h"
#include "TestSupport.h"
#include "model/ProjectFile.h"
#include "settings/User.h"
#include "util/AppUtils.h"

#include <QDir>
#include <QImage>
#include <zip.h>

using namespace quarmel;

namespace {

// The text of one file inside a package; empty when it has none.
QByteArray entryOf(const QString& archivePath, const char* name) {
    // Reads the entry whole by its stored size; a short read clears the bytes, so a damaged entry
    // looks like a missing one.
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(archive, name, 0)) {
            bytes.resize(static_cast<qsizetype>(stat.size));
            if (zip_fread(file, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
                bytes.clear();
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return bytes;
}

// A default look that differs only in its exit text, which is all publishedExit looks for.
GameLook lookWithExit(const char* exit) {
    GameLook look;
    look.exitText = QString::fromUtf8(exit);
    return look;
}

} // namespace

// Which look a published game shows: the project's own, the user's default for a project
// without one, and the look of a settings file named for the run above both.
class LookSources : public quarmel::test::TempFolderTest {
protected:
    void SetUp() override {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(path("left.png"));
        picture.save(path("right.png"));
        fPair.caption = "Pair";
        fPair.image1 = path("left.png");
        fPair.image2 = path("right.png");
        fPair.addDifference({2, 2, 20, 20});
        fPackage.ApplicationName = "Looks";
        fPackage.PackagePrefix = "com.example.looks";
        fPackage.packageName = "game";

        // Saved under the folder that each run gets as HOME, so the program takes this look as the
        // default for a project without one.
        TUser user(folder() + "Documents/kitzo/Quarmel/UserConfig");
        user.defaultLook = lookWithExit("User's exit");
        user.SaveConfigs();
        // Saved as the Other settings, which the test later names with --settings as Other.xml.
        TUser other(path("Other"));
        other.defaultLook = lookWithExit("Other's exit");
        other.SaveConfigs();
    }

    void writeProject(const QString& name, const std::optional<GameLook>& look) {
        WriteProjectFile(path(name), fPackage, {&fPair}, look);
    }

    // The exit text of the game published from the project; what went wrong when none.
    QString publishedExit(const QString& project, const QStringList& more = {}) {
        quarmel::test::ProgramSetup setup;
        setup.environment.insert("HOME", folder());
        // HOME is the test folder, and the inherited XDG_CONFIG_HOME is dropped from the program's
        // environment.
        setup.environment.remove("XDG_CONFIG_HOME");
        // The counter gives each run its own package, 1.apk, 2.apk and so on.
        const QString apk = path(QString("out/%1.apk").arg(++fRuns));
        const quarmel::test::ProgramRun run = quarmel::test::RunProgram(
            ProgramFolder() + "quarmel-publish",
            QStringList{path(project), "--out", apk, "--keystore", path("keys/k.jks"),
                        "--storepass", "secret pass", "--create-keystore", "--owner", "Tester"} +
                more,
            setup);
        if (run.exitCode != 0)
            return run.output;
        // Which of the three exit texts the language file holds; anything else is returned whole,
        // so the failure shows it.
        const QByteArray language = entryOf(apk, "assets/language.xml");
        for (const char* exit : {"User's exit", "Other's exit", "Project's exit"}) {
            if (language.contains(exit))
                return QString::fromUtf8(exit);
        }
        return QString::fromUtf8(language);
    }

    TDifferenceInfo fPair;
    ProjectSettings fPackage;
    int fRuns = 0;
};

TEST_F(LookSources, EachPublishShowsTheLookItShould) {
    // own.xml carries its own look; plain.xml has none and falls back to the user's default.
    writeProject("own.xml", lookWithExit("Project's exit"));
    writeProject("plain.xml", std::nullopt);
    EXPECT_EQ(publishedExit("own.xml"), "Project's exit");
    EXPECT_EQ(publishedExit("plain.xml"), "User's exit");
    // A settings file given with --settings wins even over the project's own look.
    EXPECT_EQ(publishedExit("own.xml", {"--settings", path("Other.xml")}), "Other's exit");

    // The look command copies own.xml's look into plain.xml, after which plain.xml shows the
    // project's exit instead of the user's.
    const quarmel::test::ProgramRun copied =
        quarmel::test::RunProgram(ProgramFolder() + "quarmel-project",
                                  {"look", path("plain.xml"), "--from", path("own.xml")});
    ASSERT_EQ(copied.exitCode, 0) << copied.output.toStdString();
    EXPECT_EQ(publishedExit("plain.xml"), "Project's exit");
}
