/*
 * Helpers shared by the tool tests. Byte files are read and written, and a test package is built
 * with aapt, then its compiled manifest is extracted with jar. ZIP archives are made with jar, and
 * all test folders sit under one temporary root that lasts for the whole program. TArgumentSpy
 * swaps the process-wide Java command prefix for a logging shell script and puts the saved prefix
 * back in its destructor.
 */
#include "ToolTestSupport.h"

#include "tools/JavaRuntime.h"
#include "util/AppUtils.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace quarmel::test {

namespace {

// The two identical labels and the meta-data value are the texts the manifest tests look up by
// pool number and replace.
const char* const kTestManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android"
    package="com.example.placeholder" android:versionCode="1" android:versionName="0.0.0">
    <uses-sdk android:minSdkVersion="21" android:targetSdkVersion="36" />
    <application android:label="Placeholder app name">
        <activity android:name=".Main" android:label="Placeholder app name">
            <meta-data android:name="ads" android:value="publisher-placeholder" />
        </activity>
    </application>
</manifest>
)";

} // namespace

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open or a short write adds a non-fatal test failure; the caller goes on.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
}

TestPackage MakeTestPackage(const QString& folder) {
    // One mkpath creates source/, source/assets/ and source/assets/sub/.
    QDir().mkpath(folder + QStringLiteral("source/assets/sub"));
    WriteBytes(folder + QStringLiteral("source/AndroidManifest.xml"), kTestManifest);
    WriteBytes(folder + QStringLiteral("source/assets/a.bin"), QByteArray(1001, 'a'));
    WriteBytes(folder + QStringLiteral("source/assets/sub/b.bin"), QByteArray(77, 'b'));
    WriteBytes(folder + QStringLiteral("source/assets/c.txt"), QByteArray(5000, 'c'));

    TestPackage package{folder + QStringLiteral("test.apk"), folder + QStringLiteral("compiled/")};
    // -f overwrites an existing package, and -0 bin leaves files ending in .bin uncompressed. -I
    // links against the framework resources named at build time.
    const ProgramRun aapt =
        RunProgram(QStringLiteral("aapt"),
                   {QStringLiteral("package"), QStringLiteral("-f"), QStringLiteral("-0"),
                    QStringLiteral("bin"), QStringLiteral("-M"),
                    folder + QStringLiteral("source/AndroidManifest.xml"), QStringLiteral("-A"),
                    folder + QStringLiteral("source/assets"), QStringLiteral("-I"),
                    QStringLiteral(ANDROID_FRAMEWORK_RES), QStringLiteral("-F"), package.apk});
    EXPECT_EQ(aapt.exitCode, 0) << aapt.output.toStdString();
    QDir().mkpath(package.manifest);
    // Running in package.manifest puts the extracted AndroidManifest.xml straight into that
    // folder.
    const ProgramRun jar =
        RunProgram(QStringLiteral("jar"),
                   {QStringLiteral("xf"), package.apk, QStringLiteral("AndroidManifest.xml")},
                   {.workingFolder = package.manifest});
    EXPECT_EQ(jar.exitCode, 0) << jar.output.toStdString();
    return package;
}

void MakeArchive(const QString& archive, const QString& folder, const QStringList& files,
                 bool stored) {
    // "c" creates, "f" names the archive, "M" omits a META-INF manifest and "0" stores without
    // compression.
    const ProgramRun jar = RunProgram(
        QStringLiteral("jar"),
        QStringList{stored ? QStringLiteral("cfM0") : QStringLiteral("cfM"), archive} + files,
        {.workingFolder = folder});
    EXPECT_EQ(jar.exitCode, 0) << jar.output.toStdString();
}

QString TestRoot() {
    // The static is created on the first call and lives until the program ends. Every call
    // therefore returns the same path, and QTemporaryDir removes the folder at exit.
    static QTemporaryDir root;
    return IncludePathDelimiter(root.path());
}

QString NewTestFolder(const QString& name) {
    const QString folder = TestRoot() + name + QLatin1Char('/');
    // Removing first makes a repeated name start empty.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

TArgumentSpy::TArgumentSpy(const QString& folder)
    : fLog(folder + QStringLiteral("arguments.log"))
    , fSavedPrefix(JavaCommandPrefix()) {
    const QString script = folder + QStringLiteral("spy.sh");
    // The first word of the saved prefix is taken as the Java program that the script finally
    // runs.
    const QString java = SplitCommandLine(fSavedPrefix).value(0);
    // The script appends each argument on its own line to the log, then replaces itself with java
    // -jar and the same arguments. Both paths are written between single quotes.
    WriteBytes(script, QStringLiteral("printf '%s\\n' \"$@\" >> '%1'\nexec '%2' -jar \"$@\"\n")
                           .arg(fLog, java)
                           .toUtf8());
    // An old log is removed so Arguments shows only the runs made while this spy lives.
    QFile::remove(fLog);
    // From here on, every Java tool command starts with sh and the script.
    JavaCommandPrefix() = QStringLiteral("sh ") + QuoteArgument(script) + u' ';
}

TArgumentSpy::~TArgumentSpy() {
    JavaCommandPrefix() = fSavedPrefix;
}

QString TArgumentSpy::Arguments() const {
    // This is empty when no tool has run, since the log then does not exist.
    return QString::fromUtf8(ReadBytes(fLog));
}

} // namespace quarmel::test
