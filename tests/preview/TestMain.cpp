#include "TestEnvironment.h"
#include "preview/GameScheme.h"

#include <QApplication>
#include <gtest/gtest.h>

// The preview tests play the game page in the web engine on an offscreen screen. Run by hand,
// the program sets what ctest sets for it.
int main(int argc, char** argv) {
    quarmel::test::TestHome home;
    const std::pair<const char*, const char*> environment[] = {
        {"QT_QPA_PLATFORM", "offscreen"},
        {"QTWEBENGINE_DISABLE_SANDBOX", "1"},
        {"QT_QUICK_BACKEND", "software"},
        {"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu"},
    };
    for (const auto& [name, value] : environment) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, value);
    }
    quarmel::RegisterGameScheme();
    QApplication app(argc, argv);
    quarmel::test::UseBuildProgramFolder();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
