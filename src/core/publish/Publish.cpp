/*
 * Runs one publish from checks to finished file. PublishApplication checks the pairs and the
 * destination and lets the subclass set FappResource through InitAppSource. It makes a private
 * work folder and stores the content folder inside it in fWorkFolder, which every later step
 * writes into. It then takes one of two paths. BuildWebGame copies the template's page files, adds
 * the content and zips them. BuildPackage copies the template, patches the manifest's version code
 * and names, adds the content, then packs and signs. Text lines go to FOnPublishMessage and step
 * values to FOnProgress, and each is called only when set.
 */
#include "publish/Publish.h"

#include "lang/LangStrings.h"
#include "publish/PackageArchive.h"
#include "publish/PublishChecks.h"
#include "publish/PublishPlan.h"
#include "publish/WebGame.h"
#include "publish/WorkFolder.h"
#include "tools/JarSigner.h"
#include "tools/JavaRuntime.h"
#include "tools/ToolOutput.h"
#include "util/AppUtils.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace quarmel {

namespace {

const QString ManifestName = QStringLiteral("AndroidManifest.xml");

} // namespace

QString PublishTempFolder() {
    return GetTempFolder();
}

TPublish::TPublish(const TDifferenceInfoPool& userData, TGetStrProc procMessage)
    : FOnPublishMessage(std::move(procMessage))
    , FuserData(userData) {}

TPublish::~TPublish() = default;

// The base leaves FappResource empty, so a subclass must fill it here or PublishApplication stops
// with TemplateDamaged.
void TPublish::InitAppSource(std::int32_t) {}

// The base ignores publishId; appTempPath must end in '/' because "assets/" is appended directly.
void TPublish::copyResources(const QString& appTempPath, const QString&) {
    QDir().mkpath(appTempPath + QStringLiteral("assets/"));
}

QString TPublish::PublishApplication(std::int32_t appType, const QString& publishId) {
    // Both checks come before the work folder is made, so a refused publish leaves nothing behind
    // and never touches the destination.
    RequirePublishablePairs(FuserData);
    RequireWritableDestination(fPublishInfo.destPath);
    InitAppSource(appType);
    if (!FappResource)
        throw Error(LangText(Text::TemplateDamaged));
    TWorkFolder::RemoveStale(PublishTempFolder());
    TWorkFolder work(PublishTempFolder());
    // The trailing '/' matters because later steps append relative paths such as "assets/"
    // directly; e.g. "/tmp/w/" and "app" give "/tmp/w/app/".
    fWorkFolder = work.path() + FappResource->ApplicationFolder() + u'/';
    if (fPublishInfo.keepWorkFolder)
        work.keep();
    // Only Error is caught; any other exception passes through unchanged.
    try {
        if (fPublishInfo.format == TPackageFormat::Web)
            BuildWebGame(work.path(), publishId);
        else
            BuildPackage(work.path(), publishId);
    } catch (const Error& error) {
        // The bare throw rethrows the original Error; only a kept folder changes the message,
        // which then gets the folder's path after a blank line.
        if (!fPublishInfo.keepWorkFolder)
            throw;
        throw Error(error.message() + QStringLiteral("\n\n") +
                    LangText(Text::WorkFolderKept, work.path()));
    }
    return fPublishInfo.destPath;
}

void TPublish::BuildPackage(const QString& privateFolder, const QString& publishId) {
    QDir().mkpath(fWorkFolder);
    if (!FappResource->ValidateClasses(1))
        throw Error(LangText(Text::TemplateDamaged));
    if (!FappResource->CopyResources(fWorkFolder, 1))
        throw Error(LangText(Text::TemplateNotCopied));
    // The manifest step runs after the template copy because the tool writes into fWorkFolder,
    // which must already hold the template.
    UpdateManifest(FappResource->getRootPath(), privateFolder, publishId);
    ReportProgress(LangText(Text::ProgressTemplateReady));
    ReportProgress(LangText(Text::ProgressWritingContent));
    // The subclass's content is written only once the template and manifest are in place, so it
    // can rely on both.
    copyResources(fWorkFolder, publishId);
    ReportProgress(LangText(Text::ProgressContentWritten));
    ReportStep({PublishStep::Packing});
    ReportProgress(LangText(Text::ProgressPacking));
    PackAndSign(privateFolder);
}

// The web game needs neither the package's manifest nor a key: the template's page files
// with the content, packed in the work folder and put in place whole.
void TPublish::BuildWebGame(const QString& privateFolder, const QString& publishId) {
    CopyWebTemplate(FappResource->getRootPath(), fWorkFolder);
    ReportProgress(LangText(Text::ProgressWritingContent));
    copyResources(fWorkFolder, publishId);
    ReportProgress(LangText(Text::ProgressContentWritten));
    ReportStep({PublishStep::Packing});
    ReportProgress(LangText(Text::ProgressPacking));
    const QString archive = privateFolder + QStringLiteral("game.zip");
    PackWebGame(fWorkFolder, archive, fPublishInfo);
    QDir().mkpath(QFileInfo(fPublishInfo.destPath).absolutePath());
    CopyFileSafely(archive, fPublishInfo.destPath);
}

