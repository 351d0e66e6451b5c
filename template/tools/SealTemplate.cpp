// Seals the template game's code: enciphers classes.dex with RC4 into classes_reg.dex and
// writes the C++ header with everything the publisher must know about the built template
// (key, digest of the enciphered code, where the manifest holds the texts and the version
// code it rewrites), read from the built files themselves.
//
// Usage: quarmel_seal_template KEY CLASSES_DEX MANIFEST OUT_CLASSES_REG OUT_HEADER

#include "BinaryManifest.h"
#include "publish/Rc4.h"
#include "util/Error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QTextStream>
#include <iostream>

namespace {

using quarmel::BinaryManifest;
using quarmel::Error;

constexpr std::uint8_t kTextType = 0x03;
constexpr std::uint8_t kIntegerType = 0x10;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

struct ManifestFigures {
    std::int64_t packageIndex = 0;
    std::int64_t versionNameIndex = 0;
    std::int64_t appIndex = 0;
    std::int64_t showIndex = 0;
    qsizetype versionCodePosition = 0;
};

// The pool number of a literal text attribute.
std::int64_t TextIndex(const BinaryManifest& manifest, const QString& element,
                       const QString& name) {
    const auto& attribute = manifest.attribute(element, name);
    if (attribute.dataType != kTextType || attribute.rawString < 0)
        throw Error(QStringLiteral("%1 of %2 is not a literal text").arg(name, element));
    return attribute.rawString;
}

// The publisher replaces texts by their pool number, so each of the four must be used by
// exactly one attribute of the manifest, or the rewrite would change other values too.
void CheckUsedOnce(const BinaryManifest& manifest, const QList<std::int64_t>& indexes) {
    if (QSet<std::int64_t>(indexes.begin(), indexes.end()).size() != indexes.size())
        throw Error(QStringLiteral("Two rewritten manifest values share one text"));
    for (std::int64_t index : indexes) {
        int uses = 0;
        for (const auto& attribute : manifest.attributes())
            uses += attribute.rawString == index ? 1 : 0;
        if (uses != 1)
            throw Error(
                QStringLiteral("The manifest text %1 is used %2 times").arg(index).arg(uses));
    }
}

ManifestFigures ReadFigures(const BinaryManifest& manifest) {
    ManifestFigures figures;
    figures.packageIndex = TextIndex(manifest, "manifest", "package");
    figures.versionNameIndex = TextIndex(manifest, "manifest", "versionName");
    figures.appIndex = TextIndex(manifest, "application", "label");
    figures.showIndex = TextIndex(manifest, "activity", "label");
    CheckUsedOnce(manifest, {figures.packageIndex, figures.versionNameIndex, figures.appIndex,
                             figures.showIndex});
    const auto& versionCode = manifest.attribute("manifest", "versionCode");
    if (versionCode.dataType != kIntegerType)
        throw Error(QStringLiteral("versionCode is not a decimal integer"));
    figures.versionCodePosition = versionCode.dataOffset;
    return figures;
}

QString Header(const QByteArray& key, const QByteArray& md5, const ManifestFigures& figures) {
    QString text;
    QTextStream out(&text);
    out << "#pragma once\n\n"
        << "// Figures of the template game in Resources/ReraZerorazodoDuRaz/, written by the\n"
        << "// template build from the files it built. Do not edit.\n\n"
        << "namespace quarmel::template_constants {\n\n"
        << "inline constexpr char kFolderName[] = \"ReraZerorazodoDuRaz\";\n"
        << "inline constexpr char kClassesFile[] = \"classes_reg.dex\";\n"
        << "// RC4 key of the code file, used without the terminating zero.\n"
        << "inline constexpr char kRc4Key[] = \"" << key << "\";\n"
        << "inline constexpr int kRc4KeyLength = " << key.size() << ";\n"
        << "// MD5 of classes_reg.dex as it lies in the template folder (enciphered).\n"
        << "inline constexpr char kClassesMd5[] = \"" << md5 << "\";\n"
        << "// Numbers of the manifest texts the publisher replaces.\n"
        << "inline constexpr int kPackageIndex = " << figures.packageIndex << ";\n"
        << "inline constexpr int kVersionNameIndex = " << figures.versionNameIndex << ";\n"
        << "inline constexpr int kAppIndex = " << figures.appIndex << ";\n"
        << "inline constexpr int kShowIndex = " << figures.showIndex << ";\n"
        << "// Byte offset of the 32-bit little-endian version code in AndroidManifest.xml.\n"
        << "inline constexpr int kVersionCodePosition = " << figures.versionCodePosition << ";\n\n"
        << "} // namespace quarmel::template_constants\n";
    return text;
}

void CheckKey(const QByteArray& key) {
    for (char c : key)
        if (c < 0x21 || c > 0x7E || c == '"' || c == '\\')
            throw Error(QStringLiteral("The key must be printable ASCII without quotes"));
}

void Seal(const QStringList& arguments) {
    const QByteArray key = arguments[0].toLatin1();
    CheckKey(key);
    const QByteArray sealed = quarmel::Rc4(key).apply(ReadAll(arguments[1]));
    const BinaryManifest manifest(ReadAll(arguments[2]));
    WriteAll(arguments[3], sealed);
    const QByteArray md5 = QCryptographicHash::hash(sealed, QCryptographicHash::Md5).toHex();
    WriteAll(arguments[4], Header(key, md5, ReadFigures(manifest)).toUtf8());
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.size() != 5) {
        std::cerr << "Usage: quarmel_seal_template KEY CLASSES_DEX MANIFEST OUT_CLASSES_REG "
                     "OUT_HEADER\n";
        return 2;
    }
    try {
        Seal(arguments);
    } catch (const Error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
