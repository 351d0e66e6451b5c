#include "DialogDriver.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "designer/InterfaceDialog.h"
#include "document/ProjectDocument.h"
#include "editor/Application.h"
#include "editor/Autosave.h"
#include "editor/MainWindow.h"
#include "editor/PairEditor.h"
#include "editor/PictureView.h"
#include "editor/ProjectCommands.h"
#include "editor/RecentProjects.h"
#include "model/ProjectFile.h"
#include "settings/User.h"
#include "util/AppUtils.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace quarmel;
using quarmel::test::TPrompterScope;

namespace {

QStringList entries(const QMenu& menu) {
    QStringList texts;
    for (const QAction* entry : menu.actions())
        if (entry->objectName().startsWith("actRecentProject"))
            texts << entry->text() + (entry->isEnabled() ? "" : " (grey)");
    return texts;
}

// A saved project of one pair, "Room", with one difference, and its pictures.
QString writeProject(const QString& folder) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 240));
    image.save(folder + "/left.png");
    image.save(folder + "/right.png");
    TDifferenceInfo pair;
    pair.caption = "Room";
    pair.image1 = folder + "/left.png";
    pair.image2 = folder + "/right.png";
    pair.addDifference({10, 10, 30, 30});
    ProjectSettings settings;
    settings.ApplicationName = "Holiday";
    settings.VersionName = "1.0";
    const QString file = folder + "/holiday.xml";
    WriteProjectFile(file, settings, {&pair});
    return file;
}

std::vector<Rect> savedMarks(const QString& projectFile) {
    return ReadProjectFile(projectFile).pairs.at(0).differences();
}

QStringList recoveryFiles(const QString& folder) {
    return QDir(folder).entryList({"*.xml", "*.json"}, QDir::Files);
}

} // namespace

// The list keeps the last eight, newest first, each once, between runs of the editor.
TEST(RecentProjects, KeepsTheLastEightNewestFirst) {
    QTemporaryDir dir;
    const QString preferences = dir.filePath("Editor.conf");
    const auto file = [&](int n) { return dir.filePath(QString("p%1.xml").arg(n)); };
    {
        TRecentProjects recent(preferences);
        for (int n = 1; n <= 10; ++n)
            recent.add(file(n));
        recent.add(file(5));                       // again: moves to the front
        recent.add(dir.path() + "/sub/../p7.xml"); // the same file, spelt otherwise
        EXPECT_EQ(recent.files(), QStringList({file(7), file(5), file(10), file(9), file(8),
                                               file(6), file(4), file(3)}));
        recent.remove(file(10));
        EXPECT_FALSE(recent.files().contains(file(10)));
    }
    TRecentProjects reread(preferences);
    EXPECT_EQ(reread.files(),
              QStringList({file(7), file(5), file(9), file(8), file(6), file(4), file(3)}));
}

// The File menu's list: missing files greyed out, then removed by "Remove missing projects";
// "Clear the list" empties it; an entry opens its file.
TEST(RecentProjects, TheMenuGreysAndRemovesMissingFiles) {
    QTemporaryDir dir;
    quarmel::test::writeFile(dir.filePath("here.xml"), "x");
    TRecentProjects recent(dir.filePath("Editor.conf"));
    recent.add(dir.filePath("gone.xml"));
    recent.add(dir.filePath("here.xml"));
    QMenu menu;
    QStringList opened;
    recent.attachMenu(menu, [&](const QString& file) { opened << file; });
    const QString folder = dir.path();
    EXPECT_EQ(entries(menu), QStringList({"&1 here.xml  (" + folder + ")",
                                          "&2 gone.xml  (" + folder + ") (grey)"}));
    menu.findChild<QAction*>("actRecentProject1")->trigger();
    EXPECT_EQ(opened, QStringList{dir.filePath("here.xml")});

    recent.findChild<QAction*>("actRemoveMissingProjects")->trigger();
    emit menu.aboutToShow();
    EXPECT_EQ(entries(menu), QStringList({"&1 here.xml  (" + folder + ")"}));
    recent.findChild<QAction*>("actClearRecentProjects")->trigger();
    emit menu.aboutToShow();
    EXPECT_TRUE(entries(menu).isEmpty());
    EXPECT_FALSE(recent.findChild<QAction*>("actClearRecentProjects")->isEnabled());
    EXPECT_TRUE(TRecentProjects(dir.filePath("Editor.conf")).files().isEmpty());
}

// The editor in a data and preferences folder of the test's own, its copies made a second after
// a change.
class Recovery : public quarmel::test::TempFolderTest {
protected:
    Recovery()
        : fData("XDG_DATA_HOME", path("data"))
        , fConfig("XDG_CONFIG_HOME", path("config")) {
        QSettings(EditorPreferencesFile(), QSettings::IniFormat)
            .setValue("Autosave/delaySeconds", 1);
        UserSettings() = TUser(path("UserConfig"));
        fProjectFile = writeProject(folder().chopped(1));
        fWindow = openWindow();
    }
    // Sets an environment variable for the test's lifetime.
    class Variable {
    public:
        Variable(const char* name, const QString& value)
            : fName(name)
            , fWas(qgetenv(name))
            , fWasSet(qEnvironmentVariableIsSet(name)) {
            qputenv(name, value.toUtf8());
        }
        ~Variable() { fWasSet ? qputenv(fName, fWas) : qunsetenv(fName); }

