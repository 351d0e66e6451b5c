#include "editor/MainWindow.h"

#include <gtest/gtest.h>

TEST(MainWindow, OpensWithTheProgramTitle) {
    quarmel::TfrmMain window;
    window.show();
    EXPECT_TRUE(window.windowTitle().startsWith("Quarmel"));
}
