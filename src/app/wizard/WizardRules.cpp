/*
 * Decides, for each wizard page, which message the information line shows and which of Back, Next,
 * Finish and Cancel are allowed. Both decisions read only a TWizardFields snapshot, apart from
 * file-system lookups of store locations. WizardInformation and WizardButtons each check the
 * fields with their own conditions, so each must be changed separately when a page's rules change.
 */
#include "wizard/WizardRules.h"

#include "lang/Text.h"
#include "publish/PublishChecks.h"
#include "publish/PublishPlan.h"
#include "util/AppUtils.h"

#include <QFileInfo>
#include <algorithm>

namespace quarmel {

namespace {

// The information line: Set puts its entry in place of an earlier one, Fill only into an
// empty line.
class TInformationLine {
public:
    // set replaces any earlier entry, so the last true condition wins. fill keeps the first entry,
    // so the earliest true condition wins.
    void set(bool condition, Text entry) {
        if (condition)
            fEntry = entry;
    }
    void fill(bool condition, Text entry) {
        if (condition && !fEntry)
            fEntry = entry;
    }
    std::optional<Text> entry() const { return fEntry; }

private:
    std::optional<Text> fEntry;
};

// The validity field read as a whole number of years, 0 when unreadable.
std::int32_t validityYears(const QString& text) {
    // A text that ParseInt32 refuses counts as 0 years, which always falls below the 25-year
    // minimum.
    std::int32_t years = 0;
    return ParseInt32(text, &years) ? years : 0;
}

bool isFile(const QString& path) {
    return QFileInfo(path).isFile();
}

std::optional<Text> packageProblem(const TWizardFields& fields) {
    return PackageNameProblem(fields.packagePrefix, fields.packageName);
}

bool publisherIdMissing(const TWizardFields& fields) {
    return fields.embedAd && fields.admob && fields.admobPublishId.isEmpty();
}

bool publisherIdRefused(const TWizardFields& fields) {
    return fields.embedAd && fields.admob && !IsValidPublisherId(fields.admobPublishId);
}

std::optional<Text> selectKeystoreInformation(const TWizardFields& fields) {
    // A new store is checked on the NewKey page, so this page then has nothing to report.
    if (!fields.useExistingStore)
        return std::nullopt;
    // An empty location stops here, before any file lookup.
    if (fields.location.isEmpty())
        return Text::NoStoreChosen;
    TInformationLine line;
    line.set(!isFile(fields.location), Text::NoStoreThere);
    // Because this is a fill, a missing file is reported ahead of a missing password.
    line.fill(fields.password.isEmpty(), Text::NoStorePassword);
    return line.entry();
}

std::optional<Text> selectKeyInformation(const TWizardFields& fields) {
    TInformationLine line;
    line.set(fields.selectedKey.isEmpty(), Text::NoKeyChosen);
    // Both lines are sets, so with no key and no key password the missing password is what shows.
    line.set(fields.keyPassword.isEmpty(), Text::NoKeyPassword);
    return line.entry();
}

bool allEmpty(const QStringList& texts) {
    return std::all_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); });
}

std::optional<Text> newKeyInformation(const TWizardFields& fields) {
    TInformationLine line;
    line.set(fields.newLocation.isEmpty(), Text::NoStoreChosen);
    // Both checks are sets. An empty location, which the first line reports, would be replaced
    // here only if an empty path counted as existing.
    line.set(QFileInfo::exists(fields.newLocation), Text::NewStoreExists);
    line.fill(fields.newPassword.isEmpty(), Text::NoStorePassword);
    // An empty password also has size 0 below 6, but the earlier fill has already put
    // NoStorePassword in place. A password such as "abc" of length 3 gets ShortPassword.
    line.fill(fields.newPassword.size() < MinPasswordLength, Text::ShortPassword);
    line.fill(fields.newPassword != fields.newConfirm, Text::PasswordsDiffer);
    line.fill(fields.validity.isEmpty(), Text::NoValidity);
    // An empty validity already holds NoValidity. A text such as "ten" parses to 0 and gets
    // ShortValidity.
    line.fill(validityYears(fields.validity) < MinValidityYears, Text::ShortValidity);
    line.fill(allEmpty(fields.ownerNames), Text::NoOwnerName);
    return line.entry();
}

