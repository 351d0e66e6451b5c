#include "tools/JarSigner.h"

#include "lang/LangStrings.h"
#include "tools/JavaRuntime.h"
#include "tools/ToolOutput.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quarmel {

namespace {

void requireFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("File \"%1\" not exists.").arg(path));
}

// A file beside path whose name ends as the signer expects of the package's kind.
QString besideAs(const QString& path, const QString& name) {
    return QFileInfo(path).absolutePath() + u'/' + name;
}

} // namespace

TJarSigner::TJarSigner(std::function<void()> whileWaiting)
    : fToolPath(ToolFolder())
    , fWhileWaiting(std::move(whileWaiting)) {}

void TJarSigner::stopIfAsked() const {
    if (fWhileWaiting)
        fWhileWaiting();
}

// Copies the finished package over dest in one step: dest is either the old file or the
// whole new one. Raises Error (entry 210) when it cannot.
void TJarSigner::deliver(const QString& finished, const QString& dest) const {
    QFile input(finished);
    QSaveFile output(dest);
    bool written = input.open(QIODevice::ReadOnly) && output.open(QIODevice::WriteOnly);
    while (written && !input.atEnd()) {
        stopIfAsked(); // an unfinished copy is discarded with output
        const QByteArray chunk = input.read(1 << 20);
        written = input.error() == QFileDevice::NoError && output.write(chunk) == chunk.size();
    }
    if (!written || !output.commit())
        throw Error(LangText(Text::SignedPackageNotWritten, dest, output.errorString()));
}

QString TJarSigner::SignArguments(const QString& storeFile, const QString& keyName,
                                  const QString& apkFile) {
    // "--" ends the options: a package or alias starting with '-' is never read as one.
    return QStringLiteral(" -verbose -keystore ") + QuoteArgument(storeFile) +
           QStringLiteral(" -- ") + QuoteArgument(apkFile) + QLatin1Char(' ') +
           QuoteArgument(keyName);
}

QString TJarSigner::AlignCommand(const QString& apkFile, const QString& destApk) const {
    return QuoteArgument(fToolPath + QStringLiteral("zipalign")) + QStringLiteral(" -f -v 4 ") +
           QuoteArgument(apkFile) + QLatin1Char(' ') + QuoteArgument(destApk);
}

void TJarSigner::signInPlace(const QString& storeFile, const QString& storePassword,
                             const QString& keyName, const QString& keyPassword,
                             const QString& packageFile) const {
    int signExit = -1;
    const QString signOutput =
        RunCommand(JavaToolCommand(QStringLiteral("JarSigner.jar"),
                                   SignArguments(storeFile, keyName, packageFile)),
                   fToolPath, &signExit,
                   ToolSecretInput({{QStringLiteral("-storepass"), storePassword},
                                    {QStringLiteral("-keypass"), keyPassword}}),
                   fWhileWaiting);
    stopIfAsked(); // a signer ended by the same stop fails for that reason
    if (signExit != 0 || HasSignerFailure(signOutput))
        throw Error(signOutput);
}

void TJarSigner::signApkFile(const QString& storeFile, const QString& storePassword,
                             const QString& keyName, const QString& keyPassword,
                             const QString& apkFile, const QString& destApk) const {
    requireFile(apkFile);
    // The signature covers the whole file, so the package is aligned first.
    const QString aligned = besideAs(apkFile, QStringLiteral("aligned-signed.apk"));
    QString alignOutput;
    try {
        alignOutput =
            RunCommand(AlignCommand(apkFile, aligned), fToolPath, nullptr, {}, fWhileWaiting);
        stopIfAsked();
    } catch (const Error&) {
        QFile::remove(aligned);
        throw;
    }
    if (!HasAlignerSuccess(alignOutput)) {
        QFile::remove(aligned);
        throw Error(LangText(Text::AlignFailed, apkFile, alignOutput));
    }
    try {
        signInPlace(storeFile, storePassword, keyName, keyPassword, aligned);
        deliver(aligned, destApk);
    } catch (const Error&) {
        QFile::remove(aligned);
        throw;
    }
    QFile::remove(aligned);
    QFile::remove(apkFile);
}

void TJarSigner::signBundleFile(const QString& storeFile, const QString& storePassword,
                                const QString& keyName, const QString& keyPassword,
                                const QString& bundleFile, const QString& destBundle) const {
    requireFile(bundleFile);
    signInPlace(storeFile, storePassword, keyName, keyPassword, bundleFile);
    deliver(bundleFile, destBundle);
    QFile::remove(bundleFile);
}

} // namespace quarmel
