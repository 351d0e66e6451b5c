/*
 * Builds the designer dialog: four tabs of pages beside a TDesignerScreen, under a title band and
 * above the buttons. connectScreen routes the pages' change signals to the screen, and followPage
 * moves the screen to whichever picture tab is shown. On each show from code the form is
 * translated, the tabs go back to the first, and showGame fills the screen first, then the pages,
 * from the project. shownGame starts from the project's look and icon and lets each page write
 * what it edits. accept pushes one ChangeSettingsCommand, only when the result differs from the
 * project.
 */
#include "designer/InterfaceDialog.h"

#include "designer/DesignerIcon.h"
#include "designer/DesignerScreen.h"
#include "dialogs/DialogKit.h"
#include "dialogs/ErrorGuard.h"
#include "document/ChangeSettingsCommand.h"
#include "document/ProjectDocument.h"
#include "lang/FormTranslator.h"
#include "settings/User.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quarmel {

TfrmInterface::TfrmInterface(ProjectDocument& document, TPreviewEngine* engine, QWidget* parent)
    : QDialog(parent)
    , fDocument(document) {
    setObjectName(QStringLiteral("frmInterface"));
    setWindowTitle(QStringLiteral("Game interface"));
    setMinimumSize(1000, 640);
    resize(1100, 720);

    // The pages and pgcBitmaps must exist before connectScreen runs at the end.
    pgcInterface = Named(new QTabWidget, "pgcInterface");
    fBasic = new TBasicPage;
    QWidget* pictures = createInterfacePage();
    fLanguage = new TLanguagePage;
    fMusic = new TMusicPage;
    // Captions are kept as window titles; showEvent copies them into the tab texts again after
    // translation.
    const std::pair<QWidget*, const char*> pages[] = {
        {fBasic, "Basic"},
        {pictures, "Interface"},
        {fLanguage, "Language"},
        {fMusic, "Music"},
    };
    for (const auto& [page, caption] : pages) {
        page->setWindowTitle(QString::fromLatin1(caption));
        pgcInterface->addTab(page, page->windowTitle());
    }

    auto* btnOK = Named(new QPushButton(QStringLiteral("OK")), "btnOK");
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmInterface::accept);
    auto* btnCancel = Named(new QPushButton(QStringLiteral("Cancel")), "btnCancel");
    connect(btnCancel, &QPushButton::clicked, this, &TfrmInterface::reject);
    auto* btnSaveDefault =
        Named(new QPushButton(QStringLiteral("Save as default look")), "btnSaveDefaultLook");
    btnSaveDefault->setToolTip(QStringLiteral("New projects start with the look shown here"));
    connect(btnSaveDefault, &QPushButton::clicked, this,
            Reporting(this, [this] { saveDefaultLook(); }));
    auto* btnUseDefault =
        Named(new QPushButton(QStringLiteral("Use default look")), "btnUseDefaultLook");
    btnUseDefault->setToolTip(QStringLiteral("Show the look new projects start with"));
    connect(btnUseDefault, &QPushButton::clicked, this, &TfrmInterface::useDefaultLook);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSaveDefault);
    buttons->addWidget(btnUseDefault);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    // engine may be null; the screen then shows why it has no page.
    fScreen = new TDesignerScreen(engine);
    fScreen->setMinimumWidth(340);
    auto* panes = new QHBoxLayout;
    // The pages get three parts of the width, the screen two.
    panes->addWidget(pgcInterface, 3);
    panes->addWidget(fScreen, 2);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addLayout(panes, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTitleBand());
    layout->addLayout(body, 1);
    connectScreen();
}

void TfrmInterface::connectScreen() {
    // The reason setPicture returns is not used here.
    const auto picture = [this](const GameAsset& asset, const QString& file) {
        fScreen->setPicture(asset, file);
    };
    connect(fBasic, &TBasicPage::pictureChanged, fScreen, picture);
    for (TPicturePage* page : fPictures)
        connect(page, &TPicturePage::pictureChanged, fScreen, picture);
    connect(fBasic, &TBasicPage::roundTimeChanged, fScreen, &TDesignerScreen::setRoundTime);
    connect(fBasic, &TBasicPage::adBarChanged, fScreen, &TDesignerScreen::setAdBar);
    connect(fLanguage, &TLanguagePage::textChanged, fScreen, &TDesignerScreen::setText);
    // Both tab widgets report here; followPage acts only while the Interface tab is the current
    // one.
    connect(pgcInterface, &QTabWidget::currentChanged, this, &TfrmInterface::followPage);
    connect(pgcBitmaps, &QTabWidget::currentChanged, this, &TfrmInterface::followPage);
}

