/*
 * Sets up a test home folder, a Qt core application and the build's program folder before running
 * all tests.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    quarmel::test::TestHome home;
    QCoreApplication app(argc, argv);
    quarmel::test::UseBuildProgramFolder();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
