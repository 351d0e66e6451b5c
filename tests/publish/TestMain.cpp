#include "TestEnvironment.h"
#include "tools/JavaRuntime.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Publishing tests run the program folder's real tools and template.
int main(int argc, char** argv) {
    quarmel::test::TestHome home;
    QCoreApplication app(argc, argv);
    quarmel::test::UseBuildProgramFolder();
    quarmel::FindJre();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
