#pragma once

#include "lang/Text.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quarmel {

// The pages of the publish wizard, in the order of its notebook.
enum class TWizardPage { SelectKeystore, SelectKey, NewKey, CreateAndSign, SignResult };

// What the wizard's pages hold, as its rules read them.
struct TWizardFields {
    // SelectKeystore
    bool useExistingStore = true;
    QString location;
    QString password;
    // SelectKey
    QString selectedKey;
    QString keyPassword;
    // NewKey; ownerNames are CN, OU, O, L, ST and C of the certificate
    QString newLocation;
    QString newPassword;
    QString newConfirm;
    QString validity;
    QStringList ownerNames;
    // CreateAndSign
    QString destPath;
    QString appName;
    QString packagePrefix;
    QString packageName;
    QString versionName;
    bool embedAd = true;
    bool admob = true;
    QString admobPublishId;
};

struct TWizardButtons {
    bool back = false;
    bool next = false;
    bool finish = false;
    bool cancel = false;
};

// The shortest password a key store takes, and the fewest years a new key stays valid.
constexpr int MinPasswordLength = 6;
constexpr int MinValidityYears = 25;

// The entry of the string table the information line shows for the page, if any.
std::optional<Text> WizardInformation(TWizardPage page, const TWizardFields& fields);
// Which of Back, Next, Finish and Cancel the page allows.
TWizardButtons WizardButtons(TWizardPage page, const TWizardFields& fields);

} // namespace quarmel
