#include "tools/KeyTool.h"

#include "settings/ConfigUtil.h"
#include "tools/JavaRuntime.h"
#include "tools/ToolOutput.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>

namespace quarmel {

namespace {

constexpr int kDaysPerYear = 365;

} // namespace

QString TKeyTool::KeyNameOf(const QString& keyPath) {
    return LowerAsciiLetters(ExtractFileNameNoExt(keyPath));
}

TKeyTool::TKeyTool()
    : fKeyRootPath(GetUserDataFolder() + QStringLiteral("Keys/"))
    , fToolPath(ToolFolder()) {
    QDir().mkpath(fKeyRootPath);
}

QString TKeyTool::CreateKeyArguments() const {
    const QString name = QStringLiteral("CN = %1 OU = %2 O = %3 L = %4 ST = %5 C = %6 ")
                             .arg(FCreatorName, FOrganizationalUnit, FOrganizational,
                                  FCityOrLocality, FStateOrProvince, FCountryCode);
    const QString days = QString::number(static_cast<std::int64_t>(FValidity) * kDaysPerYear);
    return QStringLiteral("  -genkey -v -keystore ") + QuoteArgument(FKeyPath) +
           QStringLiteral(" -alias ") + QuoteArgument(FKeyName) +
           QStringLiteral(" -keyalg RSA -keysize 2048 -validity ") + days +
           QStringLiteral(" -keypass ") + QuoteArgument(FKeyPassword) +
           QStringLiteral(" -storepass ") + QuoteArgument(FKeyPassword) +
           QStringLiteral(" -dname ") + QuoteArgument(name);
}

QString TKeyTool::ListArguments(const QString& name, const QString& password) {
    return QStringLiteral(" -list -keystore ") + QuoteArgument(name) +
           QStringLiteral(" -storepass ") + QuoteArgument(password);
}

QString TKeyTool::KeyPasswordArguments(const QString& name, const QString& password,
                                       const QString& key, const QString& keypass) {
    return QStringLiteral(" -keypasswd -alias ") + QuoteArgument(key) +
           QStringLiteral(" -keypass ") + QuoteArgument(keypass) + QStringLiteral(" -new ") +
           QuoteArgument(keypass) + QStringLiteral(" -storepass ") + QuoteArgument(password) +
           QStringLiteral(" -keystore ") + QuoteArgument(name);
}

QString TKeyTool::RunKeyTool(const QString& arguments) const {
    return RunCommand(JavaToolCommand(QStringLiteral("KeyTool.jar"), arguments), fToolPath);
}

void TKeyTool::CreateKey() {
    FKeyName = KeyNameOf(FKeyPath);
    const QString output = RunKeyTool(CreateKeyArguments());
    if (HasToolException(output)) {
        throw Error(output);
    }
}

void TKeyTool::GetKeyList(const QString& name, const QString& password, QStringList* keys) const {
    if (!keys) {
        return;
    }
    QStringList lines;
    SplitString(RunKeyTool(ListArguments(name, password)), QStringLiteral("\n"), &lines);
    for (const QString& line : lines) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            keys->append(line.left(comma));
        }
    }
}

bool TKeyTool::ValidateStorePassword(const QString& name, const QString& password) const {
    return !HasToolException(RunKeyTool(ListArguments(name, password)));
}

bool TKeyTool::ValidateKeyPassword(const QString& name, const QString& password, const QString& key,
                                   const QString& keypass) const {
    return !HasToolException(RunKeyTool(KeyPasswordArguments(name, password, key, keypass)));
}

} // namespace quarmel
