#include "lang/LangStrings.h"
#include "util/AppUtils.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The window tests run on an offscreen screen with a home folder of their own, the build's
// program folder and its language file.
int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quarmel::SetProgramFolder(QUARMEL_TEST_PROGRAM_DIR);
    quarmel::LoadLanguageStrings(quarmel::LangStrings(), 255, "Language/English.lng", "Strings");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
