#include "tools/JavaRuntime.h"

#include "util/AppUtils.h"
#include "util/Error.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quarmel {

namespace {

bool isProgram(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString& JavaCommandPrefix() {
    static QString prefix = QStringLiteral("java -jar ");
    return prefix;
}

QString FindJre() {
    QString java = ProgramFolder() + QStringLiteral("jre/bin/java");
    if (!isProgram(java)) {
        const QString home = qEnvironmentVariable("JAVA_HOME");
        const QString homeJava = IncludePathDelimiter(home) + QStringLiteral("bin/java");
        java = !home.isEmpty() && isProgram(homeJava) ? homeJava : QStringLiteral("java");
    }
    // The tools run for a moment each: the quick first compiler tier starts them sooner. They
    // stream the package, so a bounded heap serves a game of any size, and the runtime does
    // not take a quarter of the machine's memory for a large one.
    JavaCommandPrefix() =
        QuoteArgument(java) + QStringLiteral(" -XX:TieredStopAtLevel=1 -Xmx128m -jar ");
    return java;
}

QString ToolFolder() {
    return ProgramFolder() + QStringLiteral("Tools/");
}

QString JavaToolCommand(const QString& archive, const QString& arguments) {
    return JavaCommandPrefix() + archive + arguments;
}

QByteArray ToolSecretInput(const ToolSecrets& secrets) {
    QByteArray input;
    for (const auto& [option, value] : secrets) {
        if (value.contains(u'\n') || value.contains(u'\r'))
            throw Error(QCoreApplication::translate("ToolSecretInput",
                                                    "A password cannot hold a line break."));
        input += (option + u' ' + value + u'\n').toUtf8();
    }
    return input;
}

} // namespace quarmel
