#pragma once

#include <QString>

namespace quarmel {

// Signs a finished package with "JarSigner.jar" and aligns it with the tool folder's
// zipalign into its destination.
class TJarSigner {
public:
    TJarSigner();

    // Signs apkFile in place with the key keyName of storeFile, writes the aligned package to
    // destApk (replacing it) and deletes apkFile. Raises Error on failure: the signer's output
    // when signing fails, entry 102 of the string table when aligning fails.
    void signApkFile(const QString& storeFile, const QString& storePassword, const QString& keyName,
                     const QString& keyPassword, const QString& apkFile,
                     const QString& destApk) const;

    // The signer's arguments; the passwords go to its standard input.
    static QString SignArguments(const QString& storeFile, const QString& keyName,
                                 const QString& apkFile);
    QString AlignCommand(const QString& apkFile, const QString& destApk) const;

private:
    QString fToolPath;
};

} // namespace quarmel
