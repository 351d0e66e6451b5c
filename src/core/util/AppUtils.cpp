/*
 * Helpers the tool classes rely on: finding the program folder, splitting and quoting command
 * lines by one shared set of rules, and running outside programs. RunCommand ties these together.
 * It splits its command line with SplitCommandLine, so arguments must be built with QuoteArgument.
 * It then starts the program in the environment from ToolEnvironment, feeds its standard input,
 * polls while calling the wait handler, and decodes the merged output with decodeOutput. The one
 * piece of shared state is the folder override, which SetProgramFolder writes and ProgramFolder
 * reads. The remaining functions are path, file, version and text helpers.
 */
#include "util/AppUtils.h"

#include "util/Error.h"
#include "util/SafeFile.h"
#include "util/Version.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QUrl>
#include <clocale>
#include <langinfo.h>

namespace quarmel {

namespace {

// Empty until SetProgramFolder sets it, and empty means the executable's folder is used.
QString& programFolderOverride() {
    static QString folder;
    return folder;
}

// The real folder of the running executable: started through a link (bin/quarmel of an
// installation), the program still finds the folder the link leads into.
QString executableFolder() {
    // canonicalPath resolves links. Without an application object the path cannot be asked of Qt,
    // so the /proc link to the running executable is read instead.
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath();
    return QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath();
}

// The character set of a locale name ("" for one this machine does not have).
QByteArray localeCharset(const QString& name) {
    // newlocale returns null for a locale this machine lacks, so the result is empty and never
    // equals "UTF-8".
    const locale_t locale = newlocale(LC_CTYPE_MASK, name.toLocal8Bit().constData(), nullptr);
    if (!locale)
        return {};
    // The text is copied into a QByteArray before freelocale, because the string nl_langinfo_l
    // returns belongs to the locale.
    const QByteArray charset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return charset;
}

// The locale a program started with this environment runs in, by the rules of the C library.
QString effectiveLocale(const QProcessEnvironment& environment) {
    // The precedence is LC_ALL, then LC_CTYPE, then LANG, with an empty value counting as unset;
    // with none of them set, the result is "C".
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = environment.value(QString::fromLatin1(variable));
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("C");
}

// Decodes captured tool output: a byte-order mark picks UTF-8 or UTF-16, else UTF-8.
QString decodeOutput(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    // With no byte-order mark, the bytes are taken as UTF-8.
    auto encoding = QStringConverter::encodingForData(bytes);
    if (!encoding)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(*encoding, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    // Text that fails to decode gives an empty result rather than partial text.
    if (decoder.hasError())
        return {};
    // ConvertInitialBom keeps the mark in the text as U+FEFF, so it is cut off here.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

QString ProgramFolder() {
    const QString& chosen = programFolderOverride();
    // An override is used as given, with only a trailing "/" added.
    return IncludePathDelimiter(chosen.isEmpty() ? executableFolder() : chosen);
}

void SetProgramFolder(const QString& folder) {
    programFolderOverride() = folder;
}

QStringList SplitCommandLine(const QString& commandLine) {
    QStringList arguments;
    QString current;
    bool inToken = false;
    bool quoted = false;
    for (qsizetype i = 0; i < commandLine.size(); ++i) {
        const QChar c = commandLine.at(i);
        // A run of backslashes is handled as a whole. Before a quote, half of them are kept; an
        // odd count also adds a literal quote, which is consumed. Example: a\\\"b gives a\"b,
        // while two backslashes before a quote give one backslash and leave the quote to group.
        if (c == u'\\') {
            qsizetype end = i;
            while (end < commandLine.size() && commandLine.at(end) == u'\\')
                ++end;
            const qsizetype slashes = end - i;
            const bool beforeQuote = end < commandLine.size() && commandLine.at(end) == u'"';
            current += QString(beforeQuote ? slashes / 2 : slashes, u'\\');
            if (beforeQuote && slashes % 2) {
                current += u'"';
                i = end;
            } else {
                // Stepping back one place lets the loop's increment land on the character after
                // the run, so a grouping quote there is still seen.
                i = end - 1;
            }
            inToken = true;
        } else if (c == u'"') {
            quoted = !quoted;
            // A quote starts a token even when nothing follows it, so "" yields an empty argument.
            inToken = true;
        } else if (!quoted && (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')) {
            // A blank outside quotes ends a token only when one has started, so repeated blanks
            // give no empty arguments.
            if (inToken)
                arguments.append(current);
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inToken)
        arguments.append(current);
    return arguments;
}

QString QuoteArgument(const QString& value) {
    QString quoted = QStringLiteral("\"");
    // Backslashes are counted and written only when the next character is known. Before a quote
    // they are doubled, and one more escapes the quote. Before any other character they stay as
    // they are.
    qsizetype slashes = 0;
    for (const QChar c : value) {
        if (c == u'\\') {
            ++slashes;
            continue;
        }
        if (c == u'"')
            quoted += QString(slashes * 2 + 1, u'\\');
        else
            quoted += QString(slashes, u'\\');
        slashes = 0;
        quoted += c;
    }
    quoted += QString(slashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

QProcessEnvironment ToolEnvironment(const QProcessEnvironment& system) {
    const QByteArray utf8 = QByteArrayLiteral("UTF-8");
    QProcessEnvironment environment = system;
    if (localeCharset(effectiveLocale(system)) == utf8)
        return environment;
    // The candidates are tried in order and the first one this machine has is used. If none
    // exists, the environment stays unchanged.
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_GB.UTF-8"}) {
        if (localeCharset(QString::fromLatin1(name)) == utf8) {
            environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(name));
            break;
        }
    }
    return environment;
}

QString RunCommand(const QString& commandLine, const QString& workingFolder, int* exitCode,
                   const QByteArray& standardInput, const std::function<void()>& whileWaiting) {
    const QStringList arguments = SplitCommandLine(commandLine);
    if (arguments.isEmpty())
        throw Error(QCoreApplication::translate("RunCommand", "Empty command line."));
    QProcess process;
    // The streams are merged so that HasToolException finds a failure mark whichever stream the
    // tool printed it on.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (standardInput.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessEnvironment(ToolEnvironment(QProcessEnvironment::systemEnvironment()));
    process.setWorkingDirectory(workingFolder.isEmpty() ? ProgramFolder() : workingFolder);
    process.start(arguments.first(), arguments.mid(1));
    if (!process.waitForStarted(-1))
        throw Error(process.errorString());
    if (!standardInput.isEmpty()) {
        process.write(standardInput);
        // Closing the channel after the last line lets a tool that reads the passwords see end of
        // input.
        process.closeWriteChannel();
    }
    QByteArray output;
    // With a handler, the loop waits 20 ms at a time and collects the output each round; without
    // one, it blocks until the program ends.
    while (!process.waitForFinished(whileWaiting ? 20 : -1)) {
        output += process.readAll();
        // waitForFinished also returns false when the process has already ended, and this check
        // stops the loop in that case.
        if (process.state() == QProcess::NotRunning)
            break;
        try {
            whileWaiting();
        } catch (...) {
            // Stopping the wait stops the program.
            process.kill();
            // Waiting after kill lets the process end before the exception unwinds and the
            // QProcess is destroyed.
            process.waitForFinished(-1);
            throw;
        }
    }
    output += process.readAll();
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return decodeOutput(output);
}

void ShellOpen(const QString& file, const QString& parameters) {
    const bool folderView = file.compare(QLatin1String("explorer.exe"), Qt::CaseInsensitive) == 0;
    const QString target = folderView ? parameters : file;
    const QUrl asUrl(target, QUrl::StrictMode);
    // A scheme longer than one letter marks a link, so a drive-like "C:/x" is still opened as a
    // path. absoluteFilePath leaves an absolute target as it is.
    if (!folderView && asUrl.isValid() && asUrl.scheme().size() > 1) {
        QDesktopServices::openUrl(asUrl);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(ProgramFolder()).absoluteFilePath(target)));
}

bool DeleteFolderTree(const QString& folder) {
    QDir dir(folder);
    // Hidden and System also list dot-files and special files, so none of them keep the folder
    // from being empty.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? DeleteFolderTree(entry.filePath())
                                 : QFile::remove(entry.filePath());
        // After a failure the folder is not empty, so the rmdir below fails and the result is
        // false.
        if (!removed)
            break;
    }
    return QDir().rmdir(QDir::cleanPath(folder));
}

bool CopyFolderTree(const QString& source, const QString& destination) {
    if (!QDir().mkpath(destination))
        return false;
    const QDir from(source);
    const QDir to(destination);
    const QFileInfoList entries =
        from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == QLatin1String(".svn"))
            continue;
        const QString target = to.filePath(entry.fileName());
        if (entry.isDir()) {
            // The existing sub-folder is removed first, so files missing from the source do not
            // remain in the copy.
            if (QFileInfo::exists(target))
                DeleteFolderTree(target);
            if (!CopyFolderTree(entry.filePath(), target))
                return false;
        } else {
            // isSymLink also catches a dangling link, for which exists() is false.
            if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
                QFile::remove(target);
            CopyFileSafely(entry.filePath(), target);
        }
    }
    return true;
}

QString IncludePathDelimiter(const QString& path) {
    // Only "/" counts as a separator.
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString GetTempFolder() {
    return IncludePathDelimiter(QDir::tempPath());
}

void SplitString(const QString& text, const QString& delimiter, QStringList* list) {
    if (!list || text.isEmpty())
        return;
    // An empty delimiter gives the whole text as one piece.
    if (delimiter.isEmpty()) {
        list->append(text);
        return;
    }
    list->append(text.split(delimiter));
}

VersionNumbers GetFileVersionNumbers() {
    return {QUARMEL_VERSION_MAJOR, QUARMEL_VERSION_MINOR, QUARMEL_VERSION_PATCH,
            QUARMEL_VERSION_TWEAK + 0, QUARMEL_PRERELEASE == 1};
}

QString GetVersionText() {
    const VersionNumbers v = GetFileVersionNumbers();
    return QStringLiteral("%1.%2.%3 %4")
        .arg(v.major)
        .arg(v.minor)
        .arg(v.release)
        .arg(v.preRelease ? QStringLiteral("Beta") : QString());
}

QString ExtractFileName(const QString& path) {
    // lastIndexOf gives -1 when there is no "/", so the slice starts at 0: the whole path is the
    // name and the folder is empty.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString ExtractFilePath(const QString& path) {
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString ExtractFileNameNoExt(const QString& path) {
    const QString name = ExtractFileName(path);
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".hidden" gives an empty name.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString LowerAsciiLetters(QString text) {
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

QString MakeValidFileName(const QString& text) {
    QString result = text;
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        result.remove(c);
    return result;
}

bool IsValidPathText(const QString& text) {
    static const QString refused = QStringLiteral("\"*<>?|");
    for (const QChar c : text) {
        if (c.unicode() >= 128 || refused.contains(c))
            return false;
    }
    return true;
}

bool ParseInt32(const QString& text, std::int32_t* value) {
    qsizetype i = 0;
    // Only spaces are skipped here. A whitespace last character is refused, so "12 " fails. A
    // value outside the int range makes toInt report failure.
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    const QStringView rest = QStringView(text).mid(i);
    if (rest.isEmpty() || rest.back().isSpace())
        return false;
    bool ok = false;
    const int parsed = rest.toInt(&ok, 10);
    if (ok && value)
        *value = parsed;
    return ok;
}

QString FormatText(const QString& pattern, const QStringList& values) {
    QString result;
    qsizetype next = 0;
    // Values fill "%s" and "%d" in order, and a missing value gives empty text. "%%" gives "%".
    // Any other "%" is kept. Example: "%s of %d%%" with 3 and 5 gives "3 of 5%".
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'%' && i + 1 < pattern.size()) {
            const QChar kind = pattern.at(i + 1);
            if (kind == u's' || kind == u'd') {
                result += next < values.size() ? values.at(next) : QString();
                ++next;
                ++i;
                continue;
            }
            if (kind == u'%') {
                result += u'%';
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace quarmel
