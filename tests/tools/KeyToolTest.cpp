/*
 * Tests TKeyTool at two levels: the command lines it builds for the Java key tool, compared as
 * exact text or split back into arguments, and real key stores it creates and queries.
 * KeyStoreTest builds one store with an awkward password and special characters in its owner
 * fields. It checks the certificate with the system keytool and judges store passwords, key
 * passwords and alias lists against that store. Further tests cover locales, exit statuses,
 * keeping passwords off command lines and refusals that must leave no file.
 */
#include "tools/KeyTool.h"

#include "ToolTestSupport.h"
#include "settings/ConfigUtil.h"
#include "tools/JavaRuntime.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace quarmel {
namespace {

using test::NewTestFolder;
using test::ReadBytes;
using test::RunProgram;

// A password that breaks naive quoting: a quote, a blank and a backslash before a quote.
const QString kAwkwardPassword = QStringLiteral("pa\"ss word\\\"x");

TEST(KeyToolCommandLine, CreationLineHasTheKeyToolsFixedForm) {
    TKeyTool tool;
    tool.SetKeyPath(QStringLiteral("/keys/My Game.KEY"));
    tool.SetKeyName(QStringLiteral("my game"));
    tool.SetKeyPassword(QStringLiteral("secret1"));
    tool.SetCreatorName(QStringLiteral("Jo"));
    // Argument strings start with a space, hence the double space after the jar name. The line
    // holds no password, and empty owner fields still appear as "OU = " and so on.
    EXPECT_EQ(JavaToolCommand(QStringLiteral("KeyTool.jar"), tool.CreateKeyArguments()),
              JavaCommandPrefix() +
                  QStringLiteral("KeyTool.jar  -genkey -v -keystore \"/keys/My Game.KEY\" -alias "
                                 "\"my game\" -keyalg RSA -keysize 2048 -validity 9125 -dname "
                                 "\"CN = Jo OU =  O =  L =  ST =  C =  \""));
}

// Days are years × 365 with no leap days: 25 → 9125, 30 → 10950, 1 → 365.
TEST(KeyToolCommandLine, ValidityIsGivenInDays) {
    const struct {
        std::int32_t years;
        const char* days;
    } cases[] = {{25, "9125"}, {30, "10950"}, {1, "365"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.years);
        TKeyTool tool;
        tool.SetValidity(c.years);
        // Spaces on both sides keep e.g. "365" from matching inside a longer number.
        EXPECT_TRUE(tool.CreateKeyArguments().contains(
            QStringLiteral(" -validity %1 ").arg(QLatin1String(c.days))));
    }
}

TEST(KeyToolCommandLine, ListAndKeyPasswordLines) {
    EXPECT_EQ(TKeyTool::ListArguments(QStringLiteral("/k/a.key")),
              QStringLiteral(" -list -keystore \"/k/a.key\""));
    // The dashed alias is quoted like any other value, and neither line carries a password.
    EXPECT_EQ(TKeyTool::KeyPasswordArguments(QStringLiteral("/k/a.key"), QStringLiteral("-a")),
              QStringLiteral(" -keypasswd -alias \"-a\" -keystore \"/k/a.key\""));
}

TEST(KeyToolCommandLine, ValuesWithQuotesComeBackWhole) {
    TKeyTool tool;
    tool.SetKeyPath(QStringLiteral("/keys/a \"b\\\".key"));
    tool.SetKeyName(QStringLiteral("a \"b\\\""));
    tool.SetKeyPassword(kAwkwardPassword);
    tool.SetCreatorName(QStringLiteral("-list \"x\" -storepass"));
    // Expects -genkey and -v followed by six option/value pairs, 14 arguments in all, which puts
    // the path at 3, the alias at 5 and the owner name at 13.
    const QStringList arguments = SplitCommandLine(tool.CreateKeyArguments());
    ASSERT_EQ(arguments.size(), 14) << arguments.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(arguments.at(3), tool.KeyPath());
    EXPECT_EQ(arguments.at(5), tool.KeyName());
    // A creator name that looks like options stays inside the single -dname value.
    EXPECT_EQ(arguments.at(13),
              QStringLiteral("CN = -list \"x\" -storepass OU =  O =  L =  ST =  C =  "));
}

TEST(KeyToolFolders, KeyFolderIsMadeInTheTestsDocumentsFolder) {
    TKeyTool tool;
    // The key folder is Keys/ under the user data folder, lies under the test root, and exists
    // after these calls.
    EXPECT_TRUE(tool.KeyRootPath().startsWith(test::TestRoot()));
    EXPECT_EQ(tool.KeyRootPath(), GetUserDataFolder() + QStringLiteral("Keys/"));
    EXPECT_TRUE(QDir(tool.KeyRootPath()).exists());
}

// One key store made through the real key tool, shared by the tests below.
class KeyStoreTest : public ::testing::Test {
protected:
    // OU and O hold characters that are special in X.500 names, and ST is empty, so the owner-name
    // quoting can be checked.
    static void SetUpTestSuite() {
        folder = new QString(NewTestFolder(QStringLiteral("keystore")));
        TKeyTool tool;
        tool.SetKeyPath(*folder + QStringLiteral("My Game.KEY"));
        tool.SetKeyPassword(kAwkwardPassword);
        tool.SetCreatorName(QStringLiteral("John Smith"));
        tool.SetOrganizationalUnit(QStringLiteral("<Games>; a+b"));
        tool.SetOrganizational(QStringLiteral("Acme, Inc."));
        tool.SetCityOrLocality(QStringLiteral("Berlin"));
        tool.SetStateOrProvince(QString());
        tool.SetCountryCode(QStringLiteral("DE"));
        tool.CreateKey();
        // Read after CreateKey; the alias test expects the file name, lowered and without its
        // extension.
        alias = new QString(tool.KeyName());
    }
    static void TearDownTestSuite() {
        delete folder;
        delete alias;
    }
    // Path of the shared store; folder ends with a separator.
    static QString Store() { return *folder + QStringLiteral("My Game.KEY"); }

