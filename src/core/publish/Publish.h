#pragma once

#include "model/DifferenceInfo.h"
#include "publish/AppBundle.h"
#include "publish/AppResource.h"
#include "publish/PublishProgress.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quarmel {

// What one publish makes: key store and key, the application's name and package, version,
// destination and format (with the aapt2 a bundle is converted with).
struct TPublishInfo {
    QString storeFile;
    QString storePassword;
    QString keyName;
    QString keyPassword;
    QString appName;
    QString destPath;
    QString packagePrefix;
    QString packageName;
    std::int32_t versionCode = 1;
    QString versionName = QStringLiteral("1.0");
    // Leaves the private work folder behind for inspection, named in a failure's message.
    bool keepWorkFolder = false;
    TPackageFormat format = TPackageFormat::Apk;
    QString aapt2 = {}; // converts the manifest and table of a bundle
    // The pair pictures go in as JPEG (a JPEG source byte for byte) instead of PNG.
    bool compactPictures = false;
};

using TGetStrProc = std::function<void(const QString&)>;

// Turns the template, the pairs and the user's settings into a signed, aligned package: work
// folder, template copy, manifest, the subclass's content, archive, signature, clean-up. The
// web format takes the template's page files and the content into a zip instead, with no key.
class TPublish {
public:
    // userData: the pairs to publish; they must outlive the publisher. procMessage, when set,
    // receives a line for every step.
    explicit TPublish(const TDifferenceInfoPool& userData, TGetStrProc procMessage = {});
    virtual ~TPublish();
    TPublish(const TPublish&) = delete;
    TPublish& operator=(const TPublish&) = delete;

    TPublishInfo& publishInfo() { return fPublishInfo; }
    void setProgressHandler(TProgressProc handler) { FOnProgress = std::move(handler); }
    const TDifferenceInfoPool& userData() const { return FuserData; }

    // Runs the whole publish and returns the package's path. The pairs and the destination
    // are checked before any work; the work is done in a private folder that is removed
    // afterwards (unless publishInfo asks to keep it), after a failure too. Raises Error, with
    // the message the user is shown, at the first step that fails; the destination is then
    // not touched.
    QString PublishApplication(std::int32_t appType, const QString& publishId);

    // The content folder of the last publish, inside its private folder (empty before the
    // first).
    const QString& workFolder() const { return fWorkFolder; }

protected:
    // Makes the template resource set of this publish.
    virtual void InitAppSource(std::int32_t appType);
    // Writes the content into the work folder; the base makes sure "assets/" exists.
    virtual void copyResources(const QString& appTempPath, const QString& publishId);

    // Reports a step of the content to the progress handler.
    void ReportStep(const PublishProgress& progress) const;

    std::unique_ptr<TAppResource> FappResource;

private:
    void BuildPackage(const QString& privateFolder, const QString& publishId);
    void BuildWebGame(const QString& privateFolder, const QString& publishId);
    QString PrepareManifest(const QString& templateFolder, const QString& privateFolder) const;
    void UpdateManifest(const QString& templateFolder, const QString& privateFolder,
                        const QString& publishId) const;
    void PackAndSign(const QString& privateFolder) const;
    void ReportProgress(const QString& text) const;

    TPublishInfo fPublishInfo;
    TGetStrProc FOnPublishMessage;
    TProgressProc FOnProgress;
    TDifferenceInfoPool FuserData;
    QString fWorkFolder;
};

// The folder that holds the private work folders of publishes: the temporary folder.
QString PublishTempFolder();

} // namespace quarmel
