#include "publish/AppBundle.h"

#include "lang/LangStrings.h"
#include "publish/CancelFlag.h"
#include "publish/PackageArchive.h"
#include "util/AppUtils.h"
#include "util/Error.h"
#include "util/SafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QVersionNumber>
#include <algorithm>
#include <memory>
#include <zip.h>

namespace quarmel {

namespace {

// The bundle tool version whose rules the bundle follows: from 1.18 on, the packages made of a
// bundle align their native code to 16 KB pages.
constexpr char kBundletoolVersion[] = "1.18.1";
const QString kManifest = QStringLiteral("AndroidManifest.xml");
const QByteArray kDistribution = "http://schemas.android.com/apk/distribution";

// Protocol-buffer encoding: a length-delimited field (wire type 2).
QByteArray lengthDelimited(int field, const QByteArray& value) {
    QByteArray out(1, static_cast<char>((field << 3) | 2));
    for (auto size = static_cast<quint32>(value.size());; size >>= 7) {
        if (size < 0x80) {
            out += static_cast<char>(size);
            break;
        }
        out += static_cast<char>((size & 0x7f) | 0x80);
    }
    return out + value;
}

// The compiled XML of aapt2: an XmlAttribute (as the element's field 4) and an XmlNode holding
// an XmlElement with its namespace declarations, attributes and child nodes.
QByteArray xmlAttribute(const QByteArray& nameSpace, const QByteArray& name,
                        const QByteArray& value) {
    const QByteArray uri = nameSpace.isEmpty() ? QByteArray() : lengthDelimited(1, nameSpace);
    return lengthDelimited(4, uri + lengthDelimited(2, name) + lengthDelimited(3, value));
}

QByteArray xmlElement(const QByteArray& nameSpace, const QByteArray& name,
                      const QByteArray& attributes, const QList<QByteArray>& children = {},
                      const QByteArray& declarations = {}) {
    QByteArray element = declarations;
    if (!nameSpace.isEmpty())
        element += lengthDelimited(2, nameSpace);
    element += lengthDelimited(3, name) + attributes;
    for (const QByteArray& child : children)
        element += lengthDelimited(5, child);
    return lengthDelimited(1, element);
}

[[noreturn]] void fail(Text entry, const QString& detail = {}) {
    throw Error(LangText(entry, detail));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    try {
        WriteFileSafely(path, bytes);
    } catch (const Error&) {
        fail(Text::BundleNotWritten, path);
    }
}

// The files below folder, as paths relative to it, with their sizes.
std::vector<AssetFile> filesBelow(const QString& folder) {
    std::vector<AssetFile> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.push_back({root.relativeFilePath(it.filePath()), it.fileInfo().size()});
    }
    std::sort(files.begin(), files.end(),
              [](const AssetFile& a, const AssetFile& b) { return a.name < b.name; });
    return files;
}

struct ArchiveClose {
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
        if (name.endsWith(u'/'))
            continue;
        if (name.startsWith(u'/') || name.split(u'/').contains(QStringLiteral("..")))
            fail(Text::Aapt2Failed, name);
        QByteArray data(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(archive.get(), i, 0);
        const bool read =
            file && zip_fread(file, data.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
        if (file)
            zip_fclose(file);
        if (!read)
            fail(Text::Aapt2Failed, name);
        writeFile(folder + name, data);
    }
}

// The manifest, resource table and resource files of the content in the protocol-buffer form,
// written into the scratch folder's converted/: AndroidManifest.xml, resources.pb and res/...
QString convertToProto(const BundleSource& source) {
    std::vector<ArchiveEntry> table = {{source.content + kManifest, kManifest, false},
                                       {source.content + QStringLiteral("resources.arsc"),
                                        QStringLiteral("resources.arsc"), true}};
    for (const AssetFile& file : filesBelow(source.content + QStringLiteral("res")))
        table.push_back({source.content + QStringLiteral("res/") + file.name,
                         QStringLiteral("res/") + file.name, true});
    const QString binary = source.scratch + QStringLiteral("table-binary.apk");
    if (!PackEntries(table, binary, source.cancel)) {
        CheckCancel(source.cancel);
        fail(Text::BundleNotWritten, binary);
    }
    const QString proto = source.scratch + QStringLiteral("table-proto.apk");
    int exitCode = -1;
    const QString output = RunCommand(
        QuoteArgument(source.aapt2) + QStringLiteral(" convert --output-format proto -o ") +
            QuoteArgument(proto) + u' ' + QuoteArgument(binary),
        source.scratch, &exitCode, {}, [&source] { CheckCancel(source.cancel); });
    CheckCancel(source.cancel); // aapt2 ended by the same stop fails for that reason
    if (exitCode != 0 || !QFileInfo(proto).isFile())
        fail(Text::Aapt2Failed, output.trimmed());
    const QString converted = source.scratch + QStringLiteral("converted/");
    extractArchive(proto, converted);
    return converted;
}

// Where a file of the package's top folder goes in the module.
QString moduleFolderOf(const QString& name) {
    if (name.startsWith(QLatin1String("classes")) && name.endsWith(QLatin1String(".dex")))
        return QStringLiteral("dex/");
    return QStringLiteral("root/");
}

// An entry of a module: a file whose place in the phone's package is inModule.
ArchiveEntry moduleEntry(const QString& module, const QString& file, const QString& inModule) {
    return {file, module + inModule, StoresEntry(inModule)};
}

bool isPairPicture(const QString& assetName) {
    static const QRegularExpression pattern(QStringLiteral("^pairs\\d+_image\\d+\\.(png|jpg)$"));
    return pattern.match(assetName).hasMatch();
}

std::int64_t totalBytes(const std::vector<AssetFile>& files) {
    std::int64_t bytes = 0;
    for (const AssetFile& file : files)
        bytes += file.bytes;
    return bytes;
}

// The install-time asset packs of the bundle, each with its manifest in the scratch folder.
void addAssetPacks(const BundleSource& source, const std::vector<std::vector<QString>>& packs,
                   std::vector<ArchiveEntry>& entries) {
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const QString name = QStringLiteral("pairs%1").arg(i + 1);
        const QString manifest = source.scratch + name + QStringLiteral("-manifest.xml");
        writeFile(manifest, AssetPackManifest(source.packageName, name));
        entries.push_back(
            moduleEntry(name + u'/', manifest, QStringLiteral("manifest/") + kManifest));
        for (const QString& file : packs[i])
            entries.push_back(moduleEntry(name + u'/',
                                          source.content + QStringLiteral("assets/") + file,
                                          QStringLiteral("assets/") + file));
    }
}

// The base module: the converted manifest and table, the code, the resources and the assets
// that stay in it.
void addBaseModule(const BundleSource& source, const QString& converted,
                   const std::vector<AssetFile>& assets,
                   const std::vector<std::vector<QString>>& packs,
                   std::vector<ArchiveEntry>& entries) {
    const QString base = QStringLiteral("base/");
    entries.push_back(
        moduleEntry(base, converted + kManifest, QStringLiteral("manifest/") + kManifest));
    entries.push_back(moduleEntry(base, converted + QStringLiteral("resources.pb"),
                                  QStringLiteral("resources.pb")));
    QStringList tableFiles;
    for (const AssetFile& file : filesBelow(converted + QStringLiteral("res"))) {
        tableFiles << file.name;
        entries.push_back(moduleEntry(base, converted + QStringLiteral("res/") + file.name,
                                      QStringLiteral("res/") + file.name));
    }
    for (const AssetFile& file : filesBelow(source.content + QStringLiteral("res"))) {
        if (!tableFiles.contains(file.name))
            entries.push_back(moduleEntry(base, source.content + QStringLiteral("res/") + file.name,
                                          QStringLiteral("assets/res/") + file.name));
    }
    QStringList packed;
    for (const std::vector<QString>& pack : packs)
        packed.append(QStringList(pack.begin(), pack.end()));
    for (const AssetFile& file : assets) {
        if (!packed.contains(file.name))
            entries.push_back(moduleEntry(base,
                                          source.content + QStringLiteral("assets/") + file.name,
                                          QStringLiteral("assets/") + file.name));
    }
    for (const QString& name : QDir(source.content).entryList(QDir::Files | QDir::Hidden)) {
        if (name != kManifest && name != QLatin1String("resources.arsc"))
            entries.push_back(
                moduleEntry(base, source.content + name, moduleFolderOf(name) + name));
    }
}

} // namespace

