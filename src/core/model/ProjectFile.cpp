/*
 * Reads and writes the XML project file. The file has a project root with a config element of
 * package values, an optional look section, and a pairsRoot element with one pairs element per
 * image pair and its difference rectangles. Reading requires config and pairsRoot and turns stale
 * paths into empty ones or into paths beside the project file. Writing builds a fresh document in
 * the same element order. The look functions read the whole project before they touch its look
 * section.
 */
#include "model/ProjectFile.h"

#include "lang/LangStrings.h"
#include "model/XmlHelper.h"
#include "settings/User.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QDir>
#include <QFileInfo>

namespace quarmel {

namespace {

const QString ConfigElement = QStringLiteral("config");
const QString PairsRootElement = QStringLiteral("pairsRoot");
const QString PairElement = QStringLiteral("pairs");
const QString DifferencesElement = QStringLiteral("differences");
const QString DifferenceElement = QStringLiteral("difference");
const QString LookSection = QString::fromLatin1(LookElement);
const QString ProjectRoot = QStringLiteral("project");
const QString SettingsRoot = QStringLiteral("Configs");

// Keeps a stored path only while it names an existing file; a folder or a vanished file reads as
// empty.
QString existingFileOrEmpty(const QString& path) {
    return QFileInfo(path).isFile() ? path : QString();
}

// Keeps the path when its folder part is an existing directory, whether or not the file itself
// exists; no folder part gives empty.
QString pathInExistingFolderOrEmpty(const QString& path) {
    const QString folder = ExtractFilePath(path);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? path : QString();
}

// A picture that is no longer where it was stored is looked for beside the project file.
QString picturePath(const QString& stored, const QString& projectFolder) {
    // An empty stored path stays empty, so a missing side stays missing. Example: a vanished
    // /old/beach_1.png becomes projectFolder followed by beach_1.png, and that new path is not
    // checked.
    if (stored.isEmpty() || QFileInfo::exists(stored))
        return stored;
    return projectFolder + ExtractFileName(stored);
}

// Takes the first child of that name; if there is none, the file is no project and NotAProject
// names the missing element.
XmlNode requiredChild(XmlNode node, const QString& name, const QString& fileName) {
    const XmlNode child = TXmlHelper::getChild(node, name, 0);
    if (!child)
        throw Error(LangText(Text::NotAProject, fileName, name));
    return child;
}

// One difference: left and top, with right and bottom from the stored width and height.
Rect readDifference(XmlNode node, const QString& fileName, const TDifferenceInfo& pair,
                    std::int32_t index) {
    // All four attributes go through ParseInt32, a missing one as empty text; a rejected value
    // raises BadDifference, numbered index + 1 so the first difference is 1.
    std::int32_t values[4] = {};
    const char* names[4] = {"left", "top", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const QString text = TXmlHelper::getAttribute(node, QString::fromLatin1(names[i]), {});
        if (!ParseInt32(text, &values[i]))
            throw Error(LangText(Text::BadDifference, fileName, index + 1, pair.caption,
                                 QString::fromLatin1(names[i])));
    }
    // Sums in 64 bits so nothing wraps, and refuses a corner past 32 bits: left 2147483000 plus
    // width 1000 gives 2147484000. Negative widths are accepted and put Right left of Left.
    const std::int64_t right = std::int64_t{values[0]} + values[2];
    const std::int64_t bottom = std::int64_t{values[1]} + values[3];
    if (right != static_cast<std::int32_t>(right) || bottom != static_cast<std::int32_t>(bottom))
        throw Error(LangText(Text::BadDifference, fileName, index + 1, pair.caption,
                             QStringLiteral("width")));
    return {values[0], values[1], static_cast<std::int32_t>(right),
            static_cast<std::int32_t>(bottom)};
}

// Missing caption or member attributes read as empty; without a differences element getChild gives
// a null node whose children range is empty, so the pair has none.
TDifferenceInfo readPair(XmlNode node, const QString& fileName, const QString& projectFolder) {
    TDifferenceInfo pair;
    pair.caption = TXmlHelper::getAttribute(node, QStringLiteral("caption"), {});
    pair.image1 =
        picturePath(TXmlHelper::getAttribute(node, QStringLiteral("member1"), {}), projectFolder);
    pair.image2 =
        picturePath(TXmlHelper::getAttribute(node, QStringLiteral("member2"), {}), projectFolder);
    const XmlNode differences = TXmlHelper::getChild(node, DifferencesElement, 0);
    // Held in a local string because the named children range keeps only the pointer for the whole
    // loop.
    const std::string differenceName = DifferenceElement.toStdString();
    std::int32_t index = 0;
    for (XmlNode difference : differences.children(differenceName.c_str()))
        pair.addDifference(readDifference(difference, fileName, pair, index++));
    return pair;
}

// Each value is the first child's text, empty when absent; VersionCode falls back to 1 when it
// does not parse, while ApplicationType has no fallback and raises.
ProjectSettings readSettings(XmlNode config, const QString& fileName) {
    const auto value = [&](const char* name) {
        return TXmlHelper::getValueOfChild(config, QString::fromLatin1(name));
    };
    ProjectSettings settings;
    settings.ApplicationName = value("ApplicationName");
    if (!ParseInt32(value("VersionCode"), &settings.VersionCode))
        settings.VersionCode = 1;
    settings.VersionName = value("VersionName");
    settings.packageName = value("packageName");
    settings.PackagePrefix = value("PackagePrefix");
    settings.applicationIcon = existingFileOrEmpty(value("ApplicationIcon"));
    settings.keyStorePath = existingFileOrEmpty(value("keyStorePath"));
    settings.newKeyStorePath = existingFileOrEmpty(value("newKeyStorePath"));
    settings.apkPath = pathInExistingFolderOrEmpty(value("apkPath"));
    const QString type = value("ApplicationType");
    if (!ParseInt32(type, &settings.applicationType))
        throw Error(LangText(Text::BadApplicationType, fileName, type));
    settings.admobPublishId = value("admobPublishId");
    return settings;
}

// Writes each value as a child with a CDATA value, under the names readSettings looks up by name,
// so their order here does not matter for reading.
void writeSettings(TXmlHelper& xml, XmlNode config, const ProjectSettings& settings) {
    const auto add = [&](const char* name, const QString& value) {
        xml.AddNodeWithValue(config, QString::fromLatin1(name), value);
    };
    add("ApplicationName", settings.ApplicationName);
    add("VersionCode", QString::number(settings.VersionCode));
    add("VersionName", settings.VersionName);
    add("packageName", settings.packageName);
    add("PackagePrefix", settings.PackagePrefix);
    add("ApplicationIcon", settings.applicationIcon);
    add("keyStorePath", settings.keyStorePath);
    add("newKeyStorePath", settings.newKeyStorePath);
    add("apkPath", settings.apkPath);
    add("ApplicationType", QString::number(settings.applicationType));
    add("admobPublishId", settings.admobPublishId);
}

void writePair(TXmlHelper& xml, XmlNode pairsRoot, const TDifferenceInfo& pair) {
    const XmlNode node = xml.AddEmptyNode(pairsRoot, PairElement);
    xml.AddAttribute(node, QStringLiteral("caption"), pair.caption);
    xml.AddAttribute(node, QStringLiteral("member1"), pair.image1);
    xml.AddAttribute(node, QStringLiteral("member2"), pair.image2);
    const XmlNode differences = xml.AddEmptyNode(node, DifferencesElement);
    for (const Rect& rect : pair.differences()) {
        const XmlNode difference = xml.AddEmptyNode(differences, DifferenceElement);
        xml.AddAttribute(difference, QStringLiteral("left"), rect.Left);
        xml.AddAttribute(difference, QStringLiteral("top"), rect.Top);
        // Width and height are stored instead of corners and taken in 64 bits so extreme corners
        // do not wrap; readDifference adds them back.
        xml.AddAttribute(difference, QStringLiteral("width"),
                         QString::number(std::int64_t{rect.Right} - rect.Left));
        xml.AddAttribute(difference, QStringLiteral("height"),
                         QString::number(std::int64_t{rect.Bottom} - rect.Top));
    }
}

} // namespace

// Braced initialisation follows ProjectSettings' declaration order, so this list must follow any
// reordering there.
ProjectSettings ProjectSettings::From(const TUser& user) {
    return {user.ApplicationName, user.VersionCode,     user.VersionName,   user.packageName,
            user.PackagePrefix,   user.applicationIcon, user.keyStorePath,  user.newKeyStorePath,
            user.apkPath,         user.applicationType, user.admobPublishId};
}

// Write mode starts from an empty document without reading the file. The root gets config, then
// the look when given, then pairsRoot. Every pointer in pairs is dereferenced, so none may be
// null.
void WriteProjectFile(const QString& fileName, const ProjectSettings& settings,
                      const TDifferenceInfoList& pairs, const std::optional<GameLook>& look) {
    TXmlHelper xml(fileName, TXmlOpenMode::xhm_write_file);
    xml.CreateRoot(ProjectRoot);
    writeSettings(xml, xml.AddEmptyNodeToRoot(ConfigElement), settings);
    if (look)
        WriteLook(xml, xml.AddEmptyNodeToRoot(LookSection), *look);
    const XmlNode pairsRoot = xml.AddEmptyNodeToRoot(PairsRootElement);
    for (const TDifferenceInfo* pair : pairs)
        writePair(xml, pairsRoot, *pair);
    xml.Save();
}

// The folder comes from the absolute path so that a relative fileName still finds moved pictures;
// the reserve equals the number of readPair calls that follow.
ProjectData ReadProjectFile(const QString& fileName) {
    const TXmlHelper xml(fileName, TXmlOpenMode::xhm_read_file);
    const QString projectFolder = ExtractFilePath(QFileInfo(fileName).absoluteFilePath());
    ProjectData project;
    project.settings =
        readSettings(requiredChild(xml.RootNode(), ConfigElement, fileName), fileName);
    if (const XmlNode look = TXmlHelper::getChild(xml.RootNode(), LookSection, 0)) {
        project.look.emplace();
        ReadLook(look, *project.look);
    }
    const XmlNode pairsRoot = requiredChild(xml.RootNode(), PairsRootElement, fileName);
    project.pairs.reserve(TXmlHelper::ChildCount(pairsRoot, PairElement));
    const std::string pairName = PairElement.toStdString();
    for (XmlNode pair : pairsRoot.children(pairName.c_str()))
        project.pairs.push_back(readPair(pair, fileName, projectFolder));
    return project;
}

// Without config, getChild on the null node also yields null, so the function returns before
// anything is written.
void RenameInProjectFile(const QString& fileName, const QString& applicationName) {
    TXmlHelper xml(fileName, TXmlOpenMode::xhm_read_file);
    const XmlNode config = TXmlHelper::getChild(xml.RootNode(), ConfigElement, 0);
    const XmlNode name = TXmlHelper::getChild(config, QStringLiteral("ApplicationName"), 0);
    if (!name)
        return;
    // The old value is replaced by one CDATA child; the other elements and attributes are saved
    // back as parsed.
    xml.ChangeValue(name, applicationName);
    xml.SaveToFile(fileName);
}

// The root's name chooses the reader: a settings root holds the look itself, a project root is
// read in full, and anything else raises NotAProject.
std::optional<GameLook> ReadLookOfFile(const QString& fileName) {
    const TXmlHelper xml(fileName, TXmlOpenMode::xhm_read_file);
    const XmlNode root = xml.RootNode();
    const QString rootName = QString::fromUtf8(root.name());
    if (rootName == SettingsRoot) {
        GameLook look;
        ReadLook(root, look);
        return look;
    }
    if (rootName != ProjectRoot)
        throw Error(LangText(Text::NotAProject, fileName, ProjectRoot));
    // The whole project is read: a damaged one is refused, not half used.
    return ReadProjectFile(fileName).look;
}

// The file is parsed once to validate it as a project and again to edit it.
void WriteLookToProjectFile(const QString& fileName, const GameLook& look) {
    // A file that is no whole project is refused before anything is written.
    ReadProjectFile(fileName);
    TXmlHelper xml(fileName, TXmlOpenMode::xhm_read_file);
    XmlNode root = xml.RootNode();
    // Every existing look section is removed, so duplicates cannot survive; the new one goes after
    // the first config, which the validating read guarantees exists.
    while (const XmlNode old = TXmlHelper::getChild(root, LookSection, 0))
        root.remove_child(old);
    const XmlNode section = root.insert_child_after(LookSection.toStdString().c_str(),
                                                    TXmlHelper::getChild(root, ConfigElement, 0));
    WriteLook(xml, section, look);
    xml.SaveToFile(fileName);
}

} // namespace quarmel