    private:
        const char* fName;
        QByteArray fWas;
        bool fWasSet;
    };

    std::unique_ptr<TfrmMain> openWindow() {
        auto window = std::make_unique<TfrmMain>();
        window->resize(1000, 700);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    // Opens the project through File > Recent projects, as the user does.
    void openProject(TfrmMain& window) {
        if (window.projectCommands().isModified())
            fPrompter->buttons.push_back(QMessageBox::No); // drop the changes still open
        window.recentProjects().add(fProjectFile);
        window.findChild<QMenu*>("mnuRecentProjects")->aboutToShow();
        window.action("actRecentProject1")->trigger();
    }
    // Add difference, then a drag on the left picture.
    void drawBox(TfrmMain& window, QPoint from, QPoint to) {
        TPictureView* view = window.pairEditor().leftView();
        window.pairEditor().addLeftDifferenceButton()->click();
        const auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            const QPointF point = view->viewportTransform().map(QPointF(at));
            QMouseEvent event(type, point, view->viewport()->mapToGlobal(point), Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    TAutosave& autosave() { return fWindow->autosave(); }
    bool hasCopy() { return QFileInfo::exists(autosave().infoFile()); }

    Variable fData;
    Variable fConfig;
    TPrompterScope fPrompter;
    QString fProjectFile;
    std::unique_ptr<TfrmMain> fWindow;
};

// A change is copied within the delay, with the project it belongs to, beside the user's data
// and never over the project file; saving removes the copy.
TEST_F(Recovery, ChangesAreCopiedAndSavingRemovesTheCopy) {
    openProject(*fWindow);
    EXPECT_EQ(fWindow->projectCommands().projectPath(), fProjectFile);
    EXPECT_FALSE(autosave().isPending());
    drawBox(*fWindow, {100, 100}, {150, 140});
    EXPECT_TRUE(autosave().isPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasCopy(); }, 5000));
    EXPECT_TRUE(autosave().copyFile().startsWith(path("data/")));
    EXPECT_EQ(ReadProjectFile(autosave().copyFile()).pairs.at(0).differences(),
              (std::vector<Rect>{{10, 10, 30, 30}, {100, 100, 150, 140}}));
    EXPECT_EQ(savedMarks(fProjectFile), (std::vector<Rect>{{10, 10, 30, 30}}));
    EXPECT_TRUE(quarmel::test::readFile(autosave().infoFile()).contains("holiday.xml"));

    fWindow->action("actSaveProject")->trigger();
    EXPECT_FALSE(hasCopy());
    EXPECT_TRUE(recoveryFiles(TAutosave::DefaultFolder()).isEmpty());
    EXPECT_EQ(savedMarks(fProjectFile).size(), 2u);
    EXPECT_EQ(fWindow->recentProjects().files().first(), fProjectFile);

    // Renaming is a change too.
    fPrompter->names = {"Seaside"};
    fWindow->action("actRenameProject")->trigger();
    EXPECT_TRUE(autosave().isPending());
}

// A clean close removes the copy, whether the changes were saved or given up; a cancelled close
// or a replaced project given up keeps or removes it accordingly.
TEST_F(Recovery, WhatRemovesTheCopy) {
    const struct {
        const char* how;
        QMessageBox::StandardButton answer;
        bool kept;
    } cases[] = {
        {"close", QMessageBox::Cancel, true},      {"close", QMessageBox::No, false},
        {"close", QMessageBox::Yes, false},        {"actNewProject", QMessageBox::Cancel, true},
        {"actNewProject", QMessageBox::No, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.answer));
        fWindow->show();
        openProject(*fWindow);
        drawBox(*fWindow, {100, 100}, {150, 140});
        autosave().writeNow();
        ASSERT_TRUE(hasCopy());
        fPrompter->buttons = {c.answer};
        if (QString(c.how) == "close")
            fWindow->close();
        else
            fWindow->action(c.how)->trigger();
        EXPECT_EQ(hasCopy(), c.kept);
        EXPECT_FALSE(autosave().isPending());
        writeProject(folder().chopped(1)); // the project as it was, for the next round
    }
}