    static inline QString* folder = nullptr;
    static inline QString* alias = nullptr;
    // Fresh for each test; used only for validation and listing calls.
    TKeyTool tool;
};

TEST_F(KeyStoreTest, AliasIsTheLoweredFileName) {
    // "My Game.KEY" gives "my game": the extension is dropped and the letters lowered.
    EXPECT_EQ(*alias, QStringLiteral("my game"));
}

TEST_F(KeyStoreTest, CertificateNamesTheOwnerAsAProperX500Name) {
    const test::ProgramRun list =
        RunProgram(QStringLiteral("keytool"),
                   {QStringLiteral("-list"), QStringLiteral("-v"), QStringLiteral("-keystore"),
                    Store(), QStringLiteral("-storepass"), kAwkwardPassword});
    ASSERT_EQ(list.exitCode, 0) << list.output.toStdString();
    // Values containing a comma, semicolon, plus or angle brackets are quoted, and the empty ST
    // field is left out.
    EXPECT_TRUE(list.output.contains(QStringLiteral(
        "Owner: CN=John Smith, OU=\"<Games>; a+b\", O=\"Acme, Inc.\", L=Berlin, C=DE\n")))
        << list.output.toStdString();
    EXPECT_TRUE(list.output.contains(QStringLiteral("Alias name: my game")));
    EXPECT_TRUE(list.output.contains(QStringLiteral("2048-bit RSA key")));
    EXPECT_TRUE(list.output.contains(QStringLiteral("Signature algorithm name: SHA256withRSA")));

    const QRegularExpressionMatch until =
        QRegularExpression(QStringLiteral("until: .* (\\d{4})\\n")).match(list.output);
    ASSERT_TRUE(until.hasMatch());
    // The expected year is today plus the default 9125 days.
    EXPECT_EQ(until.captured(1).toInt(),
              QDateTime::currentDateTimeUtc().addDays(9125).date().year());
}

TEST_F(KeyStoreTest, StorePasswordIsJudged) {
    EXPECT_TRUE(tool.ValidateStorePassword(Store(), kAwkwardPassword));
    EXPECT_FALSE(tool.ValidateStorePassword(Store(), QStringLiteral("wrong password")));
    // A missing file and a store cut to half its bytes both give false rather than an exception.
    EXPECT_FALSE(
        tool.ValidateStorePassword(Store() + QStringLiteral(".missing"), kAwkwardPassword));

    const QString damaged = *folder + QStringLiteral("damaged.key");
    QByteArray bytes = ReadBytes(Store());
    bytes.truncate(bytes.size() / 2);
    test::WriteBytes(damaged, bytes);
    EXPECT_FALSE(tool.ValidateStorePassword(damaged, kAwkwardPassword));
}

// Every user of the machine can read a running program's arguments: the passwords go to the
// tool on its standard input, and a store or alias starting with '-' is still a value.
TEST_F(KeyStoreTest, PasswordsNeverReachTheCommandLine) {
    // The dashed store path must appear among the recorded arguments, and the passwords must not.
    const test::TArgumentSpy spy(*folder);
    TKeyTool made;
    // A file name starting with '-' gives the alias "-dash", which every call below must treat as
    // a value.
    made.SetKeyPath(*folder + QStringLiteral("-dash.key"));
    made.SetKeyPassword(QStringLiteral("spied upon 1"));
    made.SetCreatorName(QStringLiteral("Spy"));
    made.CreateKey();
    EXPECT_TRUE(tool.ValidateStorePassword(made.KeyPath(), made.KeyPassword()));
    EXPECT_FALSE(tool.ValidateStorePassword(made.KeyPath(), kAwkwardPassword));
    EXPECT_TRUE(tool.ValidateKeyPassword(Store(), kAwkwardPassword, *alias, kAwkwardPassword));
    QStringList keys;
    tool.GetKeyList(made.KeyPath(), made.KeyPassword(), &keys);
    EXPECT_EQ(keys, QStringList{QStringLiteral("-dash")});
    const QString seen = spy.Arguments();
    EXPECT_TRUE(seen.contains(QStringLiteral("-dash.key"))) << seen.toStdString();
    for (const QString& password : {made.KeyPassword(), kAwkwardPassword})
        EXPECT_FALSE(seen.contains(password)) << seen.toStdString();
}

// From a locale whose character set is not UTF-8 a name outside ASCII still reaches the tool
// intact.
TEST_F(KeyStoreTest, NamesOutsideAsciiSurviveALocaleWithoutUtf8) {
    // "C" has no UTF-8 character set and the other locale is made up; the non-ASCII names must
    // arrive intact under both.
    for (const char* locale : {"C", "xx_XX.UTF-8"}) {
        const QByteArray saved = qgetenv("LC_ALL");
        // Set only around CreateKey and restored right after. EXPECT_NO_THROW catches any throw,
        // so the restore still runs.
        qputenv("LC_ALL", locale);
        TKeyTool made;
        // The locale in the file name keeps the two stores apart.
        made.SetKeyPath(*folder +
                        QString::fromUtf8("Schl\u00fcssel %1 \u00e9\u00e8.key").arg(locale));
        made.SetKeyPassword(QStringLiteral("secret 12"));
        made.SetCreatorName(QString::fromUtf8("J\u00fcrgen"));
        EXPECT_NO_THROW(made.CreateKey()) << locale;
        qputenv("LC_ALL", saved);
        EXPECT_TRUE(QFile::exists(made.KeyPath())) << locale;
        // E.g. "schlüssel c éè" for the C locale: the file name without its extension, lowered.
        EXPECT_EQ(made.KeyName(),
                  QString::fromUtf8("schl\u00fcssel %1 \u00e9\u00e8").arg(locale).toLower());
    }
}

TEST_F(KeyStoreTest, FailuresEndWithAStatusOtherThanZero) {
    // A correct list exits 0; a wrong password, a missing store and an unknown option each exit 1.
    const struct {
        QString arguments;
        QString password;
        int exitCode;
    } cases[] = {
        {TKeyTool::ListArguments(Store()), kAwkwardPassword, 0},
        {TKeyTool::ListArguments(Store()), QStringLiteral("wrong password"), 1},
        {TKeyTool::ListArguments(Store() + QStringLiteral(".missing")), kAwkwardPassword, 1},
        {QStringLiteral(" -bogus"), kAwkwardPassword, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        int exitCode = -1;
        const QString output =
            RunCommand(JavaToolCommand(QStringLiteral("KeyTool.jar"), c.arguments), ToolFolder(),
                       &exitCode, ToolSecretInput({{QStringLiteral("-storepass"), c.password}}));
        EXPECT_EQ(exitCode, c.exitCode) << output.toStdString();
    }
}

TEST_F(KeyStoreTest, KeyListAppendsTheAliases) {
    QStringList keys{QStringLiteral("earlier")};
    tool.GetKeyList(Store(), kAwkwardPassword, &keys);
    // GetKeyList appends to the list's current contents rather than clearing it.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("earlier"), QStringLiteral("my game")}));
    // A null list pointer must be accepted without failing.
    tool.GetKeyList(Store(), kAwkwardPassword, nullptr);
}

TEST_F(KeyStoreTest, KeyPasswordIsJudgedAndStaysAsItWas) {
    const QByteArray before = ReadBytes(Store());
    // A wrong key password, an unknown alias and a wrong store password each give false.
    const struct {
        QString storePassword;
        QString alias;
        QString keyPassword;
        bool valid;
    } cases[] = {
        {kAwkwardPassword, QStringLiteral("my game"), kAwkwardPassword, true},
        {kAwkwardPassword, QStringLiteral("my game"), QStringLiteral("wrong key password"), false},
        {kAwkwardPassword, QStringLiteral("other"), kAwkwardPassword, false},
        {QStringLiteral("wrong store password"), QStringLiteral("my game"), kAwkwardPassword,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias.toStdString() + " / " + c.keyPassword.toStdString());
        EXPECT_EQ(tool.ValidateKeyPassword(Store(), c.storePassword, c.alias, c.keyPassword),
                  c.valid);
    }
    // Judging key passwords must leave the store's bytes unchanged.
    EXPECT_EQ(ReadBytes(Store()), before);
}

TEST_F(KeyStoreTest, CreatingOverAStoreOfAnotherPasswordFails) {
    TKeyTool other;
    other.SetKeyPath(Store());
    other.SetKeyPassword(QStringLiteral("another password"));
    other.SetCreatorName(QStringLiteral("X"));
    const QByteArray before = ReadBytes(Store());
    try {
        // Adding to a store with another password must throw an Error mentioning an exception.
        other.CreateKey();
        FAIL() << "creating a key in a store of another password succeeded";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Exception")));
    }
    // The alias still follows the file name, and the store stays byte-identical.
    EXPECT_EQ(other.KeyName(), QStringLiteral("my game"));
    EXPECT_EQ(ReadBytes(Store()), before);
}

TEST(KeyToolCreation, RefusedKeysLeaveNoFile) {
    const QString folder = NewTestFolder(QStringLiteral("refused"));
    const struct {
        const char* what;
        QString password;
        QString name;
    } cases[] = {
        {"short password", QStringLiteral("12345"), QStringLiteral("Name")},
        {"empty name", QStringLiteral("123456"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TKeyTool tool;
        tool.SetKeyPath(folder + QStringLiteral("refused.key"));
        tool.SetKeyPassword(c.password);
        tool.SetCreatorName(c.name);
        EXPECT_THROW(tool.CreateKey(), Error);
        // Neither refusal may leave a partial store behind.
        EXPECT_FALSE(QFile::exists(tool.KeyPath()));
    }
}

} // namespace
} // namespace quarmel
