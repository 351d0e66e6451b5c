#include "MemoryKeyring.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

// The window tests run on an offscreen screen.
int main(int argc, char** argv) {
    quarmel::test::TestHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No test reaches the desktop's keyring: by default none answers.
    quarmel::test::TMemoryKeyring keyring(false);
    quarmel::test::UseBuildProgramFolder();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