// After an editor ended without closing, the next one offers its copy: Restore opens it as the
// project of its own file with changes to save, its look included, and Save writes that file.
TEST_F(Recovery, TheNextEditorRestoresTheCopy) {
    openProject(*fWindow);
    drawBox(*fWindow, {100, 100}, {150, 140});
    WhenModalShown<TfrmInterface>([](TfrmInterface& designer) {
        designer.findChild<QSpinBox*>("udRoundTime")->setValue(45);
        designer.accept();
    });
    fWindow->action("actInterface")->trigger();
    EXPECT_TRUE(autosave().isPending());
    autosave().writeNow();
    fWindow.reset(); // ends without the close: no question, the copy stays

    fWindow = openWindow();
    fPrompter->buttons = {QMessageBox::Open};
    fWindow->offerRecovery();
    ASSERT_EQ(fPrompter->asked().size(), 1);
    EXPECT_TRUE(fPrompter->asked()[0].contains("Holiday"));
    EXPECT_TRUE(fPrompter->asked()[0].contains(QDir::toNativeSeparators(fProjectFile)));
    EXPECT_EQ(fPrompter->choiceCaptions, QStringList({"Restore", "Discard"}));
    EXPECT_EQ(fWindow->projectCommands().projectPath(), fProjectFile);
    EXPECT_TRUE(fWindow->projectCommands().isModified());
    EXPECT_EQ(fWindow->pairEditor().selectedPair()->differences().size(), 2u);
    EXPECT_EQ(fWindow->document().look().roundSeconds, 45);
    // The restored changes are this editor's copy now, and the old copy is gone.
    EXPECT_EQ(recoveryFiles(TAutosave::DefaultFolder()),
              QStringList({QFileInfo(autosave().infoFile()).fileName(),
                           QFileInfo(autosave().copyFile()).fileName()}));

    fWindow->action("actSaveProject")->trigger();
    EXPECT_EQ(savedMarks(fProjectFile),
              (std::vector<Rect>{{10, 10, 30, 30}, {100, 100, 150, 140}}));
    EXPECT_EQ(ReadProjectFile(fProjectFile).look.value_or(GameLook()).roundSeconds, 45);
    EXPECT_FALSE(hasCopy());
}

// Discard removes the copy; a running editor's copy is never offered to another; a copy that
// cannot be read is reported and kept.
TEST_F(Recovery, DiscardLiveEditorsAndBadCopies) {
    openProject(*fWindow);
    drawBox(*fWindow, {100, 100}, {150, 140});
    autosave().writeNow();
    const auto second = openWindow();
    second->offerRecovery();
    EXPECT_TRUE(fPrompter->asked().isEmpty()) << "a running editor's copy was offered";

    const QString copy = autosave().copyFile();
    fWindow.reset();
    quarmel::test::writeFile(copy, "not a project");
    fPrompter->buttons = {QMessageBox::Open};
    second->offerRecovery();
    ASSERT_EQ(fPrompter->messages.size(), 2u);
    EXPECT_EQ(fPrompter->messages[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_FALSE(second->projectCommands().isModified());

    fPrompter->buttons = {QMessageBox::Discard};
    second->offerRecovery();
    EXPECT_FALSE(QFileInfo::exists(copy));
    fPrompter->messages.clear();
    second->offerRecovery();
    EXPECT_TRUE(fPrompter->asked().isEmpty());
}

// The whole story with the real program: killed while marking, started again, Restore brings
// back the marks made since the last save, and Save writes them to the project file.
TEST(RecoveryScenario, AKilledEditorGivesBackItsMarks) {
    QTemporaryDir home;
    const QString projectFile = writeProject(home.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const std::pair<const char*, QString> variables[] = {
        {"HOME", home.path()},
        {"XDG_CONFIG_HOME", home.filePath("config")},
        {"XDG_DATA_HOME", home.filePath("data")},
        {"XDG_CACHE_HOME", home.filePath("cache")},
        {"XDG_RUNTIME_DIR", home.filePath("runtime")},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"QT_PLUGIN_PATH", QUARMEL_TEST_PLUGIN_DIR},
        {"QT_QPA_GENERIC_PLUGINS", "quarmeldriver"},
    };
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    QDir().mkpath(home.filePath("runtime"));
    QFile::setPermissions(home.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSettings preferences(home.filePath("config/Quarmel/Editor.conf"), QSettings::IniFormat);
    preferences.setValue("RecentProjects/files", QStringList{projectFile});
    preferences.setValue("Autosave/delaySeconds", 1);
    preferences.sync();
    const QDir recovery(home.filePath("data/Quarmel/Recovery"));

    QProcess editor;
    environment.insert("QUARMEL_DRIVER", "mark");
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.start(ProgramFolder() + "quarmel", {});
    ASSERT_TRUE(editor.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recovery.entryList({"*.json"}).isEmpty(); }, 30000))
        << "no recovery copy appeared";
    editor.kill(); // SIGKILL
    editor.waitForFinished();
    EXPECT_EQ(savedMarks(projectFile), (std::vector<Rect>{{10, 10, 30, 30}}));

    environment.insert("QUARMEL_DRIVER", "restore");
    editor.setProcessEnvironment(environment);
    editor.start(ProgramFolder() + "quarmel", {});
    ASSERT_TRUE(editor.waitForFinished(30000)) << "the restarted editor did not finish";
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0);
    EXPECT_EQ(savedMarks(projectFile), (std::vector<Rect>{{10, 10, 30, 30}, {40, 30, 120, 90}}));
    EXPECT_TRUE(recovery.entryList({"*.xml", "*.json", "*.lock"}).isEmpty());
}
