#include "model/ProjectFile.h"
#include "util/AppUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace quarmel;

namespace {

constexpr int Patience = 30000;

// The real program started in a home of its own, with its own runtime and temporary folders.
class EditorHome {
public:
    EditorHome() {
        for (const char* folder : {"runtime", "tmp", "projects"})
            QDir(fHome.path()).mkpath(folder);
        QFile::setPermissions(path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        fEnvironment = QProcessEnvironment::systemEnvironment();
        const std::pair<const char*, QString> variables[] = {
            {"HOME", fHome.path()},
            {"XDG_CONFIG_HOME", path("config")},
            {"XDG_DATA_HOME", path("data")},
            {"XDG_CACHE_HOME", path("cache")},
            {"XDG_RUNTIME_DIR", path("runtime")},
            {"TMPDIR", path("tmp")},
            {"QT_QPA_PLATFORM", "offscreen"},
        };
        for (const auto& [name, value] : variables)
            fEnvironment.insert(name, value);
    }

    QString path(const QString& name) const { return fHome.filePath(name); }

    // Starts the program with arguments in the home folder.
    void start(QProcess& editor, const QStringList& arguments = {}) const {
        editor.setProcessEnvironment(fEnvironment);
        editor.setWorkingDirectory(fHome.path());
        editor.setProcessChannelMode(QProcess::ForwardedChannels);
        editor.start(ProgramFolder() + "quarmel", arguments);
        ASSERT_TRUE(editor.waitForStarted());
    }

    // The project the editor opened last, as its list of recent projects tells.
    QString lastOpened() const {
        const QSettings preferences(path("config/Quarmel/Editor.conf"), QSettings::IniFormat);
        return preferences.value("RecentProjects/files").toStringList().value(0);
    }

    // The editor's temporary folders.
    QStringList workFolders() const {
        return QDir(path("tmp")).entryList({"quarmel-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Leaves a preview folder as an editor that was killed leaves it: private, its lock naming
    // a process that is gone. Gives the folder's name.
    QString leaveKilledEditorsFolder() const {
        const QString name = "quarmel-preview-killed";
        QDir(path("tmp")).mkdir(name);
        const QString folder = path("tmp/" + name);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        QProcess gone;
        gone.start("true");
        gone.waitForStarted();
        const QByteArray pid = QByteArray::number(gone.processId());
        gone.waitForFinished();
        // The lock as a running editor writes it, then handed to the process gone.
        const QString lockName = folder + "/in-use.lock";
        QByteArray lock;
        {
            QLockFile held(lockName);
            held.tryLock(0);
            QFile file(lockName);
            file.open(QIODevice::ReadOnly);
            lock = file.readAll();
        }
        lock.replace(0, lock.indexOf('\n'), pid);
        QFile file(lockName);
        file.open(QIODevice::WriteOnly);
        file.write(lock);
        return name;
    }

    QString writeProject(const QString& name) const {
        ProjectSettings settings;
        settings.ApplicationName = name;
        settings.VersionName = "1.0";
        const QString file = path("projects/" + name + ".xml");
        WriteProjectFile(file, settings, {});
        return file;
    }

private:
    QTemporaryDir fHome;
    QProcessEnvironment fEnvironment;
};

} // namespace

// The program runs once per user: a second start without a file ends at once, silently, and
// leaves the first one running.
TEST(SingleInstance, ASecondStartEndsSilently) {
    EditorHome home;
    QProcess first;
    home.start(first);
    ASSERT_FALSE(first.waitForFinished(1500)) << "the first instance ended by itself";

    QProcess second;
    home.start(second);
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second instance kept running";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

// `quarmel GAME.xml` opens the project; a second start with a file hands it to the running
// editor, which opens it. SIGTERM ends the editor as closing does, its folders removed.
TEST(SingleInstance, OpensTheProjectNamedAlsoThroughTheRunningEditor) {
    EditorHome home;
    const QString alpha = home.writeProject("Alpha");
    const QString beta = home.writeProject("Beta");
    QProcess first;
    home.start(first, {alpha});
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.lastOpened() == alpha; }, Patience));

    QProcess second;
    home.start(second, {"projects/Beta.xml"});
    ASSERT_TRUE(second.waitForFinished(Patience)) << "the second start kept running";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.lastOpened() == beta; }, Patience))
        << home.lastOpened().toStdString();

    first.terminate(); // SIGTERM, as at logout
    ASSERT_TRUE(first.waitForFinished(Patience));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(home.workFolders(), QStringList());
}

// Folders a killed editor left are removed when the next one starts.
TEST(SingleInstance, AKilledEditorsFoldersGoAtTheNextStart) {
    EditorHome home;
    const QString left = home.leaveKilledEditorsFolder();
    ASSERT_EQ(home.workFolders(), QStringList{left});

    QProcess next;
    home.start(next);
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.workFolders().isEmpty(); }, Patience))
        << home.workFolders().join(' ').toStdString();
    next.terminate();
    ASSERT_TRUE(next.waitForFinished(Patience));
    EXPECT_EQ(home.workFolders(), QStringList());
}