TPackageFormat FormatOfPath(const QString& path) {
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
    if (FormatOfPath(path) == format)
        return path;
    const QFileInfo file(path);
    const QString folder = path.left(path.size() - file.fileName().size());
    return folder + file.completeBaseName() + FormatExtension(format);
}

QString FindAapt2(const QString& androidSdk) {
    if (!androidSdk.isEmpty()) {
        QDir buildTools(IncludePathDelimiter(androidSdk) + QStringLiteral("build-tools"));
        QStringList versions = buildTools.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
            return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
        });
        for (const QString& version : versions) {
            const QFileInfo tool(buildTools.filePath(version + QStringLiteral("/aapt2")));
            if (tool.isFile() && tool.isExecutable())
                return tool.filePath();
        }
    }
    return QStandardPaths::findExecutable(QStringLiteral("aapt2"));
}

std::int64_t BaseModuleBudget() {
    bool ok = false;
    const qint64 bytes = qEnvironmentVariable("QUARMEL_BASE_MODULE_BUDGET").toLongLong(&ok);
    return ok && bytes >= 0 ? bytes : std::int64_t{150} * 1024 * 1024;
}

QByteArray BundleConfigMessage() {
    const QByteArray bundletool = lengthDelimited(2, kBundletoolVersion);
    const QByteArray compression = lengthDelimited(1, "assets/**");
    return lengthDelimited(1, bundletool) + lengthDelimited(3, compression);
}