std::optional<Text> createAndSignInformation(const TWizardFields& fields) {
    TInformationLine line;
    line.set(fields.destPath.isEmpty(), Text::NoDestination);
    // A path is only judged for plainness once it is non-empty, so an empty one shows
    // NoDestination alone.
    line.fill(!fields.destPath.isEmpty() && !IsValidPathText(fields.destPath),
              Text::DestinationNotPlain);
    line.fill(fields.appName.isEmpty(), Text::NoAppName);
    // The text comes from PackageNameProblem. It shows only when no destination or
    // application-name problem came first.
    if (const std::optional<Text> problem = packageProblem(fields))
        line.fill(true, *problem);
    line.fill(fields.versionName.isEmpty(), Text::NoVersionName);
    line.fill(publisherIdMissing(fields), Text::NoPublisherId);
    // An empty ID gets NoPublisherId through the earlier fill, whatever IsValidPublisherId says of
    // an empty text.
    line.fill(publisherIdRefused(fields), Text::BadPublisherId);
    return line.entry();
}

// Making a new store always allows Next. An existing store needs a file at location and a password
// of at least 6 characters.
bool selectKeystoreNext(const TWizardFields& fields) {
    return !fields.useExistingStore ||
           (isFile(fields.location) && fields.password.size() >= MinPasswordLength);
}

bool newKeyNext(const TWizardFields& fields) {
    return !fields.newLocation.isEmpty() && !QFileInfo::exists(fields.newLocation) &&
           fields.newPassword.size() >= MinPasswordLength &&
           fields.newConfirm.size() >= MinPasswordLength &&
           fields.newPassword == fields.newConfirm &&
           validityYears(fields.validity) >= MinValidityYears && !allEmpty(fields.ownerNames);
}

bool createAndSignNext(const TWizardFields& fields) {
    return !fields.destPath.isEmpty() && IsValidPathText(fields.destPath) &&
           !packageProblem(fields) && !fields.appName.isEmpty() && !fields.versionName.isEmpty() &&
           !publisherIdMissing(fields) && !publisherIdRefused(fields);
}

} // namespace

std::optional<Text> WizardInformation(TWizardPage page, const TWizardFields& fields) {
    switch (page) {
    case TWizardPage::SelectKeystore:
        return selectKeystoreInformation(fields);
    case TWizardPage::SelectKey:
        return selectKeyInformation(fields);
    case TWizardPage::NewKey:
        return newKeyInformation(fields);
    case TWizardPage::CreateAndSign:
        return createAndSignInformation(fields);
    case TWizardPage::SignResult:
        break;
    }
    return std::nullopt;
}

TWizardButtons WizardButtons(TWizardPage page, const TWizardFields& fields) {
    TWizardButtons buttons;
    // Back is offered on the three middle pages. Cancel is offered everywhere except the result
    // page, which alone offers Finish.
    buttons.back = page != TWizardPage::SelectKeystore && page != TWizardPage::SignResult;
    buttons.cancel = page != TWizardPage::SignResult;
    switch (page) {
    case TWizardPage::SelectKeystore:
        buttons.next = selectKeystoreNext(fields);
        break;
    case TWizardPage::SelectKey:
        // On this page Next depends only on a typed key password.
        buttons.next = !fields.keyPassword.isEmpty();
        break;
    case TWizardPage::NewKey:
        buttons.next = newKeyNext(fields);
        break;
    case TWizardPage::CreateAndSign:
        buttons.next = createAndSignNext(fields);
        break;
    case TWizardPage::SignResult:
        buttons.finish = true;
        break;
    }
    return buttons;
}

} // namespace quarmel
