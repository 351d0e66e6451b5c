#include "TestEnvironment.h"
#include "ToolTestSupport.h"
#include "tools/JavaRuntime.h"

#include <QCoreApplication>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Nothing the tests do may reach the real Documents folder: HOME and the XDG folders
    // point into the test's temporary folder before anything asks for them.
    const QByteArray root = quarmel::test::TestRoot().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + ".config");
    qputenv("XDG_DOCUMENTS_DIR", root + "Documents");
    // Java decodes its command-line arguments in the locale's character set, while Qt passes
    // them in UTF-8: without a UTF-8 locale every non-ASCII text would reach the tools mangled.
    const QByteArray locale =
        setlocale(LC_CTYPE, "") ? QByteArray(setlocale(LC_CTYPE, nullptr)) : "";
    if (!locale.toLower().contains("utf-8") && !locale.toLower().contains("utf8")) {
        qputenv("LC_ALL", "C.UTF-8");
    }

    QCoreApplication application(argc, argv);
    quarmel::test::UseBuildProgramFolder();
    quarmel::FindJre();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
