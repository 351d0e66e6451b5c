#include "lang/LangStrings.h"
#include "util/AppUtils.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test runs with a home folder of its own, so that nothing reaches the real user's
// Documents folder, and with the build's program folder and its language file.
int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    QCoreApplication app(argc, argv);
    quarmel::SetProgramFolder(QUARMEL_TEST_PROGRAM_DIR);
    quarmel::LoadLanguageStrings(quarmel::LangStrings(), 255, "Language/English.lng", "Strings");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
