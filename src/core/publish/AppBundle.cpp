/*
 * Turns a finished, unpacked Android package folder into an App Bundle archive, and maps
 * destination paths to the three publish formats. WriteAppBundle drives the work: convertToProto
 * stages the manifest, resource table and res/ into a small package, runs aapt2 to convert it to
 * protocol-buffer form and unpacks the result with extractArchive. The converted files and the
 * rest of the work folder are then copied into the base/ module, BundleConfigMessage supplies
 * BundleConfig.pb, and PackFolder zips the bundle folder. Each failing step raises Error through
 * fail, so the first failure ends the build.
 */
#include "publish/AppBundle.h"

#include "lang/LangStrings.h"
#include "publish/PackageArchive.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVersionNumber>
#include <algorithm>
#include <memory>
#include <zip.h>

namespace quarmel {

namespace {

// The bundle tool version whose rules the bundle follows.
constexpr char kBundletoolVersion[] = "1.15.6";
const QString kManifest = QStringLiteral("AndroidManifest.xml");

// Protocol-buffer encoding: a length-delimited field (wire type 2).
QByteArray lengthDelimited(int field, const QByteArray& value) {
    // The key byte holds the field number shifted left three bits with wire type 2 in the low
    // bits; it fits one byte only for fields 1 to 15, which covers every call here. For field 2 it
    // is 0x12.
    QByteArray out(1, static_cast<char>((field << 3) | 2));
    // The length follows as a varint, seven bits per byte with the high bit set on every byte but
    // the last: 6 gives the single byte 0x06, and 300 gives 0xAC then 0x02.
    for (auto size = static_cast<quint32>(value.size());; size >>= 7) {
        if (size < 0x80) {
            out += static_cast<char>(size);
            break;
        }
        out += static_cast<char>((size & 0x7f) | 0x80);
    }
    return out + value;
}

// Each failure of this file goes through here, so a step either completes or raises Error with the
// entry's text and the path or tool output as detail.
[[noreturn]] void fail(Text entry, const QString& detail = {}) {
    throw Error(LangText(entry, detail));
}

void copyFile(const QString& source, const QString& dest) {
    QDir().mkpath(QFileInfo(dest).absolutePath());
    // QFile::copy does not overwrite an existing file, so the old one is removed first; the folder
    // is made first because copies land in folders that do not exist yet.
    QFile::remove(dest);
    if (!QFile::copy(source, dest))
        fail(Text::BundleNotWritten, dest);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a short or failed
    // write leaves any earlier file in place before raising.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(Text::BundleNotWritten, path);
}

// The files below folder, as paths relative to it.
QStringList filesBelow(const QString& folder) {
    QStringList files;
    const QDir root(folder);
    // Hidden includes dot files; sorting keeps the copy order the same from run to run, and the
    // relative paths let WriteAppBundle compare two res/ listings by name.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    return files;
}

struct ArchiveClose {
    // The archive is opened read-only, so discarding it closes it without writing anything back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Writes each entry of the archive at path into folder, under its own name.
void extractArchive(const QString& path, const QString& folder) {
    int error = 0;
    std::unique_ptr<zip_t, ArchiveClose> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
    if (!archive)
        fail(Text::Aapt2Failed, path);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), i, 0, &stat) != 0)
            fail(Text::Aapt2Failed, path);
        const QString name = QString::fromUtf8(stat.name);
        // Names ending in a slash are folder entries; writeFile makes folders as files need them.
        if (name.endsWith(u'/'))
            continue;
        // An entry name starting at the root or holding a .. step would land outside folder, so it
        // raises Error instead of being written.
        if (name.startsWith(u'/') || name.split(u'/').contains(QStringLiteral("..")))
            fail(Text::Aapt2Failed, name);
        // The buffer is sized by the entry's uncompressed size, and a read shorter than that
        // counts as failure.
        QByteArray data(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive.get(), i, 0);
        const bool read =
            file && zip_fread(file, data.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
        if (file)
            zip_fclose(file);
        if (!read)
            fail(Text::Aapt2Failed, name);
        // The name is appended directly, so folder must end in a separator.
        writeFile(folder + name, data);
    }
}

