#pragma once

#include "detect/PairCheck.h"
#include "model/ProjectSettings.h"
#include "publish/Publish.h"
#include "settings/GameLook.h"
#include "tools/KeyTool.h"
#include "wizard/WizardRules.h"

#include <QDialog>
#include <QMessageBox>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace quarmel {

class TApplicationPage;
class TKeyPage;
class TKeyStorePage;
class TNewKeyPage;
class TResultPage;

// The publish wizard: settles the key store and key, the application's name, destination,
// package, version and advertising, runs the publisher and shows where the package went.
// It starts from the project's package values and the user's key store, and keeps the choices
// in package() for the project to take.
class TfrmPublish : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPublish(QWidget* parent = nullptr);
    ~TfrmPublish() override;

    // The publisher Next runs on the CreateAndSign page; not owned. Set before showing.
    TPublish* publisher() const { return Fpublisher; }
    void setPublisher(TPublish* value) { Fpublisher = value; }
    // Whether the advertising choices are offered (they are hidden otherwise, and no
    // advertising is embedded). Set before showing.
    bool adAds() const { return FadAds; }
    void setAdAds(bool value) { FadAds = value; }
    // The project published: its package values, which the wizard's choices change, and its
    // look. Set before showing.
    void setProject(const ProjectSettings& package, const GameLook& look);
    const ProjectSettings& package() const { return fPackage; }
    // A progress handler to create the publisher with: the wizard shows each step's line
    // while the package is built.
    TGetStrProc progressHandler();

    TWizardPage page() const;
    // True while a Next step runs; the buttons stay disabled and closing is refused meanwhile,
    // except while the package is built: Cancel, Escape and the close box then stop it.
    bool busy() const { return fBusy; }

    // The kept results of earlier checks of the pairs' marks to check with; not owned. The
    // wizard checks with results of its own when none is set.
    void setPairChecker(PairChecker* value) { fPairChecker = value; }

    // Checks the pairs before any page is shown: an error is shown and closes the wizard, and
    // warnings, and the pairs whose marks leave differences out, are shown with the question
    // whether to publish anyway. Then runs the wizard.
    int exec() override;

    // The first pair whose marks leave differences out (its position among the pairs
    // published) and those places, when the user asked to be shown them rather than publish.
    struct UnmarkedPlaces {
        int row = -1;
        std::vector<Rect> places;
    };
    const std::optional<UnmarkedPlaces>& placesToShow() const { return fPlacesToShow; }

public slots:
    // Cancel and the close box; refused while a step runs, except that they stop a publish.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class TBusyStep;

    QWidget* createTopPanel();
    QWidget* createProgressPanel();
    QWidget* createButtonBar();
    void connectHandlers();

    void loadSettings();
    TWizardFields fields() const;
    void UpdateButtons();
    void UpdateInformation();
    void showPage(TWizardPage page);
    void setBusy(bool busy);
    void ShowProgress(const QString& line);
    void ShowStep(const PublishProgress& progress);
    bool acceptEstimate();
    bool acceptUnmarked();
    bool runPublisher(std::int32_t appType, const QString& publishId);
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons);

    void btnNextClick();
    void btnBackClick();
    void runNextStep();
    void openExistingStore(const QString& location, const QString& password);
    void prepareNewKey();
    void chooseKey(const QString& location, const QString& password);
    void createKeyStore();
    void chooseWebGame();
    void publishApplication();
    void AcceptKey(const QString& store, const QString& storePassword, const QString& alias,
                   const QString& keyPassword);
    void ShowWrongPassword();
    void ShowKeyToolError(const QString& message);
    void clickNextIfEnabled();
    void appNameChanged();

    TKeyTool fKeytool;
    QString fStoreName;
    QString fStorePass;
    QString fKeyName;
    QString fKeyPass;
    TPublish* Fpublisher = nullptr;
    ProjectSettings fPackage;
    GameLook fLook;
    PairChecker* fPairChecker = nullptr;
    std::optional<UnmarkedPlaces> fPlacesToShow;
    bool FadAds = true;
    bool fBusy = false;
    bool fOpened = false;
    bool fCreatedStore = false;
    bool fTyped = false;                 // something was typed or chosen on the page shown
    TCancelFlag* fPublishStop = nullptr; // the running publish's, while there is one

    QStackedWidget* stkBody = nullptr;
    QStackedWidget* pgcWizard = nullptr;
    TKeyStorePage* fKeyStorePage = nullptr;
    TKeyPage* fKeyPage = nullptr;
    TNewKeyPage* fNewKeyPage = nullptr;
    TApplicationPage* fApplicationPage = nullptr;
    TResultPage* fResultPage = nullptr;
    QLabel* imgError = nullptr;
    QLabel* lblInformation = nullptr;
    QPushButton* lblHowToBuild = nullptr;
    QWidget* pnlProgress = nullptr;
    QLabel* lblProgress = nullptr;
    QProgressBar* pbPublish = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnFinish = nullptr;
    QPushButton* btnCancel = nullptr;
};

} // namespace quarmel
