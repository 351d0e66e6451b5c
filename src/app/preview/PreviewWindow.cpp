#include "preview/PreviewWindow.h"

#include "dialogs/ErrorGuard.h"
#include "lang/LangStrings.h"
#include "preview/GameScheme.h"
#include "preview/HostBridge.h"
#include "preview/PageScripts.h"
#include "preview/PreviewContent.h"
#include "preview/PreviewEngine.h"
#include "preview/ScreenShapes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace quarmel {

namespace {

QString jsBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

TPreviewWindow::TPreviewWindow(std::function<ProjectSnapshot()> project, TPreviewEngine& engine,
                               QWidget* parent)
    : QWidget(parent, Qt::Window)
    , fProject(std::move(project))
    , fEngine(engine)
    , fBridge(new THostBridge(
          [this](const QString& name) {
              return fEngine.scheme().fileFor(QStringLiteral("assets/") + name, fPlay);
          },
          this))
    , fView(new QWebEngineView(this)) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(LangText(Text::PreviewTitle));
    auto* page = fEngine.takePage(fView);
    auto* channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("host"), fBridge);
    page->setWebChannel(channel);
    fView->setPage(page);
    fView->setObjectName(QStringLiteral("webGame"));
    fView->setContextMenuPolicy(Qt::NoContextMenu);

    fStage = new QWidget(this);
    fStage->setObjectName(QStringLiteral("pnlStage"));
    fStage->setAutoFillBackground(true);
    QPalette dark = fStage->palette();
    dark.setColor(QPalette::Window, QColor(48, 48, 48));
    fStage->setPalette(dark);
    // The game sits in the middle of the stage, placed by fitShape: a layout would make the
    // window as large as the game.
    fView->setParent(fStage);
    fStage->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createBar());
    layout->addWidget(fStage, 1);

    connect(&fWriting, &QFutureWatcher<Written>::finished, this, &TPreviewWindow::written);
    connect(fBridge, &THostBridge::pageReady, this, &TPreviewWindow::pageReady);
    connect(fBridge, &THostBridge::shown, this, &TPreviewWindow::showPair);
    // Leaving the game closes it, as on the phone.
    connect(fBridge, &THostBridge::exitRequested, this, &QWidget::close);
    connect(fBridge, &THostBridge::linkRequested, this,
            [](const QUrl& url) { QDesktopServices::openUrl(url); });

    const QSize screen = this->screen()->availableGeometry().size();
    const QSize first = ScreenShapes().front().size;
    resize(std::min(screen.width(), first.width() + 200),
           std::min(screen.height(), first.height() + 80));
    setShape(0);
}

TPreviewWindow::~TPreviewWindow() {
    // The writer uses the engine's pictures, which may go with the window's owner.
    fWriting.waitForFinished();
    // The page goes before the bridge it calls.
    delete fView;
}

QWidget* TPreviewWindow::createBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    cbShape = new QComboBox(bar);
    cbShape->setObjectName(QStringLiteral("cbShape"));
    for (const ScreenShape& shape : ScreenShapes())
        cbShape->addItem(LangText(shape.name));
    connect(cbShape, &QComboBox::currentIndexChanged, this, &TPreviewWindow::setShape);
    btnReload = new QPushButton(LangText(Text::PreviewReload), bar);
    btnReload->setObjectName(QStringLiteral("btnReload"));
    btnReload->setToolTip(QKeySequence(Qt::Key_F5).toString(QKeySequence::NativeText));
    connect(btnReload, &QPushButton::clicked, this, [this] { reload(); });
    auto* reloadKey = new QAction(this);
    reloadKey->setShortcut(Qt::Key_F5);
    connect(reloadKey, &QAction::triggered, btnReload, &QPushButton::click);
    addAction(reloadKey);
    chkOutlines = new QCheckBox(LangText(Text::PreviewOutlines), bar);
    chkOutlines->setObjectName(QStringLiteral("chkOutlines"));
    connect(chkOutlines, &QCheckBox::toggled, this, &TPreviewWindow::setOutlines);
    chkSound = new QCheckBox(LangText(Text::PreviewSound), bar);
    chkSound->setObjectName(QStringLiteral("chkSound"));
    chkSound->setChecked(true);
    connect(chkSound, &QCheckBox::toggled, this, [this](bool on) { fBridge->setMuted(!on); });
    lblPair = new QLabel(bar);
    lblPair->setObjectName(QStringLiteral("lblPair"));
    // A long pair name is cut rather than widening the window.
    lblPair->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(cbShape);
    row->addWidget(btnReload);
    row->addWidget(chkOutlines);
    row->addWidget(chkSound);
    row->addWidget(lblPair, 1);
    return bar;
}

