/*
 * Tests that writes on a full disk fail with a clear error and leave the earlier file whole.
 * SmallDisk supplies a tiny file system: fill(room) leaves room bytes free, empty() frees it
 * again, and files() lists what lies there. A case first writes with room, then fills the disk and
 * writes again; the error must name the file and give "No space left on device", and afterwards
 * the old bytes and no temporary file may remain. Every writer in the program is run this way:
 * WriteFileSafely directly, project files, user settings, encoded pictures and the copied template
 * resources.
 */
#include "SmallDisk.h"
#include "TestSupport.h"
#include "model/ProjectFile.h"
#include "publish/AppResource.h"
#include "publish/PictureCodec.h"
#include "settings/User.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QFileInfo>
#include <functional>
#include <optional>

using namespace quarmel;
using quarmel::test::readFile;

class FullDisk : public quarmel::test::TempFolderTest {
protected:
    // SmallDisk is made per test in the temp folder. When it reports a failure, such as a system
    // that cannot provide one, the test is skipped rather than failed.
    void SetUp() override {
        fDisk.emplace(path("disk"));
        if (!fDisk->failure().isEmpty())
            GTEST_SKIP() << fDisk->failure().toStdString();
    }
    const quarmel::test::SmallDisk& disk() const { return *fDisk; }

    // Runs write, which must fail with the file's name and the reason in its message.
    static void expectNoSpaceError(const std::function<void()>& write, const QString& file) {
        try {
            write();
            ADD_FAILURE() << "reported success on a full disk: " << file.toStdString();
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("No space left on device"))
                << error.message().toStdString();
        }
    }

private:
    // It is held in an optional because it can only be built in SetUp, once path() is available.
    std::optional<quarmel::test::SmallDisk> fDisk;
};

// Small files stay in Qt's buffer until the commit, larger ones are cut at their end: either
// way the old file stays as it was and nothing half-written is left beside it.
TEST_F(FullDisk, AFailedWriteKeepsTheOldFileWhole) {
    // room 0 leaves no space at all. 64 KiB lets the 300000-byte file start writing and run out
    // partway, which tests a file cut at its end rather than one never begun.
    const struct {
        const char* what;
        qsizetype oldSize, newSize;
        qint64 room;
        bool ownerOnly;
    } cases[] = {
        {"small file", 1500, 3000, 0, false},
        {"small file, owner only", 1500, 3000, 0, true},
        {"large file cut at its end", 60000, 300000, 64 * 1024, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = disk().path("file.xml");
        const QByteArray old(c.oldSize, 'o');
        // The old version is written while there is room. After the failed write, files() must
        // list only file.xml, so no temporary or partial copy is left beside it.
        WriteFileSafely(file, old, c.ownerOnly);
        disk().fill(c.room);
        expectNoSpaceError([&] { WriteFileSafely(file, QByteArray(c.newSize, 'n'), c.ownerOnly); },
                           file);
        EXPECT_EQ(readFile(file), old);
        EXPECT_EQ(disk().files(), QStringList{"file.xml"});
        disk().empty();
        // Once space is back, the same write must succeed, and ownerOnly must take away read
        // access for others.
        WriteFileSafely(file, QByteArray(c.newSize, 'n'), c.ownerOnly);
        EXPECT_EQ(readFile(file).size(), c.newSize);
        EXPECT_EQ(QFileInfo(file).permission(QFileDevice::ReadOther), !c.ownerOnly);
        // The file is removed so the next case starts from an empty disk.
        QFile::remove(file);
    }
}

// Each kind of file the program writes, written once with room and once more on the full disk.
TEST_F(FullDisk, EveryFileTheProgramWritesKeepsItsOldVersion) {
    // version grows with each write, so a second write always differs from the first and a kept
    // old file can be told apart.
    const QString folder = disk().path("");
    int version = 0;
    TDifferenceInfo pair;
    pair.caption = "Room";
    pair.addDifference({1, 2, 30, 40});
    // 600 copies of the pair make the project file larger than its 64 KiB room; ASSERT_GT checks
    // that for each writer.
    const std::vector<TDifferenceInfo> manyPairs(600, pair);
    const struct {
        const char* what;
        QString file;
        qint64 room; // a large file is cut near its end
        std::function<void()> write;
    } writers[] = {
        {"project", folder + "game.xml", 64 * 1024,
         [&] {
             ProjectSettings settings;
             settings.ApplicationName = QString("Game %1").arg(++version);
             TDifferenceInfoList pairs;
             for (const TDifferenceInfo& each : manyPairs)
                 pairs.push_back(&each);
             WriteProjectFile(folder + "game.xml", settings, pairs);
         }},
        {"settings", folder + "UserConfig.xml", 0,
         [&] {
             TUser user(folder + "UserConfig");
             user.ApplicationName = QString("Game %1").arg(++version);
             user.SaveConfigs();
         }},
        {"picture", folder + "pairs1_image1.png", 0,
         [&] {
             Picture picture;
             picture.width = picture.height = 64;
             picture.rgba.assign(size_t{4} * 64 * 64, static_cast<std::uint8_t>(++version));
             EncodePicture(picture, folder + "pairs1_image1.png");
         }},
        {"template copy with classes.dex", folder + "classes.dex", 0,
         [&] {
             ++version;
             TReraZerorazodoDuRazResource().CopyResources(folder, 1);
         }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.what);
        writer.write();
        const QByteArray old = readFile(writer.file);
        ASSERT_GT(old.size(), writer.room);
        disk().fill(writer.room);
        // The folder rather than the file is passed as the name to look for. Every message about
        // any file in it then matches, including the template copy, which writes several files.
        expectNoSpaceError(writer.write, folder);
        EXPECT_EQ(readFile(writer.file), old);
        disk().empty();
    }
}
