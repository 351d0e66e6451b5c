/*
 * Shows the game's own page in a web view and keeps it in step with the designer's edits without
 * reloading it. showLook builds preview content from the look with every asset setting cleared,
 * registers that content's folders with the engine's scheme under a fresh play number, installs
 * the page scripts and queues load for the next turn of the event loop; load then points the view
 * at the game's index page. Later edits and screen choices go through call, which turns a function
 * name and its arguments into a script. Scripts made before the bridge reports the page ready wait
 * in fWaiting and run in their order once it does. A filter on the stage refits the view to the
 * chosen shape on every resize.
 */
#include "designer/DesignerScreen.h"

#include "dialogs/DialogKit.h"
#include "lang/LangStrings.h"
#include "model/DifferenceInfo.h"
#include "model/ProjectSettings.h"
#include "preview/GameScheme.h"
#include "preview/HostBridge.h"
#include "preview/PageScripts.h"
#include "preview/PreviewContent.h"
#include "preview/PreviewEngine.h"
#include "preview/ScreenShapes.h"
#include "publish/GameAssets.h"
#include "publish/GameTexts.h"
#include "publish/PictureCodec.h"
#include "settings/GameLook.h"
#include "util/Error.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace quarmel {

namespace {

// One chooser entry: the caption shown and the name the page's show function expects.
struct ScreenChoice {
    Text name;
    const char* page; // the page's name of the screen
};

// The combo's index, this table's index and the Screen enum value are the same number, because
// screen() casts the index, so entries must stay in the enum's order from Welcome to Question.
const ScreenChoice Screens[] = {
    {Text::DesignerWelcomeScreen, "welcome"},
    {Text::DesignerGameScreen, "game"},
    {Text::DesignerWonScreen, "won"},
    {Text::DesignerFailedScreen, "failed"},
    {Text::DesignerAllPlayedScreen, "allPlayed"},
    {Text::DesignerQuestionScreen, "question"},
};

// Only the last part of the asset's path, so "a/b/c.png" gives "c.png"; this is what the page's
// setPicture receives.
QString fileNameOf(const GameAsset& asset) {
    return QFileInfo(QLatin1String(asset.path)).fileName();
}

// The look with the template's own pictures and sounds: the user's pictures come one by one
// through setPicture, so that one that does not convert leaves the others shown.
GameLook withTemplateFiles(GameLook look) {
    // Each asset's setting is a pointer to a GameLook member; an empty value stands for the
    // template's own file.
    for (const GameAsset& asset : GameAssets())
        (look.*asset.setting).clear();
    return look;
}

} // namespace

TDesignerScreen::TDesignerScreen(TPreviewEngine* engine, QWidget* parent)
    : QWidget(parent)
    , fEngine(engine) {
    setObjectName(QStringLiteral("pnlScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(createChooser());
    // Stretch 1 gives the stage all spare height, while the chooser keeps its natural height.
    layout->addWidget(createStage(), 1);
}

TDesignerScreen::~TDesignerScreen() {
    // Without an engine nothing was registered; fPlay is still 0 then.
    if (fEngine)
        fEngine->scheme().forget(fPlay);
    // The page goes before the bridge it calls.
    delete fView;
}

QWidget* TDesignerScreen::createChooser() {
    auto* chooser = new QWidget(this);
    cbScreen = Named(new QComboBox, "cbScreen");
    for (const ScreenChoice& choice : Screens)
        cbScreen->addItem(LangText(choice.name));
    // Also fires on setScreen, so choosing a screen from code reaches the page too; before the
    // page is ready the call waits in fWaiting.
    connect(cbScreen, &QComboBox::currentIndexChanged, this, [this](int screen) {
        call(QStringLiteral("show"), {QLatin1String(Screens[screen].page)});
    });
    cbShape = Named(new QComboBox, "cbShape");
    for (const ScreenShape& shape : ScreenShapes())
        cbShape->addItem(LangText(shape.name));
    // fitShape reads the current index itself, so the signal's index is not needed.
    connect(cbShape, &QComboBox::currentIndexChanged, this, &TDesignerScreen::fitShape);
    auto* row = new QHBoxLayout(chooser);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cbScreen, 1);
    row->addWidget(cbShape, 1);
    return chooser;
}

QWidget* TDesignerScreen::createStage() {
    fStage = Named(new QWidget, "pnlStage");
    fStage->setAutoFillBackground(true);
    QPalette dark = fStage->palette();
    dark.setColor(QPalette::Window, QColor(48, 48, 48));
    dark.setColor(QPalette::WindowText, Qt::white);
    fStage->setPalette(dark);
    // Without an engine no bridge or view is made: fView stays null, so call and fitShape do
    // nothing and showLook returns at once.
    if (!fEngine) {
        auto* why =
            NewLabel(nullptr, QStringLiteral("lblNoScreen"), LangText(Text::DesignerAsRoot));
        why->setWordWrap(true);
        why->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(fStage);
        layout->addWidget(why);
        return fStage;
    }
    // The designer plays no sound.
    fBridge = new THostBridge([](const QString&) { return QString(); }, this);
    fBridge->setMuted(true);
    // The bridge's pageReady is what flips fReady and runs the waiting scripts.
    connect(fBridge, &THostBridge::pageReady, this, &TDesignerScreen::pageTookFirstScreen);
    fView = Named(new QWebEngineView(fStage), "webScreen");
    QWebEnginePage* page = fEngine->takePage(fView);
    // The channel is a child of the page, and the page's scripts reach the bridge under the name
    // "host".
    auto* channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("host"), fBridge);
    page->setWebChannel(channel);
    fView->setPage(page);
    fView->setContextMenuPolicy(Qt::NoContextMenu);
    // The screen is looked at, not played.
    fView->setFocusPolicy(Qt::NoFocus);
    // Stage resizes reach eventFilter, which refits the view.
    fStage->installEventFilter(this);
    return fStage;
}

