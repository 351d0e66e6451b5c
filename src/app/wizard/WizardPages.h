#pragma once

#include "lang/Text.h"
#include "publish/Publish.h"
#include "wizard/WizardRules.h"

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quarmel {

class TKeyTool;
struct ProjectSettings;

// The pages of the publish wizard. Each builds its own controls and reads them into the
// wizard's fields; changed() asks the wizard to weigh its buttons again, submitted() stands for
// Return in a field that ends the page.

// Makes the link open the guide the string table's entry names.
void OpenGuideOnClick(QPushButton* link, Text entry);

// An existing key store with its password, or a new one.
class TKeyStorePage : public QWidget {
    Q_OBJECT
public:
    explicit TKeyStorePage(const TKeyTool& keytool);

    // Offers the store at location, or a new store when there is none.
    void load(const QString& location, const QString& password);
    // Offers the store just made; its password is typed again.
    void offerStore(const QString& location);
    void readInto(TWizardFields& fields) const;
    bool useExisting() const;
    QString location() const;
    QString password() const;

signals:
    void changed();
    void submitted();
    // The web game, which needs no key, is asked for.
    void webChosen();

private:
    void storeChoiceChanged();
    void browse();

    const TKeyTool& fKeytool;
    QRadioButton* rbUseExistsStore;
    QRadioButton* rbCreateNewStore;
    QLineEdit* edtLocation;
    QLabel* lblSelectKey;
    QPushButton* btnSelLocation;
    QLineEdit* edtPassword;
    QLabel* lblPassword;
};

// A key of the chosen store, with the key's password.
class TKeyPage : public QWidget {
    Q_OBJECT
public:
    TKeyPage();

    void setKeys(const QStringList& aliases);
    void readInto(TWizardFields& fields) const;
    QString alias() const;
    QString keyPassword() const;

signals:
    void changed();
    void submitted();

private:
    QComboBox* cbbSelectKey;
    QLineEdit* edtKeyPassword;
};

// A new key store and its key: where it goes, its password, validity and owner. The fields go
// straight to the key tool as they are typed.
class TNewKeyPage : public QWidget {
    Q_OBJECT
public:
    explicit TNewKeyPage(TKeyTool& keytool);

    // Starts a new store at location, with the password to choose and the default owner.
    void prepare(const QString& location);
    void readInto(TWizardFields& fields) const;
    QString location() const;
    void focusOwnerName();

signals:
    void changed();
    void submitted();

private:
    void browse();

    TKeyTool& fKeytool;
    QLineEdit* edtNewLocation;
    QPushButton* btnSelNewLocation;
    QLineEdit* edtNewPassword;
    QLineEdit* edtNewConfirm;
    QCheckBox* chkShowPswd;
    QLineEdit* edtVaidity;
    QLineEdit* edtCN;
    QLineEdit* edtOU;
    QLineEdit* edtO;
    QLineEdit* edtL;
    QLineEdit* edtST;
    QLineEdit* edtC;
};

// The application: its name, destination, format, package, version and advertising.
class TApplicationPage : public QWidget {
    Q_OBJECT
public:
    TApplicationPage();

    // Fills the page from the project's package values; without ads the advertising choices
    // are hidden and nothing is embedded.
    void load(const ProjectSettings& package, bool ads);
    // Stores the page's choices into the package values.
    void save(ProjectSettings& package) const;
    void readInto(TWizardFields& fields) const;
    // The destination file, its extension that of the chosen format.
    QString destination() const;
    TPackageFormat chosenFormat() const;
    void chooseFormat(TPackageFormat format);
    // 1 with the ad network's publisher ID when ads are embedded, else 0 and empty.
    std::int32_t appType() const;
    QString publishId() const;
    // The destination's file name follows the application's name.
    void followAppName();
    void updateAdControls();

signals:
    void changed();
    void submitted();
    void appNameChanged();

private:
    void formatChanged();
    void browse();

    QLineEdit* edtMagazineName;
    QLineEdit* edtDestPath;
    QPushButton* btnBrowse;
    QLineEdit* edtPackagePrefix;
    QLineEdit* edtPackageName;
    QSpinBox* udVersionCode;
    QLineEdit* edtVersionName;
    QRadioButton* rbFormatBundle;
    QRadioButton* rbFormatApk;
    QRadioButton* rbFormatWeb;
    QLabel* lblFormatHint;
    QCheckBox* chkEmbedAd;
    QLabel* lblAdsHint;
    QGroupBox* grpAdCompany;
    QRadioButton* rbAdmob;
    QLabel* lblAdmobPublish;
    QLineEdit* edtAdmobPublish;
};

// Where the package went, and what to do with it next.
class TResultPage : public QWidget {
    Q_OBJECT
public:
    TResultPage();

    // The package built at dest; a store made by this wizard is to be kept safe.
    void showResult(const QString& dest, const QString& store, bool createdStore);

private:
    QLabel* lblSuccess;
    QLabel* lblKeyStoreNote;
    QPushButton* lblOpenFolder;
    QPushButton* lblOpenMarket;
    QPushButton* lblTestSuggest;
    QString fShownPackage; // the package the page tells of
};

} // namespace quarmel
