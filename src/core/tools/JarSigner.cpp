#include "tools/JarSigner.h"

#include "lang/LangStrings.h"
#include "tools/JavaRuntime.h"
#include "tools/ToolOutput.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QFile>
#include <QFileInfo>

namespace quarmel {

TJarSigner::TJarSigner()
    : fToolPath(ToolFolder()) {}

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

void TJarSigner::signApkFile(const QString& storeFile, const QString& storePassword,
                             const QString& keyName, const QString& keyPassword,
                             const QString& apkFile, const QString& destApk) const {
    if (!QFileInfo(apkFile).isFile()) {
        throw Error(QStringLiteral("File \"%1\" not exists.").arg(apkFile));
    }
    int signExit = -1;
    const QString signOutput =
        RunCommand(JavaToolCommand(QStringLiteral("JarSigner.jar"),
                                   SignArguments(storeFile, keyName, apkFile)),
                   fToolPath, &signExit,
                   ToolSecretInput({{QStringLiteral("-storepass"), storePassword},
                                    {QStringLiteral("-keypass"), keyPassword}}));
    if (signExit != 0 || HasSignerFailure(signOutput)) {
        throw Error(signOutput);
    }
    const QString alignOutput = RunCommand(AlignCommand(apkFile, destApk), fToolPath);
    if (!HasAlignerSuccess(alignOutput)) {
        throw Error(LangText(102, apkFile, alignOutput));
    }
    QFile::remove(apkFile);
}

} // namespace quarmel
