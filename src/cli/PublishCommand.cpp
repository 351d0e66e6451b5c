/*
 * Turns the publish command line into a PublishRequest and carries it out. SystemArguments makes
 * text of the raw argument bytes, and ParsePublishRequest checks the options and fills the
 * request, refusing mistakes through UsageError. RunPublishRequest then reads the settings and the
 * project and checks the pairs and their marks. It settles the package path, its format and the
 * signing key, and plans the publish. It makes sure a key store exists, then hands the pool, look
 * and package settings to TFindDifferencePublish, whose returned path is the result. Failures are
 * raised as Error, or as ExitCodeError when --strict refuses.
 */
#include "PublishCommand.h"

#include "CheckReport.h"
#include "CommandLine.h"
#include "lang/LangStrings.h"
#include "model/ProjectFile.h"
#include "model/XmlHelper.h"
#include "publish/FindDifferencePublish.h"
#include "publish/PackageEstimate.h"
#include "publish/PublishChecks.h"
#include "publish/PublishPlan.h"
#include "settings/User.h"
#include "tools/KeyTool.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>

namespace quarmel {

namespace {

// An empty value stays empty, so an option that was not given still means "use the default". A
// relative path is resolved against the current working directory.
QString absolute(const QString& path) {
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

QString readPasswordFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Cannot read the password file %1: %2").arg(path, file.errorString()));
    // Only the first line counts. The line break that readLine keeps, and the carriage return of a
    // CRLF file, are removed. An empty file gives an empty password, which the parser refuses
    // unless the game is for the web.
    return QString::fromUtf8(file.readLine()).remove(u'\n').remove(u'\r');
}

// A settings file named on the command line must be one: a damaged one is no reason to
// publish with the default look.
void requireReadableSettings(const QString& path) {
    try {
        // The helper object is discarded at once. It is built only so that any Error its
        // constructor raises is caught and given the path.
        TXmlHelper(path, TXmlOpenMode::xhm_read_file);
    } catch (const Error& error) {
        throw Error(
            QStringLiteral("The settings file %1 cannot be used: %2").arg(path, error.message()));
    }
}

// The settings file named, or the user's own.
TUser readSettings(const QString& named) {
    // With no settings file named, the user's own settings at UserSettingsPath are loaded.
    if (named.isEmpty()) {
        TUser user(UserSettingsPath());
        user.LoadConfigs();
        return user;
    }
    // A settings file is named by its path without the ".xml" it always ends in.
    const QString xml = QStringLiteral(".xml");
    // For example, "/a/look.xml" is checked and then opened as TUser("/a/look"); "/a/look" with no
    // extension is refused here.
    if (!QFileInfo::exists(named) || !named.endsWith(xml))
        throw Error(QStringLiteral("There is no settings file %1 (a .xml file).").arg(named));
    // The check runs before TUser loads the file, so a damaged named file raises an Error here
    // instead of being loaded.
    requireReadableSettings(named);
    TUser user(named.chopped(xml.size()));
    user.LoadConfigs();
    return user;
}

// The look a run publishes: the default look of a settings file named on the command line,
// else the project's own, else the user's default look.
GameLook GameLookFor(const ProjectData& project, const QString& namedSettings, const TUser& user) {
    // The project's own look wins only when no settings file was named; a named file's default
    // look overrides it even for a project that has one.
    if (namedSettings.isEmpty() && project.look)
        return *project.look;
    return user.defaultLook;
}

void createKeyStore(const PublishRequest& request, const QString& path) {
    TKeyTool tool;
    tool.SetKeyPath(path);
    tool.SetKeyPassword(request.storePassword);
    tool.SetCreatorName(request.owner);
    tool.SetValidity(request.validityYears);
    PrintLine(QStringLiteral("Creating the key store %1...").arg(path));
    // Writes the new store at path, with the store password, the owner as creator and
    // validityYears already checked to be 25 or more.
    tool.CreateKey();
}

void printEstimate(const TDifferenceInfoPool& pool, bool compact) {
    const PackageEstimate estimate = EstimatePackage(pool, compact);
    PrintLine(estimate.summary);
    for (const QString& warning : estimate.warnings)
        PrintLine(QStringLiteral("Warning: ") + warning);
}

// The steps a progress bar would show: every tenth of the pictures, then each later step.
void printProgress(const PublishProgress& progress) {
    if (progress.step != PublishStep::Pictures)
        return; // packing and signing print their own lines
    // Example: with 95 pictures, tenth is 9, so lines print at 9, 18, …, 90 and at 95. With 5
    // pictures, 5 / 10 is 0 and is raised to 1, so every picture prints. The raise also keeps the
    // modulo from dividing by zero.
    const std::size_t tenth = std::max<std::size_t>(progress.total / 10, 1);
    if (progress.done % tenth == 0 || progress.done == progress.total)
        PrintLine(LangText(Text::PicturesWritten, static_cast<int>(progress.done),
                           static_cast<int>(progress.total)));
}

// Warns of each place a pair's marks leave out and of each mark on no difference; when strict,
// a place left out, or a pair that cannot be checked, refuses the publish.
void checkMarks(const std::vector<TDifferenceInfo>& pairs, bool strict) {
    // The outcomes are indexed like pairs, and pairs are named to the user by their 1-based
    // number.
    const std::vector<PairCheckOutcome> outcomes = PairChecker().check(pairs);
    bool refused = false;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        if (!outcomes[i].error.isEmpty())
            PrintLine(QStringLiteral("Warning: %1 cannot be checked: %2")
                          .arg(PairName(number, pairs[i].caption), outcomes[i].error));
        for (const CheckFinding& finding : FindingsOf(pairs[i], number, outcomes[i].check))
            PrintLine(QStringLiteral("Warning: ") + FindingLine(finding));
        // Every pair is reported before anything is refused. Without --strict, refused is gathered
        // but only warned about.
        refused = refused || !outcomes[i].error.isEmpty() || !outcomes[i].check.unmarked.empty();
    }
    if (strict && refused)
        throw ExitCodeError(QStringLiteral("Not published (--strict): mark every difference, or "
                                           "publish without --strict."),
                            UnmarkedDifferenceExit);
}

// A path whose folder's name is no text, as a path through an open handle of that folder;
// the argument as decoded when that cannot be done.
QString pathThroughFolderHandle(const QByteArray& raw) {
    const qsizetype slash = raw.lastIndexOf('/');
    // With max(slash, 1), a file directly in the root keeps "/" as its folder, where left(0) would
    // be empty. With no slash at all, the folder is the current one.
    const QByteArray folder = slash < 0 ? QByteArray(".") : raw.left(std::max<qsizetype>(slash, 1));
    const QByteArray name = raw.mid(slash + 1);
    // Only the folder part can be replaced by a handle. When the file name itself does not survive
    // decoding and re-encoding, the lossy decoded text is returned instead.
    if (QFile::encodeName(QFile::decodeName(name)) != name)
        return QFile::decodeName(raw);
    // Left open for the whole run, and inherited by the tools.
    const int handle = ::open(folder.constData(), O_PATH | O_DIRECTORY);
    if (handle < 0)
        return QFile::decodeName(raw);
    // Example: for a handle of 5 and the name "x.png", the result is "/proc/self/fd/5/x.png".
    return QStringLiteral("/proc/self/fd/%1/").arg(handle) + QFile::decodeName(name);
}

std::optional<TPackageFormat> formatNamed(const QString& name) {
    // The name is matched without regard to case, so "AAB" chooses a bundle. Any other name gives
    // nullopt, which the parser reports.
    const QString value = name.toLower();
    if (value == u"aab")
        return TPackageFormat::Bundle;
    if (value == u"apk")
        return TPackageFormat::Apk;
    if (value == u"web")
        return TPackageFormat::Web;
    return std::nullopt;
}

// The web game needs no key. (The format of the project's own package file is known only when
// the project is read: a key is asked for then.)
bool isWeb(const PublishRequest& request) {
    // With no --format, the extension of --out decides. The result only decides whether a store
    // password must be given.
    return request.format.value_or(FormatOfPath(request.out)) == TPackageFormat::Web;
}

// The key store the publish signs with, made first when asked; nothing for the web game.
TSigningKey signingKey(const PublishRequest& request, const ProjectSettings& package,
                       TPackageFormat format) {
    if (format == TPackageFormat::Web)
        return {};
    // --keystore wins over the store the project names.
    const QString store = request.keyStore.isEmpty() ? package.keyStorePath : request.keyStore;
    if (store.isEmpty())
        throw Error(QStringLiteral("The project names no key store: give one with --keystore."));
    // The key password here has already been made equal to the store password by the parser when
    // --keypass was absent.
    return {store, request.storePassword, request.alias, request.keyPassword};
}

void requireKeyStore(const PublishRequest& request, const TPublishInfo& info) {
    // The store file checked is the one the plan names, not the one on the command line.
    if (info.format == TPackageFormat::Web || QFileInfo::exists(info.storeFile))
        return;
    if (!request.createKeyStore)
        throw Error(QStringLiteral("There is no key store %1 (add --create-keystore to make one).")
                        .arg(info.storeFile));
    // Only --create-keystore allows writing a new store; otherwise a missing store stops the
    // publish.
    createKeyStore(request, info.storeFile);
}

// The project's package file takes the extension of the chosen format; a file named on the
// command line must already fit it (a bundle ends in .aab, a package does not).
QString PackagePathFor(const QString& path, TPackageFormat format, bool named) {
    // Example: --out game.apk with --format aab raises an Error. The project's own path, not named
    // on the command line, is instead given the format's extension by PathWithFormat.
    if (named && FormatOfPath(path) != format)
        throw Error(QStringLiteral("The package file %1 must end in %2 for this format.")
                        .arg(path, FormatExtension(format)));
    return PathWithFormat(path, format);
}

} // namespace