void TPreviewWindow::play(int startRow) {
    ProjectSnapshot project = fProject();
    const int count = static_cast<int>(project.pairs.size());
    Request request{startRow < 0 || count == 0 ? -1 : std::min(startRow, count - 1),
                    {},
                    std::move(project.look),
                    std::move(project.package),
                    {}};
    for (const TDifferenceInfo& pair : project.pairs)
        request.captions.push_back(pair.caption);
    project.pairs.erase(project.pairs.begin(),
                        project.pairs.begin() + std::max(request.startRow, 0));
    request.pairs = std::move(project.pairs);
    if (fWriting.isRunning())
        fNext = std::move(request);
    else
        startWriting(std::move(request));
}

void TPreviewWindow::reload() {
    play(fStartRow);
}

void TPreviewWindow::startWriting(Request request) {
    fWritingStartRow = request.startRow;
    fWritingCaptions = std::move(request.captions);
    const TPictureCache& pictures = fEngine.pictures();
    fWriting.setFuture(
        QtConcurrent::run([&pictures, pairs = std::move(request.pairs),
                           look = std::move(request.look), package = std::move(request.package)] {
            TDifferenceInfoPool played;
            for (const TDifferenceInfo& pair : pairs)
                played.put(&pair);
            Written result;
            try {
                result.content = std::make_shared<TPreviewContent>(played, look, package, pictures);
            } catch (...) {
                result.error = std::current_exception();
            }
            return result;
        }));
}

// The files of a play are written: the page plays them, or the user hears why not.
void TPreviewWindow::written() {
    Written result = fWriting.result();
    if (std::optional<Request> next = std::exchange(fNext, std::nullopt)) {
        // A later play was asked for meanwhile: it is the one the user wants to see.
        startWriting(std::move(*next));
        return;
    }
    if (result.error) {
        RunReporting(this, [&] { std::rethrow_exception(result.error); });
        return;
    }
    // The game's progress starts afresh with every window.
    const bool fresh = !fContent;
    fContent = std::move(result.content);
    fEngine.scheme().forget(fPlay);
    fPlay = fEngine.nextPlay();
    fBridge->setPlay(fPlay);
    fStartRow = fWritingStartRow;
    fCaptions = std::move(fWritingCaptions);
    fEngine.scheme().setFolders(fPlay, fContent->folders());
    showPair(-1, {});
    installScripts(fresh);
    fView->setUrl(GameUrl(QStringLiteral("assets/index.html"), fPlay));
}

void TPreviewWindow::installScripts(bool fresh) {
    InstallPageScripts(*fView->page(), {fPlay, fStartRow >= 0, chkOutlines->isChecked(), fresh});
}

QList<QSize> TPreviewWindow::shapes() {
    QList<QSize> sizes;
    for (const ScreenShape& shape : ScreenShapes())
        sizes.append(shape.size);
    return sizes;
}

void TPreviewWindow::setShape(int shape) {
    if (cbShape->currentIndex() != shape)
        cbShape->setCurrentIndex(shape);
    fitShape();
}

double TPreviewWindow::scale() const {
    return fView->zoomFactor();
}

void TPreviewWindow::fitShape() {
    FitShape(*fView, ScreenShapes()[std::max(0, cbShape->currentIndex())].size, fStage->size());
}

bool TPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fStage && event->type() == QEvent::Resize)
        fitShape();
    return QWidget::eventFilter(watched, event);
}

void TPreviewWindow::showPair(int pair, const QList<QRect>& differences) {
    const int row = pair < 0 ? -1 : std::max(fStartRow, 0) + pair;
    fShownRow = row >= 0 && row < static_cast<int>(fCaptions.size()) ? row : -1;
    lblPair->setText(fShownRow < 0
                         ? QString()
                         : LangText(Text::PreviewPairShown, fShownRow + 1,
                                    static_cast<int>(fCaptions.size()), fCaptions[fShownRow],
                                    static_cast<int>(differences.size())));
    emit pairShown(fShownRow, fShownRow < 0 ? QList<QRect>() : differences);
}

void TPreviewWindow::setOutlines(bool on) {
    installScripts(false);
    fView->page()->runJavaScript(
        QStringLiteral("window.quarmelPreview && quarmelPreview.setOutlines(%1);").arg(jsBool(on)));
}

} // namespace quarmel
