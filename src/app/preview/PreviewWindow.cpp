#include "preview/PreviewWindow.h"

#include "dialogs/ErrorGuard.h"
#include "editor/Application.h"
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
#include <QSettings>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace quarmel {

namespace {

// Room left on the screen for the window's frame and title, which are known only once shown.
constexpr int FrameAllowance = 16;
constexpr int TitleAllowance = 48;
// Between the editor's pair list and the preview placed beside it.
constexpr int Gap = 8;

const QString GeometryKey = QStringLiteral("Preview/geometry");
const QString ShapeKey = QStringLiteral("Preview/shape");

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
    // Until the page shows its first screen.
    lblLoading = new QLabel(LangText(Text::PreviewLoading), fStage);
    lblLoading->setObjectName(QStringLiteral("lblLoading"));
    lblLoading->setAlignment(Qt::AlignCenter);
    lblLoading->setStyleSheet(QStringLiteral("color: white; font-size: 16pt;"));
    lblLoading->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createBar());
    layout->addWidget(fStage, 1);

    connect(&fWriting, &QFutureWatcher<Written>::finished, this, &TPreviewWindow::written);
    connect(&fWritingRest, &QFutureWatcher<std::exception_ptr>::finished, this,
            &TPreviewWindow::restWritten);
    connect(fBridge, &THostBridge::pageReady, this, &TPreviewWindow::pageReady);
    connect(fBridge, &THostBridge::pageReady, lblLoading, &QWidget::hide);
    connect(fBridge, &THostBridge::shown, this, &TPreviewWindow::showPair);
    // Leaving the game closes it, as on the phone.
    connect(fBridge, &THostBridge::exitRequested, this, &QWidget::close);
    connect(fBridge, &THostBridge::linkRequested, this,
            [](const QUrl& url) { QDesktopServices::openUrl(url); });

    restoreLook();
}

TPreviewWindow::~TPreviewWindow() {
    saveLook();
    // The writers use the engine's pictures, which may go with the window's owner.
    fWriting.waitForFinished();
    stopWritingRest();
    fEngine.scheme().forget(fPlay);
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
    // A shape the user chooses takes the window to its size, as far as the screen has room.
    connect(cbShape, &QComboBox::activated, this, [this] { fitWindowToShape(); });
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
    // Nothing shows before the page has something to show.
    if (!fContent) {
        lblLoading->show();
        lblLoading->raise();
    }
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
        lblLoading->hide();
        RunReporting(this, [&] { std::rethrow_exception(result.error); });
        return;
    }
    // The game's progress starts afresh with every window.
    const bool fresh = !fContent;
    stopWritingRest();
    fContent = std::move(result.content);
    fEngine.scheme().forget(fPlay);
    fPlay = fEngine.nextPlay();
    fBridge->setPlay(fPlay);
    fStartRow = fWritingStartRow;
    fCaptions = std::move(fWritingCaptions);
    fEngine.scheme().setFolders(fPlay, fContent->folders());
    startWritingRest();
    showPair(-1, {});
    installScripts(fresh);
    fView->setUrl(GameUrl(QStringLiteral("assets/index.html"), fPlay));
}

// The pair pictures past the first pair are written on a worker while the game plays; the game
// waits for each it asks for before it is written.
void TPreviewWindow::startWritingRest() {
    if (!fContent->hasRest())
        return;
    fEngine.scheme().setFilesComing(fPlay, true);
    fWritingRest.setFuture(QtConcurrent::run([content = fContent]() -> std::exception_ptr {
        try {
            content->writeRest();
        } catch (...) {
            return std::current_exception();
        }
        return {};
    }));
}

void TPreviewWindow::stopWritingRest() {
    if (!fWritingRest.isRunning())
        return;
    fContent->stop();
    fWritingRest.waitForFinished();
}

void TPreviewWindow::restWritten() {
    fEngine.scheme().setFilesComing(fPlay, false);
    if (const std::exception_ptr error = fWritingRest.result())
        RunReporting(this, [&] { std::rethrow_exception(error); });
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

// The window's place, size and shape of the last time; the first time, the portrait shape at its
// size beside the editor's pair list, where the screen has room.
void TPreviewWindow::restoreLook() {
    QSettings store(EditorPreferencesFile(), QSettings::IniFormat);
    const int shape = store.value(ShapeKey, 0).toInt();
    setShape(shape >= 0 && shape < cbShape->count() ? shape : 0);
    if (!restoreGeometry(store.value(GeometryKey).toByteArray()))
        placeBesidePairList();
}

void TPreviewWindow::saveLook() const {
    QSettings store(EditorPreferencesFile(), QSettings::IniFormat);
    store.setValue(GeometryKey, saveGeometry());
    store.setValue(ShapeKey, cbShape->currentIndex());
}

// The window's size for the shape, scaled down to leave the window whole on the screen: its
// frame and title included.
QSize TPreviewWindow::sizeForShape() const {
    const QSize shape = ScreenShapes()[std::max(0, cbShape->currentIndex())].size;
    const QRect room = screen()->availableGeometry();
    const QSize bar = cbShape->parentWidget()->sizeHint();
    const double fit =
        std::min({1.0, double(room.width() - FrameAllowance) / shape.width(),
                  double(room.height() - TitleAllowance - bar.height()) / shape.height()});
    return {std::max(bar.width(), static_cast<int>(std::lround(shape.width() * fit))),
            static_cast<int>(std::lround(shape.height() * fit)) + bar.height()};
}

void TPreviewWindow::fitWindowToShape() {
    const QRect room = screen()->availableGeometry();
    resize(sizeForShape());
    // Kept whole on the screen, its title included.
    const QRect frame = frameGeometry();
    move(std::clamp(frame.x(), room.left(), std::max(room.left(), room.right() - frame.width())),
         std::clamp(frame.y(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
}

void TPreviewWindow::placeBesidePairList() {
    resize(sizeForShape());
    const QRect room = screen()->availableGeometry();
    const int frameWidth = width() + FrameAllowance;
    int x = room.right() - frameWidth;
    const QWidget* owner = parentWidget();
    const QWidget* list = owner ? owner->findChild<QWidget*>(QStringLiteral("tvList")) : nullptr;
    if (list && list->isVisible()) {
        const int beside = list->mapToGlobal(QPoint(list->width(), 0)).x() + Gap;
        if (beside + frameWidth <= room.right())
            x = beside;
    }
    move(std::max(room.left(), x), room.top());
}

void TPreviewWindow::fitShape() {
    FitShape(*fView, ScreenShapes()[std::max(0, cbShape->currentIndex())].size, fStage->size());
    lblLoading->setGeometry(fView->geometry());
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