void TDesignerScreen::showLook(const GameLook& look) {
    if (!fEngine)
        return;
    // A new page is coming: scripts meant for the old one are dropped and new calls wait until it
    // is ready.
    fReady = false;
    fWaiting.clear();
    try {
        // Sample content: an empty difference pool and default project settings. If it throws, no
        // content remains, so setPicture returns early, and the error text is shown escaped as the
        // page.
        fContent = std::make_unique<TPreviewContent>(TDifferenceInfoPool(), withTemplateFiles(look),
                                                     ProjectSettings(), fEngine->pictures());
    } catch (const Error& error) {
        fContent.reset();
        fView->setHtml(error.message().toHtmlEscaped());
        return;
    }
    // The old play is forgotten before a new number is taken, so only this screen's latest play
    // stays registered.
    fEngine->scheme().forget(fPlay);
    fPlay = fEngine->nextPlay();
    fBridge->setPlay(fPlay);
    fEngine->scheme().setFolders(fPlay, fContent->folders());
    InstallPageScripts(*fView->page(), {.play = fPlay});
    // Queued so that pages filling after showLook can write their pictures through setPicture
    // before the page reads its files.
    QMetaObject::invokeMethod(this, &TDesignerScreen::load, Qt::QueuedConnection);
}

// What was changed since showLook is in the files the page reads.
void TDesignerScreen::load() {
    // Calls queued since showLook are dropped; the show for the current screen is queued and runs
    // once the new page is ready.
    fWaiting.clear();
    call(QStringLiteral("show"), {QLatin1String(Screens[cbScreen->currentIndex()].page)});
    fView->setUrl(GameUrl(QStringLiteral("assets/index.html"), fPlay));
}

QString TDesignerScreen::setPicture(const GameAsset& asset, const QString& file) {
    if (!fContent)
        return {};
    // The picture lives in the content's folder at the asset's own relative path.
    const QString dest = fContent->folder() + QLatin1String(asset.path);
    if (file.isEmpty()) {
        QFile::remove(dest);
    } else {
        try {
            // The asset's subfolder may not exist yet. If conversion throws, the page is not told,
            // so it keeps the picture it shows.
            QDir().mkpath(QFileInfo(dest).absolutePath());
            ConvertPicture(file, dest);
        } catch (const Error& error) {
            return error.message();
        }
    }
    // Tells the page the changed file's name so it can show that picture again.
    call(QStringLiteral("setPicture"), {fileNameOf(asset)});
    return {};
}

void TDesignerScreen::setText(const GameText& text, const QString& value) {
    call(QStringLiteral("setText"), {QLatin1String(text.key), value});
}

void TDesignerScreen::setRoundTime(int seconds) {
    call(QStringLiteral("setRoundTime"), {seconds});
}

void TDesignerScreen::setAdBar(bool shown) {
    call(QStringLiteral("setAdBar"), {shown});
}

void TDesignerScreen::setScreen(Screen screen) {
    cbScreen->setCurrentIndex(screen);
}

TDesignerScreen::Screen TDesignerScreen::screen() const {
    return static_cast<Screen>(cbScreen->currentIndex());
}

void TDesignerScreen::setShape(int shape) {
    cbShape->setCurrentIndex(shape);
}

// Without a view, calls are dropped.
void TDesignerScreen::call(const QString& function, const QVariantList& arguments) {
    if (!fView)
        return;
    // Example: call("setRoundTime", {60}) builds "quarmelDesigner.setRoundTime.apply(null,[60]);",
    // the arguments as one compact JSON array.
    const QString script =
        QStringLiteral("quarmelDesigner.%1.apply(null, %2);")
            .arg(function, QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(arguments))
                                                 .toJson(QJsonDocument::Compact)));
    if (fReady)
        fView->page()->runJavaScript(script);
    else
        fWaiting.append(script);
}

void TDesignerScreen::pageTookFirstScreen() {
    fReady = true;
    // std::exchange leaves fWaiting empty before the scripts run, in the order they were made.
    for (const QString& script : std::exchange(fWaiting, {}))
        fView->page()->runJavaScript(script);
    emit pageReady();
}

void TDesignerScreen::fitShape() {
    if (fView)
        FitShape(*fView, ScreenShapes()[std::max(0, cbShape->currentIndex())].size, fStage->size());
}

bool TDesignerScreen::eventFilter(QObject* watched, QEvent* event) {
    // Only the stage's resizes matter; the event still goes on to the base filter.
    if (watched == fStage && event->type() == QEvent::Resize)
        fitShape();
    return QWidget::eventFilter(watched, event);
}

} // namespace quarmel
