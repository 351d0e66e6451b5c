#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The tests run with a home folder of their own, so the tools they start (the browser, the
// key tool) leave nothing in the real user's home.
int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
