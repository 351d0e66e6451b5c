/*
 * Shared helpers for the template tests. They find the built template folder below the test
 * program folder, read and write whole files, and list the files below a folder. They also
 * decipher the template's classes file with RC4 under the key from the template constants.
 */
#include "TemplateTestSupport.h"

#include "publish/Rc4.h"
#include "template/TemplateConstants.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace quarmel::test {

QString TemplateFolder() {
    return QStringLiteral(QUARMEL_TEST_PROGRAM_DIR "Resources/%1/")
        .arg(QLatin1String(template_constants::kFolderName));
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // Returns an empty array both for a missing file and for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray DecipheredClasses() {
    const QByteArray key(template_constants::kRc4Key, template_constants::kRc4KeyLength);
    return Rc4(key).apply(ReadFile(TemplateFolder() + template_constants::kClassesFile));
}

QStringList FilesBelow(const QString& folder) {
    QStringList files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Hidden files are included so that nothing in the template is left out of a copy or a zip.
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace quarmel::test
