#include "editor/MainWindow.h"
#include "lang/LangStrings.h"
#include "settings/User.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quarmel"));
    quarmel::UserSettings().LoadConfigs();
    quarmel::LoadLanguageStrings(quarmel::LangStrings(), 255,
                                 QStringLiteral("Language/English.lng"), QStringLiteral("Strings"));
    quarmel::TfrmMain window;
    window.show();
    return app.exec();
}
