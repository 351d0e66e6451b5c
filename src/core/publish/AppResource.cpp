/*
 * Locates a template application under the program's Resources folder and copies it into a
 * publish's work folder. The base class holds the code-file records and the manifest positions;
 * its one subclass here fills them from template_constants. CopyResources and ValidateClasses both
 * look up a record by index through FindClassesInfo, and CopyResources turns the enciphered code
 * file into classes.dex through DecipherFile.
 */
#include "publish/AppResource.h"

#include "lang/LangStrings.h"
#include "publish/Rc4.h"
#include "template/TemplateConstants.h"
#include "util/AppUtils.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace quarmel {

namespace {

// A missing source folder counts as failure, so CopyResources returns false when the template
// lacks assets/ or res/.
bool copyFolder(const QString& source, const QString& dest) {
    return QFileInfo(source).isDir() && CopyFolderTree(source, dest);
}

} // namespace

TAppResource::TAppResource(const QString& folder)
    : fResourceRoot(ProgramFolder() + QStringLiteral("Resources/"))
    , fAppFolder(folder) {}

QString TAppResource::getRootPath() const {
    return IncludePathDelimiter(fResourceRoot + fAppFolder);
}

QString TAppResource::ApplicationFolder() const {
    QString name = fAppFolder;
    // A local generator seeded once from the system source; bounded(1, 9) excludes 9, so the
    // folder name gets a suffix such as 3817264512.
    QRandomGenerator random(static_cast<quint32>(QRandomGenerator::system()->generate()));
    for (int i = 0; i < 10; ++i)
        name += QChar(u'0' + random.bounded(1, 9));
    return name;
}

// The first record with a matching index wins; with none, a default record with an empty file name
// comes back, which callers read as missing.
TClassesInfo TAppResource::FindClassesInfo(std::int32_t index) const {
    for (const TClassesInfo& info : fClasses) {
        if (info.INFO_INDEX == index)
            return info;
    }
    return {};
}

bool TAppResource::ValidateClasses(std::int32_t index) const {
    const TClassesInfo info = FindClassesInfo(index);
    if (info.INFO_FILE.isEmpty())
        return false;
    const QString file = getRootPath() + info.INFO_FILE;
    // Existence is checked first because FileMd5Hex raises Error on a file it cannot open; the
    // digests are compared as text, so the record must hold lower-case hex.
    return QFileInfo::exists(file) && FileMd5Hex(file) == info.INFO_MD5;
}

bool TAppResource::CopyResources(const QString& destPath, std::int32_t index) const {
    const QString root = getRootPath();
    // assets/ and res/ are required, then the resource table, then the code file; parts copied
    // before a false return stay in destPath. The descriptor is optional and its absence does not
    // fail.
    if (!copyFolder(root + QStringLiteral("assets/"), destPath + QStringLiteral("assets/")) ||
        !copyFolder(root + QStringLiteral("res/"), destPath + QStringLiteral("res/")))
        return false;
    const QString table = root + QStringLiteral("resources.arsc");
    if (!QFileInfo::exists(table))
        return false;
    CopyFileSafely(table, destPath + QStringLiteral("resources.arsc"));
    const TClassesInfo info = FindClassesInfo(index);
    if (info.INFO_FILE.isEmpty() ||
        !DecipherFile(root + info.INFO_FILE, destPath + QStringLiteral("classes.dex")))
        return false;
    const QString descriptor = root + QStringLiteral("assembly-descriptor.xml");
    if (QFileInfo::exists(descriptor))
        CopyFileSafely(descriptor, destPath + QStringLiteral("assembly-descriptor.xml"));
    return true;
}

bool TAppResource::DecipherFile(const QString& source, const QString& dest) const {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    // A read error after opening also returns false, so a partly read file is not deciphered.
    const QByteArray enciphered = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return false;
    // The whole file is run through an Rc4 built from the template key and written in one step.
    Rc4 cipher(QByteArrayView(template_constants::kRc4Key, template_constants::kRc4KeyLength));
    WriteFileSafely(dest, cipher.apply(enciphered));
    return true;
}

TReraZerorazodoDuRazResource::TReraZerorazodoDuRazResource()
    : TAppResource(QString::fromLatin1(template_constants::kFolderName)) {
    // A single record with index 1, so ValidateClasses and CopyResources find a code file only for
    // index 1.
    fClasses.push_back({1, QString::fromLatin1(template_constants::kClassesMd5),
                        QString::fromLatin1(template_constants::kClassesFile)});
    fPackageIndex = template_constants::kPackageIndex;
    fVersionNameIndex = template_constants::kVersionNameIndex;
    fAppIndex = template_constants::kAppIndex;
    fShowIndex = template_constants::kShowIndex;
    fVersionCodePosition = template_constants::kVersionCodePosition;
}

QString FileMd5Hex(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(LangText(Text::CannotOpenFile, path, file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Md5);
    // addData reads the device to its end; a read error there raises the same Error as a failed
    // open.
    if (!hash.addData(&file))
        throw Error(LangText(Text::CannotOpenFile, path, file.errorString()));
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace quarmel