QStringList SystemArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        const QString text = QFile::decodeName(raw);
        // An argument whose bytes survive decoding and re-encoding unchanged is kept as text.
        // Every other argument, argv[0] included, goes through pathThroughFolderHandle.
        arguments << (QFile::encodeName(text) == raw ? text : pathThroughFolderHandle(raw));
    }
    return arguments;
}

std::optional<PublishRequest> ParsePublishRequest(const QStringList& arguments, int* exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Publishes a Quarmel project as a signed Android package (.apk), as an "
                       "App Bundle (.aab) for Google Play, or as a web game (.zip) for any web "
                       "host."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("The project file."));
    const QCommandLineOption out({"o", "out"}, "The package to write (default: the project's).",
                                 "file");
    const QCommandLineOption format(
        "format",
        "aab (App Bundle, for Google Play), apk (to install directly) or web (a .zip for any "
        "web host); default: by the extension of the package file.",
        "format");
    const QCommandLineOption settings(
        "settings",
        "Settings file whose look the game takes for this run, instead of the project's own "
        "look (default: the project's look, or the user's default look for a project "
        "without one).",
        "file");
    const QCommandLineOption keyStore({"k", "keystore"}, "Key store file (default: the project's).",
                                      "file");
    const QCommandLineOption storePass("storepass", "Key store password.", "password");
    const QCommandLineOption storePassFile(
        "storepass-file", "File whose first line is the key store password.", "file");
    const QCommandLineOption alias("alias", "Key alias (default: the key store's name).", "alias");
    const QCommandLineOption keyPass("keypass", "Key password (default: the store password).",
                                     "password");
    const QCommandLineOption create("create-keystore",
                                    "Create the key store first when it does not exist.");
    const QCommandLineOption owner("owner", "Owner named in a new key store's certificate.",
                                   "name");
    const QCommandLineOption validity("validity", "Years a new key stays valid (25 or more).",
                                      "years", "25");
    const QCommandLineOption versionCode("version-code", "Version code (default: the project's).",
                                         "number");
    const QCommandLineOption versionName("version-name", "Version name (default: the project's).",
                                         "text");
    const QCommandLineOption pictures(
        "pictures",
        "Pair pictures as png (lossless) or compact (JPEG) (default: the look's choice).",
        "png|compact");
    const QCommandLineOption keepWork("keep-work",
                                      "Keep the work folder for inspection and name it.");
    const QCommandLineOption strict(
        "strict", "Refuse to publish when a pair's pictures differ where no mark covers it.");
    parser.addOptions({out, format, settings, keyStore, storePass, storePassFile, alias, keyPass,
                       create, owner, validity, versionCode, versionName, pictures, keepWork,
                       strict});
    // UsageError prints the reason and sets *exitCode; the caller then returns that code.
    const auto fail = [&](const QString& why) -> std::optional<PublishRequest> {
        UsageError(why, exitCode);
        return std::nullopt;
    };
    // Stops on what ReadCommandLine rejects or answers itself, such as --help, leaving the exit
    // code it set.
    if (!ReadCommandLine(parser, arguments, QStringLiteral("quarmel-publish"), exitCode))
        return std::nullopt;
    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("Name exactly one project file."));

    PublishRequest request;
    request.project = absolute(parser.positionalArguments().first());
    request.settingsFile = absolute(parser.value(settings));
    request.out = absolute(parser.value(out));
    request.keyStore = absolute(parser.value(keyStore));
    request.alias = parser.value(alias);
    request.createKeyStore = parser.isSet(create);
    request.owner = parser.value(owner);
    request.versionName = parser.value(versionName);
    request.keepWorkFolder = parser.isSet(keepWork);
    request.strict = parser.isSet(strict);
    if (parser.isSet(format)) {
        request.format = formatNamed(parser.value(format));
        if (!request.format)
            return fail(QStringLiteral("The format must be aab, apk or web."));
        // A web format with a non-.zip --out is refused here already. Other mismatches of format
        // and extension are caught later by PackagePathFor.
        if (request.format == TPackageFormat::Web && !request.out.isEmpty() &&
            FormatOfPath(request.out) != TPackageFormat::Web)
            return fail(QStringLiteral("A web game is a .zip file: give an --out ending in .zip."));
    }
    try {
        // When both are given, --storepass-file wins over --storepass.
        request.storePassword = parser.isSet(storePassFile)
                                    ? readPasswordFile(parser.value(storePassFile))
                                    : parser.value(storePass);
    } catch (const Error& error) {
        return fail(error.message());
    }
    // This must come after the store password is read, since it becomes the default key password.
    request.keyPassword = parser.isSet(keyPass) ? parser.value(keyPass) : request.storePassword;
    // isWeb reads the format and out fields, so they must be filled before this check.
    if (request.storePassword.isEmpty() && !isWeb(request))
        return fail(QStringLiteral("Give the key store password with --storepass or "
                                   "--storepass-file."));
    bool ok = false;
    // The option defaults to "25", so leaving it out passes. Values such as "abc" or 24 are
    // refused.
    request.validityYears = parser.value(validity).toInt(&ok);
    if (!ok || request.validityYears < 25)
        return fail(QStringLiteral("The validity must be a number of years, 25 or more."));
    if (parser.isSet(versionCode)) {
        // An invalid value is stored before the check, but the request is then not returned.
        request.versionCode = parser.value(versionCode).toInt(&ok);
        if (!ok || *request.versionCode < 1)
            return fail(QStringLiteral("The version code must be a whole number above 0."));
    }
    if (parser.isSet(pictures)) {
        const QString choice = parser.value(pictures);
        if (choice != u"png" && choice != u"compact")
            return fail(QStringLiteral("The pictures are either png or compact."));
        // Only the exact lower-case words are accepted. Leaving the option out keeps nullopt, so
        // the look decides.
        request.compactPictures = choice == u"compact";
    }
    return request;
}