// The manifest, resource table and resource files of the work folder in the protocol-buffer
// form, written into folder: AndroidManifest.xml, resources.pb and res/...
void convertToProto(const QString& workFolder, const QString& aapt2, const QString& folder) {
    // Only the manifest, the resource table and res/ are staged, so aapt2 converts just what the
    // bundle needs; the staging folder is cleared first so no file of an earlier run comes along.
    const QString table = workFolder + QStringLiteral("aab-table/");
    DeleteFolderTree(table);
    copyFile(workFolder + kManifest, table + kManifest);
    copyFile(workFolder + QStringLiteral("resources.arsc"),
             table + QStringLiteral("resources.arsc"));
    if (!CopyFolderTree(workFolder + QStringLiteral("res"), table + QStringLiteral("res")))
        fail(Text::BundleNotWritten, table);
    const QString binary = workFolder + QStringLiteral("aab-binary.apk");
    if (!PackFolder(table, binary))
        fail(Text::BundleNotWritten, table);
    const QString proto = workFolder + QStringLiteral("aab-proto.apk");
    QFile::remove(proto);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Standard input reads from the null device so the tool never waits for input, and both output
    // channels are merged so the error text below holds everything it printed.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(aapt2, {QStringLiteral("convert"), QStringLiteral("--output-format"),
                          QStringLiteral("proto"), QStringLiteral("-o"), proto, binary});
    // -1 waits with no time limit.
    const bool finished = process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // Success needs a normal exit, code 0 and the output file present; the message falls back to
    // the process's own error string when the tool printed nothing, as when it could not start.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !QFileInfo(proto).isFile())
        fail(Text::Aapt2Failed, output.isEmpty() ? process.errorString() : output);
    extractArchive(proto, folder);
    DeleteFolderTree(table);
    QFile::remove(proto);
}

// Where a file of the package's top folder goes in the module.
QString moduleFolderOf(const QString& name) {
    // For example classes.dex and classes2.dex go to dex/; any other top-level file goes to root/.
    if (name.startsWith(QLatin1String("classes")) && name.endsWith(QLatin1String(".dex")))
        return QStringLiteral("dex/");
    return QStringLiteral("root/");
}

} // namespace

TPackageFormat FormatOfPath(const QString& path) {
    // Case is ignored, so Game.AAB asks for a bundle; a path with no known extension asks for a
    // package.
    if (path.endsWith(QLatin1String(".aab"), Qt::CaseInsensitive))
        return TPackageFormat::Bundle;
    if (path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return TPackageFormat::Web;
    return TPackageFormat::Apk;
}

QString FormatExtension(TPackageFormat format) {
    switch (format) {
    case TPackageFormat::Bundle:
        return QStringLiteral(".aab");
    case TPackageFormat::Web:
        return QStringLiteral(".zip");
    case TPackageFormat::Apk:
        break;
    }
    return QStringLiteral(".apk");
}

QString PathWithFormat(const QString& path, TPackageFormat format) {
    // A path whose extension already fits is returned untouched, so /out/game with Apk stays
    // /out/game.
    if (FormatOfPath(path) == format)
        return path;
    const QFileInfo file(path);
    // The folder part is cut by the file name's length, keeping the path's own separators;
    // completeBaseName drops only the last suffix, so /out/game.v2.apk with Bundle becomes
    // /out/game.v2.aab.
    const QString folder = path.left(path.size() - file.fileName().size());
    return folder + file.completeBaseName() + FormatExtension(format);
}

QString FindAapt2(const QString& androidSdk) {
    if (!androidSdk.isEmpty()) {
        QDir buildTools(IncludePathDelimiter(androidSdk) + QStringLiteral("build-tools"));
        QStringList versions = buildTools.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Newest first by version number, so 34.0.0 is tried before 30.0.3 whatever order the
        // listing gives; the first executable aapt2 found wins.
        std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
            return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
        });
        for (const QString& version : versions) {
            const QFileInfo tool(buildTools.filePath(version + QStringLiteral("/aapt2")));
            if (tool.isFile() && tool.isExecutable())
                return tool.filePath();
        }
    }
    // Also reached when no build-tools folder holds an executable aapt2; findExecutable returns an
    // empty string when the search path has none.
    return QStandardPaths::findExecutable(QStringLiteral("aapt2"));
}

