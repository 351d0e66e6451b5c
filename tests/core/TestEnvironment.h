#pragma once

#include "lang/LangStrings.h"
#include "util/AppUtils.h"

#include <QTemporaryDir>

namespace quarmel::test {

// Gives the test program a home folder of its own for its whole run, so that settings, key
// stores, projects and whatever the tools it starts keep never reach the real user's home. Make it
// before anything asks for a standard folder.
class TestHome {
public:
    TestHome() {
        qputenv("HOME", fHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (fHome.path() + "/.config").toUtf8());
        qputenv("XDG_CACHE_HOME", (fHome.path() + "/.cache").toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
    }

private:
    QTemporaryDir fHome;
};

// Points the program at another program folder while it lives; the one before comes back at its
// end, however the test leaves.
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const QString& folder)
        : fBefore(ProgramFolder()) {
        SetProgramFolder(folder);
    }
    ~ProgramFolderScope() { SetProgramFolder(fBefore); }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

private:
    QString fBefore;
};

// The build's program folder, with its language file loaded as the program loads it.
inline void UseBuildProgramFolder() {
    SetProgramFolder(QStringLiteral(QUARMEL_TEST_PROGRAM_DIR));
    LoadLanguageStrings(LangStrings(), LastLangEntry, QStringLiteral("Language/English.lng"),
                        QStringLiteral("Strings"));
}

} // namespace quarmel::test
