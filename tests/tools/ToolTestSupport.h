#pragma once

#include "ProgramRun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quarmel::test {

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// A compiled Android manifest and a package built from it with Debian's aapt.
struct TestPackage {
    QString apk;      // package holding AndroidManifest.xml, resources.arsc and assets/
    QString manifest; // folder holding the compiled AndroidManifest.xml alone
};

// Builds a package for Android 5 and later in folder: the manifest names package
// "com.example.placeholder", version "0.0.0", label "Placeholder app name" and meta-data
// "publisher-placeholder"; assets of odd sizes are stored uncompressed.
TestPackage MakeTestPackage(const QString& folder);

// Puts files of folder into a new ZIP archive with the JDK's jar tool; stored = no compression.
void MakeArchive(const QString& archive, const QString& folder, const QStringList& files,
                 bool stored);

// The folder the whole test program writes into (also HOME and the Documents folder).
QString TestRoot();
// A fresh empty sub-folder of TestRoot, ending in a separator.
QString NewTestFolder(const QString& name);

// While it lives, every Java tool runs through a shell script that writes the tool's
// arguments, one a line, into a file of folder before it starts the tool: what any user of
// the machine can read of the running tool.
class TArgumentSpy {
public:
    explicit TArgumentSpy(const QString& folder);
    ~TArgumentSpy();
    TArgumentSpy(const TArgumentSpy&) = delete;
    TArgumentSpy& operator=(const TArgumentSpy&) = delete;

    // Every argument seen so far.
    QString Arguments() const;

private:
    QString fLog;
    QString fSavedPrefix;
};

} // namespace quarmel::test