QByteArray AssetPackManifest(const QString& packageName, const QString& name) {
    const QByteArray declaration =
        lengthDelimited(1, lengthDelimited(1, "dist") + lengthDelimited(2, kDistribution));
    const QByteArray fusing =
        xmlElement(kDistribution, "fusing", xmlAttribute(kDistribution, "include", "true"));
    const QByteArray delivery =
        xmlElement(kDistribution, "delivery", {}, {xmlElement(kDistribution, "install-time", {})});
    const QByteArray module =
        xmlElement(kDistribution, "module", xmlAttribute(kDistribution, "type", "asset-pack"),
                   {fusing, delivery});
    return xmlElement({}, "manifest",
                      xmlAttribute({}, "package", packageName.toUtf8()) +
                          xmlAttribute({}, "split", name.toUtf8()),
                      {module}, declaration);
}

std::vector<std::vector<QString>> PlanAssetPacks(const std::vector<AssetFile>& assets,
                                                 std::int64_t baseBytes, std::int64_t budget) {
    std::vector<std::vector<QString>> packs;
    if (baseBytes + totalBytes(assets) <= budget)
        return packs;
    std::int64_t filled = AssetPackBytes;
    for (const AssetFile& file : assets) {
        if (!isPairPicture(file.name))
            continue;
        if (filled + file.bytes > AssetPackBytes) {
            packs.emplace_back();
            filled = 0;
        }
        packs.back().push_back(file.name);
        filled += file.bytes;
    }
    return packs;
}

QString WriteAppBundle(const BundleSource& source) {
    if (source.aapt2.isEmpty())
        fail(Text::NoAapt2);
    const std::vector<AssetFile> assets = filesBelow(source.content + QStringLiteral("assets"));
    const std::int64_t baseBytes = totalBytes(filesBelow(source.content)) - totalBytes(assets);
    if (baseBytes + totalBytes(assets) > PlayGameBytes)
        throw Error(LangText(Text::GameTooLargeForPlay,
                             static_cast<int>((baseBytes + totalBytes(assets)) >> 20)));
    DeleteFolderTree(source.scratch);
    QDir().mkpath(source.scratch);
    const QString converted = convertToProto(source);
    const auto packs = PlanAssetPacks(assets, baseBytes, source.baseBudget);
    std::vector<ArchiveEntry> entries;
    addBaseModule(source, converted, assets, packs, entries);
    addAssetPacks(source, packs, entries);
    const QString config = source.scratch + QStringLiteral("BundleConfig.pb");
    writeFile(config, BundleConfigMessage());
    entries.push_back({config, QStringLiteral("BundleConfig.pb"), false});
    const QString archive = source.scratch + QStringLiteral("game.aab");
    if (!PackEntries(entries, archive, source.cancel)) {
        CheckCancel(source.cancel);
        fail(Text::BundleNotWritten, archive);
    }
    return archive;
}

} // namespace quarmel