QByteArray BundleConfigMessage() {
    // The version sits as field 2 inside field 1, the glob as field 1 inside field 3. Traced: the
    // 6-byte version gives 0x12 0x06 plus 6 bytes, wrapped as 0x0A 0x08 (10 bytes); the 9-byte
    // glob gives 0x0A 0x09 plus 9, wrapped as 0x1A 0x0B (13 bytes); 23 bytes in all.
    const QByteArray bundletool = lengthDelimited(2, kBundletoolVersion);
    const QByteArray compression = lengthDelimited(1, "assets/**");
    return lengthDelimited(1, bundletool) + lengthDelimited(3, compression);
}

QString WriteAppBundle(const QString& workFolder, const QString& aapt2) {
    // Checked before any folder is touched, so a missing tool raises Error at once.
    if (aapt2.isEmpty())
        fail(Text::NoAapt2);
    const QString bundle = workFolder + QStringLiteral("aab/");
    const QString base = bundle + QStringLiteral("base/");
    const QString converted = workFolder + QStringLiteral("aab-converted/");
    // Both folders are cleared so files left from an earlier run do not end up in the bundle.
    DeleteFolderTree(bundle);
    DeleteFolderTree(converted);
    convertToProto(workFolder, aapt2, converted);
    copyFile(converted + kManifest, base + QStringLiteral("manifest/") + kManifest);
    copyFile(converted + QStringLiteral("resources.pb"), base + QStringLiteral("resources.pb"));
    // The converted res/ listing is the set of files the resource table names; it is kept to sort
    // the work folder's res/ files below.
    const QStringList tableFiles = filesBelow(converted + QStringLiteral("res"));
    for (const QString& file : tableFiles)
        copyFile(converted + QStringLiteral("res/") + file, base + QStringLiteral("res/") + file);
    DeleteFolderTree(converted);
    // A res/ file with no converted counterpart is not named by the table, so it goes under
    // assets/res/ instead of being dropped.
    for (const QString& file : filesBelow(workFolder + QStringLiteral("res"))) {
        if (!tableFiles.contains(file))
            copyFile(workFolder + QStringLiteral("res/") + file,
                     base + QStringLiteral("assets/res/") + file);
    }
    for (const QString& file : filesBelow(workFolder + QStringLiteral("assets")))
        copyFile(workFolder + QStringLiteral("assets/") + file,
                 base + QStringLiteral("assets/") + file);
    // Only files at the top of the work folder are listed, not its subfolders such as aab/; the
    // manifest and resources.arsc are left out because their converted forms are already in base/.
    for (const QString& name : QDir(workFolder).entryList(QDir::Files | QDir::Hidden)) {
        if (name != kManifest && name != QLatin1String("resources.arsc"))
            copyFile(workFolder + name, base + moduleFolderOf(name) + name);
    }
    // BundleConfig.pb sits at the bundle's top, beside base/, not inside the module.
    writeFile(bundle + QStringLiteral("BundleConfig.pb"), BundleConfigMessage());
    const QString archive = workFolder + QStringLiteral("game.aab");
    if (!PackFolder(bundle, archive))
        fail(Text::BundleNotWritten, bundle);
    return archive;
}

} // namespace quarmel