QString TPublish::PrepareManifest(const QString& templateFolder,
                                  const QString& privateFolder) const {
    // Any failure here returns an empty string, which UpdateManifest turns into
    // ManifestNotPrepared.
    QFile source(templateFolder + ManifestName);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray manifest = source.readAll();
    const qsizetype position = FappResource->VersionCodePosition();
    // All four bytes of the code must lie inside the file: with 100 bytes, position 96 passes,
    // while 97 fails because 97 + 4 = 101.
    if (position < 0 || position + 4 > manifest.size())
        return {};
    // The version code is written in place as a 32-bit little-endian integer; the rest of the
    // manifest is kept byte for byte.
    qToLittleEndian<qint32>(fPublishInfo.versionCode, manifest.data() + position);
    // The patched copy goes to the private folder, so the template itself is never changed.
    const QString folder = privateFolder + QStringLiteral("manifest/");
    QDir().mkpath(folder);
    WriteFileSafely(folder + ManifestName, manifest);
    return folder;
}

void TPublish::UpdateManifest(const QString& templateFolder, const QString& privateFolder,
                              const QString& publishId) const {
    const QString manifestFolder = PrepareManifest(templateFolder, privateFolder);
    if (manifestFolder.isEmpty())
        throw Error(LangText(Text::ManifestNotPrepared));
    const QString packageName =
        FullPackageName(fPublishInfo.packagePrefix, fPublishInfo.packageName);
    const TAppResource& resource = *FappResource;
    // The leading empty part makes the joined text start with a blank. Each value is followed by
    // the resource's index for it, and the application name is passed twice, once with AppIndex
    // and once with ShowIndex.
    const QStringList parts = {QString(),
                               QuoteArgument(manifestFolder),
                               QuoteArgument(fWorkFolder),
                               QuoteArgument(packageName),
                               QString::number(resource.PackageIndex()),
                               QuoteArgument(fPublishInfo.appName),
                               QString::number(resource.AppIndex()),
                               QuoteArgument(fPublishInfo.appName),
                               QString::number(resource.ShowIndex()),
                               QuoteArgument(fPublishInfo.versionName),
                               QString::number(resource.VersionNameIndex()),
                               QuoteArgument(publishId),
                               QString::number(resource.ServiceIndex())};
    const QString arguments = parts.join(u' ');
    int exitCode = -1;
    const QString output = RunCommand(JavaToolCommand(QStringLiteral("Manifest.jar"), arguments),
                                      ToolFolder(), &exitCode);
    // The tool's output becomes the error message itself, so the user sees what the tool reported.
    if (HasToolFailed(exitCode, output))
        throw Error(output);
}

// A package is packed, aligned, then signed (the v2 and v3 signatures cover the whole file);
// a bundle is written from the finished package and signed as a JAR.
void TPublish::PackAndSign(const QString& privateFolder) const {
    const TPublishInfo& info = fPublishInfo;
    const TJarSigner signer;
    if (info.format == TPackageFormat::Bundle) {
        // The bundle is made from the already filled work folder; the destination's folder is made
        // because the signer writes the result straight there.
        const QString bundle = WriteAppBundle(fWorkFolder, info.aapt2);
        QDir().mkpath(QFileInfo(info.destPath).absolutePath());
        ReportStep({PublishStep::Signing});
        ReportProgress(LangText(Text::ProgressSigning, info.storeFile));
        signer.signBundleFile(info.storeFile, info.storePassword, info.keyName, info.keyPassword,
                              bundle, info.destPath);
        return;
    }
    // The archive lies beside the content, never in it: no file of the content can stand in
    // its way, whatever the package is called.
    const QString archive = privateFolder + QStringLiteral("package.apk");
    if (!PackFolder(fWorkFolder, archive))
        throw Error(LangText(Text::PackingFailed));
    ReportStep({PublishStep::Signing});
    // The aligning and signing messages are both reported before the single signer call, which
    // writes the signed file to the destination.
    ReportProgress(LangText(Text::ProgressAligning));
    ReportProgress(LangText(Text::ProgressSigning, info.storeFile));
    signer.signApkFile(info.storeFile, info.storePassword, info.keyName, info.keyPassword, archive,
                       info.destPath);
}

// Each callback is optional; the check keeps an unset std::function from being called, which would
// throw.
void TPublish::ReportProgress(const QString& text) const {
    if (FOnPublishMessage)
        FOnPublishMessage(text);
}

void TPublish::ReportStep(const PublishProgress& progress) const {
    if (FOnProgress)
        FOnProgress(progress);
}

} // namespace quarmel
