#include "preview/PreviewEngine.h"

#include "preview/GameScheme.h"
#include "preview/PreviewContent.h"
#include "util/AppUtils.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <unistd.h>

namespace quarmel {

TPreviewEngine::TPreviewEngine(QObject* parent)
    : QObject(parent)
    , fScheme(new TGameSchemeHandler(this)) {
    // The preview folders an editor that was killed left.
    TWorkFolder::RemoveStale(GetTempFolder(), PreviewFolderKind);
}

TPreviewEngine::~TPreviewEngine() {
    // The page goes before the profile it uses.
    delete fSpare;
}

void TPreviewEngine::prepare() {
    if (!fProfile) {
        fProfile = new QWebEngineProfile(this);
        fProfile->installUrlSchemeHandler(GameUrl({}, 0).scheme().toLatin1(), fScheme);
    }
    if (fSpare)
        return;
    fSpare = new QWebEnginePage(fProfile, this);
    // The phone's shell lets the page play sounds without a touch first.
    fSpare->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // An empty document of the game's origin starts the process the game's page will use.
    fSpare->setHtml(QString(), GameUrl(QStringLiteral("assets/"), 0));
}

bool TPreviewEngine::canStart() {
    return geteuid() != 0 || !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
               .contains(QLatin1String("--no-sandbox"));
}

QWebEnginePage* TPreviewEngine::takePage(QObject* parent) {
    prepare();
    QWebEnginePage* page = std::exchange(fSpare, nullptr);
    page->setParent(parent);
    QTimer::singleShot(0, this, &TPreviewEngine::prepare);
    return page;
}

} // namespace quarmel
