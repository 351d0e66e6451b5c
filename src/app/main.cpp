#include "editor/Application.h"
#include "editor/MainWindow.h"
#include "lang/LangStrings.h"
#include "preview/GameScheme.h"
#include "settings/User.h"

#include <QTimer>

int main(int argc, char* argv[]) {
    quarmel::RegisterGameScheme();
    quarmel::TQuarmelApplication app(argc, argv);
    quarmel::UserSettings().LoadConfigs();
    quarmel::LoadLanguageStrings(quarmel::LangStrings(), quarmel::LastLangEntry,
                                 QStringLiteral("Language/English.lng"), QStringLiteral("Strings"));
    // A second start while the program runs for this user ends at once, silently.
    if (!app.claimSingleInstance())
        return 0;
    quarmel::TfrmMain window;
    window.showMaximized();
    window.offerRecovery();
    QTimer::singleShot(0, &window, &quarmel::TfrmMain::preparePreview);
    return app.exec();
}
