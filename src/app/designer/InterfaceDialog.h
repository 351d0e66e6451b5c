#pragma once

#include "designer/DesignerPages.h"

#include <QDialog>
#include <array>

class QTabWidget;

namespace quarmel {

class ProjectDocument;
class TDesignerScreen;
class TPreviewEngine;

// The game's look, rules, texts and music and the application's icon: the designer edits the
// open project's and changes the project only when the user presses OK, as one step of its
// edit history. Translated from "Language/uFrmInterface.lng" each time it is shown, then
// filled from the project. "Save as default look" makes the look shown the one new projects
// start with; "Use default look" shows that one instead. Beside the pages, the game's screen
// shows the look as edited.
class TfrmInterface : public QDialog {
    Q_OBJECT
public:
    // engine shows the game's screen; null when the web engine cannot start here.
    TfrmInterface(ProjectDocument& document, TPreviewEngine* engine, QWidget* parent = nullptr);

    // Changes the project to what the pages show, if anything differs, then closes.
    void accept() override;
    // What the pages show.
    DesignedGame shownGame() const;
    TDesignerScreen& screen() const { return *fScreen; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* createTitleBand();
    QWidget* createInterfacePage();
    void connectScreen();
    // The screen that shows what the current page changes.
    void followPage();
    void showGame(const DesignedGame& game);
    void saveDefaultLook();
    void useDefaultLook();

    ProjectDocument& fDocument;
    QTabWidget* pgcInterface = nullptr;
    QTabWidget* pgcBitmaps = nullptr;
    TBasicPage* fBasic = nullptr;
    std::array<TPicturePage*, TPicturePage::Count> fPictures{};
    TLanguagePage* fLanguage = nullptr;
    TMusicPage* fMusic = nullptr;
    TDesignerScreen* fScreen = nullptr;
};

} // namespace quarmel
