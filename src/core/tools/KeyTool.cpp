/*
 * Builds KeyTool.jar command lines from the key's fields and runs each through RunKeyTool, which
 * passes the passwords on the tool's standard input through ToolSecretInput and judges the run
 * with HasToolFailed. CreateKey sets the alias before it builds its arguments, because
 * CreateKeyArguments reads FKeyName. GetKeyList reads the aliases out of the tool's listing, while
 * the two checks look only at whether a run failed.
 */
#include "tools/KeyTool.h"

#include "settings/ConfigUtil.h"
#include "tools/JavaRuntime.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>

namespace quarmel {

namespace {

// Validity is kept in years, but the tool takes days: 25 years give 9125 days, with leap days not
// counted.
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
    // The six fields form one text, which is quoted below as the single argument of -dname.
    const QString name = QStringLiteral("CN = %1 OU = %2 O = %3 L = %4 ST = %5 C = %6 ")
                             .arg(FCreatorName, FOrganizationalUnit, FOrganizational,
                                  FCityOrLocality, FStateOrProvince, FCountryCode);
    // The value is widened to 64 bits before multiplying, so a validity near the int limit still
    // gives a correct day count instead of overflowing.
    const QString days = QString::number(static_cast<std::int64_t>(FValidity) * kDaysPerYear);
    return QStringLiteral("  -genkey -v -keystore ") + QuoteArgument(FKeyPath) +
           QStringLiteral(" -alias ") + QuoteArgument(FKeyName) +
           QStringLiteral(" -keyalg RSA -keysize 2048 -validity ") + days +
           QStringLiteral(" -dname ") + QuoteArgument(name);
}

QString TKeyTool::ListArguments(const QString& name) {
    return QStringLiteral(" -list -keystore ") + QuoteArgument(name);
}

QString TKeyTool::KeyPasswordArguments(const QString& name, const QString& key) {
    return QStringLiteral(" -keypasswd -alias ") + QuoteArgument(key) +
           QStringLiteral(" -keystore ") + QuoteArgument(name);
}

TKeyTool::Run TKeyTool::RunKeyTool(const QString& arguments, const ToolSecrets& secrets) const {
    Run run;
    run.output = RunCommand(JavaToolCommand(QStringLiteral("KeyTool.jar"), arguments), fToolPath,
                            &run.exitCode, ToolSecretInput(secrets), fWhileWaiting);
    return run;
}

void TKeyTool::CreateKey() {
    // Example: "Keys/My.Key.jks" loses only its last extension and is lowered, giving the alias
    // "my.key".
    FKeyName = KeyNameOf(FKeyPath);
    const Run run =
        RunKeyTool(CreateKeyArguments(), {{QStringLiteral("-keypass"), FKeyPassword},
                                          {QStringLiteral("-storepass"), FKeyPassword}});
    if (run.failed()) {
        throw Error(run.output);
    }
}

void TKeyTool::GetKeyList(const QString& name, const QString& password, QStringList* keys) const {
    if (!keys) {
        return;
    }
    const Run run = RunKeyTool(ListArguments(name), {{QStringLiteral("-storepass"), password}});
    // When the run fails, keys is left as it was.
    if (run.failed()) {
        return;
    }
    QStringList lines;
    SplitString(run.output, QStringLiteral("\n"), &lines);
    for (const QString& line : lines) {
        // A listing line counts as a key entry only when it holds a comma, and the alias is the
        // text before the first one: "mykey, PrivateKeyEntry," gives "mykey".
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            keys->append(line.left(comma));
        }
    }
}

bool TKeyTool::ValidateStorePassword(const QString& name, const QString& password) const {
    // Listing the store succeeds only when password opens it, so the listing's output is not read.
    return !RunKeyTool(ListArguments(name), {{QStringLiteral("-storepass"), password}}).failed();
}

bool TKeyTool::ValidateKeyPassword(const QString& name, const QString& password, const QString& key,
                                   const QString& keypass) const {
    // The answer rests only on HasToolFailed for this run, which needs both the store and the key
    // password.
    return !RunKeyTool(KeyPasswordArguments(name, key), {{QStringLiteral("-storepass"), password},
                                                         {QStringLiteral("-keypass"), keypass}})
                .failed();
}

} // namespace quarmel
