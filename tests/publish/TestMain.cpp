#include "lang/LangStrings.h"
#include "tools/JavaRuntime.h"
#include "util/AppUtils.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Publishing tests run the program folder's real tools and template, with a home folder of
// their own so that key stores and settings never reach the real user's Documents folder.
int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    QCoreApplication app(argc, argv);
    quarmel::SetProgramFolder(QUARMEL_TEST_PROGRAM_DIR);
    quarmel::LoadLanguageStrings(quarmel::LangStrings(), 255, "Language/English.lng", "Strings");
    quarmel::FindJre();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