void TfrmInterface::followPage() {
    // The layout in createInterfacePage makes pgcBitmaps a child of the Interface page, so this
    // tests whether that page is shown.
    if (pgcInterface->currentWidget() != pgcBitmaps->parentWidget())
        return;
    // Picture tab i shows screen i: the result tab, index 2, shows Won.
    const TDesignerScreen::Screen screens[TPicturePage::Count] = {
        TDesignerScreen::Welcome, TDesignerScreen::Game, TDesignerScreen::Won};
    fScreen->setScreen(screens[pgcBitmaps->currentIndex()]);
}

QWidget* TfrmInterface::createTitleBand() {
    auto* band = Named(new QWidget, "pnlTitle");
    band->setFixedHeight(56);
    MakeWhitePanel(*band);
    auto* imgCaption = Named(new QLabel, "imgCaption");
    imgCaption->setFixedSize(40, 40);
    imgCaption->setPixmap(DesignerIcon({40, 40}));
    auto* lblTitle = NewBoldLabel(nullptr, QStringLiteral("lblTitle"),
                                  QStringLiteral("Set icons, interface, language and music."));
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(imgCaption);
    layout->addWidget(lblTitle, 1);
    return band;
}

// The three game screens' pictures.
QWidget* TfrmInterface::createInterfacePage() {
    auto* page = Named(new QWidget, "tsInterface");
    pgcBitmaps = Named(new QTabWidget, "pgcBitmaps");
    pgcBitmaps->setDocumentMode(true);
    for (int i = 0; i < TPicturePage::Count; ++i) {
        fPictures[i] = new TPicturePage(i);
        pgcBitmaps->addTab(fPictures[i], fPictures[i]->windowTitle());
    }
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pgcBitmaps);
    return page;
}

void TfrmInterface::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window comes back;
    // refilling then would throw away the edits made so far.
    if (event->spontaneous())
        return;
    TranslateForm(*this, QStringLiteral("uFrmInterface"));
    for (QTabWidget* tabs : {pgcInterface, pgcBitmaps}) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, tabs->widget(i)->windowTitle());
    }
    pgcInterface->setCurrentIndex(0);
    pgcBitmaps->setCurrentIndex(0);
    // The project's look and its application icon.
    showGame({fDocument.look(), fDocument.package().applicationIcon});
}

void TfrmInterface::showGame(const DesignedGame& game) {
    // The screen first: the pages tell it their pictures as they fill.
    fScreen->showLook(game.look);
    // Each page's load may emit pictureChanged, which needs the screen already showing this look.
    fBasic->load(game);
    fLanguage->load(game);
    fMusic->load(game);
    for (TPicturePage* page : fPictures)
        page->load(game);
}

DesignedGame TfrmInterface::shownGame() const {
    // Starting from the project keeps its values wherever a page does not write.
    DesignedGame game{fDocument.look(), fDocument.package().applicationIcon};
    fBasic->save(game);
    fLanguage->save(game);
    fMusic->save(game);
    for (const TPicturePage* page : fPictures)
        page->save(game);
    return game;
}

void TfrmInterface::accept() {
    const DesignedGame game = shownGame();
    // A copy of the package where only the application icon changes.
    ProjectSettings package = fDocument.package();
    package.applicationIcon = game.applicationIcon;
    // Equal results push nothing, so the history gets no empty step.
    if (!(game.look == fDocument.look()) || !(package == fDocument.package()))
        fDocument.undoStack().push(
            new ChangeSettingsCommand(fDocument, package, game.look, EditId::ChangeLook));
    QDialog::accept();
}

void TfrmInterface::saveDefaultLook() {
    TUser& user = UserSettings();
    // The edits shown become the default even if the dialog is cancelled; the project itself is
    // not changed.
    user.defaultLook = shownGame().look;
    user.SaveConfigs();
}

void TfrmInterface::useDefaultLook() {
    // Keeps every page's edits shown except the look, which the default replaces before the screen
    // and pages are filled again.
    DesignedGame game = shownGame();
    game.look = UserSettings().defaultLook;
    showGame(game);
}

} // namespace quarmel
