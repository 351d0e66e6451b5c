#include "util/AppUtils.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The program runs once per user: a second start ends at once, silently, and leaves the first
// one running.
TEST(SingleInstance, ASecondStartEndsSilently) {
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const QString program = quarmel::ProgramFolder() + "quarmel";

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_FALSE(first.waitForFinished(1500)) << "the first instance ended by itself";

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second instance kept running";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}
