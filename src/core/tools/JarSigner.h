#pragma once

#include <QString>
#include <functional>

namespace quarmel {

// Makes a finished archive the package the user gets: an Android package is aligned with the
// tool folder's zipalign and then signed (schemes v1, v2 and v3) by "JarSigner.jar", which
// keeps the alignment; an App Bundle gets a JAR signature. The result replaces the destination
// only when it is complete.
class TJarSigner {
public:
    // whileWaiting, when set, is called every few milliseconds while a tool runs and while the
    // package is copied to its destination; what it raises stops the tool and the copy, leaving
    // the destination as it was.
    explicit TJarSigner(std::function<void()> whileWaiting = {});

    // Aligns apkFile, signs the aligned copy with the key keyName of storeFile, writes it to
    // destApk (replacing it) and deletes apkFile. Raises Error on failure, leaving destApk as it
    // was: entry 102 of the string table when aligning fails, the signer's output when signing
    // fails, entry 210 when the destination cannot be written.
    void signApkFile(const QString& storeFile, const QString& storePassword, const QString& keyName,
                     const QString& keyPassword, const QString& apkFile,
                     const QString& destApk) const;
    // Signs bundleFile (an App Bundle, its name ending in ".aab") with a JAR signature and moves
    // it to destBundle; failures as for signApkFile.
    void signBundleFile(const QString& storeFile, const QString& storePassword,
                        const QString& keyName, const QString& keyPassword,
                        const QString& bundleFile, const QString& destBundle) const;

    // The signer's arguments; the passwords go to its standard input.
    static QString SignArguments(const QString& storeFile, const QString& keyName,
                                 const QString& apkFile);
    QString AlignCommand(const QString& apkFile, const QString& destApk) const;

private:
    void signInPlace(const QString& storeFile, const QString& storePassword, const QString& keyName,
                     const QString& keyPassword, const QString& packageFile) const;

    void deliver(const QString& finished, const QString& dest) const;
    void stopIfAsked() const;

    QString fToolPath;
    std::function<void()> fWhileWaiting;
};

} // namespace quarmel