QString RunPublishRequest(const PublishRequest& request) {
    // Settings are read first, so a bad named settings file stops the run before the project is
    // read.
    const TUser user = readSettings(request.settingsFile);
    const ProjectData project = ReadProjectFile(request.project);
    ProjectSettings package = project.settings;
    GameLook look = GameLookFor(project, request.settingsFile, user);
    TDifferenceInfoPool pool;
    // The pool is given the address of each pair in project, which lives until this function
    // returns.
    for (const TDifferenceInfo& pair : project.pairs)
        pool.put(&pair);
    const TPublishChecks checks = CheckPairs(pool);
    for (const QString& warning : checks.warnings)
        PrintLine(QStringLiteral("Warning: ") + warning);
    // All warnings are printed first; only the first error is raised.
    if (!checks.passed())
        throw Error(checks.errors.first());
    // The marks are checked after the pool checks and before any destination or key is handled. A
    // strict refusal therefore comes before anything is planned.
    checkMarks(project.pairs, request.strict);

    QString dest = request.out.isEmpty() ? package.apkPath : request.out;
    if (dest.isEmpty())
        throw Error(QStringLiteral("The project names no package file: give one with --out."));
    // The format is the --format value, else the one the destination's extension gives.
    const TPackageFormat format = request.format.value_or(FormatOfPath(dest));
    dest = PackagePathFor(dest, format, !request.out.isEmpty());
    RequireWritableDestination(dest);
    const TSigningKey key = signingKey(request, package, format);
    package.VersionCode = request.versionCode.value_or(package.VersionCode);
    if (!request.versionName.isEmpty())
        package.VersionName = request.versionName;
    // The --pictures choice is applied both to the look before planning and to the plan
    // afterwards, so it holds whatever PlanPublish chooses.
    look.compactPictures = request.compactPictures.value_or(look.compactPictures);
    TPublishInfo info = PlanPublish(package, look, user.androidSdk, key, dest, format);
    info.compactPictures = request.compactPictures.value_or(info.compactPictures);
    info.keepWorkFolder = request.keepWorkFolder;
    RequirePublishableNames(info);
    requireKeyStore(request, info);
    printEstimate(pool, info.compactPictures);

    // A type of 1 is published with the project's publisher id, which must be valid. Every other
    // type gets an empty id and passes 0.
    const bool ads = package.applicationType == 1;
    if (ads && !IsValidPublisherId(package.admobPublishId))
        throw Error(LangText(Text::BadPublisherId));
    // publishId is copied here because package is moved into the publisher on the next line.
    const QString publishId = ads ? package.admobPublishId : QString();
    TFindDifferencePublish publisher(pool, std::move(look), std::move(package), PrintLine);
    // The checked plan replaces the publisher's own publish information, before progress reporting
    // is set and the publish starts.
    publisher.publishInfo() = info;
    publisher.setProgressHandler(printProgress);
    const QString written = publisher.PublishApplication(ads ? 1 : 0, publishId);
    if (request.keepWorkFolder)
        PrintLine(LangText(Text::WorkFolderKept, publisher.workFolder()));
    return written;
}

} // namespace quarmel
