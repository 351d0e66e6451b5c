#include "ProjectCommand.h"

#include "CommandLine.h"
#include "detect/DifferenceDetector.h"
#include "model/FolderPairs.h"
#include "model/ProjectFile.h"
#include "settings/User.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace quarmel {

namespace {

// The settings of a new project: the defaults of a fresh settings object (never the user's
// own) with a package name of its own, as the editor starts a project.
ProjectSettings newProjectSettings() {
    ProjectSettings settings = ProjectSettings::From(TUser(QString()));
    settings.packageName = MakeRandomName();
    return settings;
}

std::vector<TDifferenceInfo> folderPairs(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        throw Error(QStringLiteral("There is no folder %1.").arg(folder));
    FolderPairing pairing = PairFolderPictures(folder);
    if (pairing.pairs.empty())
        throw Error(QStringLiteral("No picture pairs found in %1: name the two pictures of a "
                                   "pair like beach_1 and beach_2, beach_a and beach_b, beachL "
                                   "and beachR, or beach left and beach right.")
                        .arg(folder));
    for (const QString& file : pairing.unpaired)
        PrintLine(QStringLiteral("Not paired: %1").arg(file));
    return std::move(pairing.pairs);
}

} // namespace

std::optional<ProjectRequest> ParseProjectRequest(const QStringList& arguments, int* exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates a Quarmel project from a folder of picture pairs.\n\n"
                       "  quarmel-project create GAME.xml --pairs DIR [--detect]\n"
                       "  quarmel-project look GAME.xml --from FILE"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("create"), QStringLiteral("The command."));
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("The project file to create."));
    const QCommandLineOption pairs(
        "pairs",
        "Folder of pictures: one pair per couple of files named like name_1/name_2, "
        "name_a/name_b, nameL/nameR or with left/right in the name.",
        "folder");
    const QCommandLineOption detect("detect",
                                    "Mark the places where the pictures of each pair differ.");
    const QCommandLineOption from(
        "from", "look: the settings file or project file whose look the project takes.", "file");
    parser.addOptions({pairs, detect, from});
    const auto fail = [&](const QString& why) -> std::optional<ProjectRequest> {
        UsageError(why, exitCode);
        return std::nullopt;
    };
    if (!ReadCommandLine(parser, arguments, QStringLiteral("quarmel-project"), exitCode))
        return std::nullopt;
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || (positional.first() != u"create" && positional.first() != u"look"))
        return fail(QStringLiteral("Name a command: create or look."));
    if (positional.size() != 2)
        return fail(QStringLiteral("Name exactly one project file."));
    if (positional.first() == u"look") {
        if (!parser.isSet(from))
            return fail(QStringLiteral("Name the file to take the look from with --from."));
        ProjectRequest request;
        request.project = QFileInfo(positional.at(1)).absoluteFilePath();
        request.lookSource = QFileInfo(parser.value(from)).absoluteFilePath();
        return request;
    }
    if (!parser.isSet(pairs))
        return fail(QStringLiteral("Name the folder of pictures with --pairs."));
    return ProjectRequest{QFileInfo(positional.at(1)).absoluteFilePath(),
                          QFileInfo(parser.value(pairs)).absoluteFilePath(),
                          parser.isSet(detect),
                          {}};
}

int RunProjectRequest(const ProjectRequest& request) {
    if (QFileInfo::exists(request.project))
        throw Error(
            QStringLiteral("%1 already exists: name a new project file.").arg(request.project));
    const QFileInfo project(request.project);
    if (!project.dir().exists())
        throw Error(QStringLiteral("There is no folder %1 for the project file.")
                        .arg(project.absolutePath()));
    std::vector<TDifferenceInfo> pairs = folderPairs(request.pairsFolder);
    TDifferenceInfoList list;
    for (TDifferenceInfo& pair : pairs) {
        if (request.detect) {
            for (const Rect& rect : DetectPairDifferences(pair))
                pair.addDifference(rect);
            PrintLine(QStringLiteral("%1: differences found: %2")
                          .arg(pair.caption)
                          .arg(pair.differenceCount()));
        }
        list.push_back(&pair);
    }
    WriteProjectFile(request.project, newProjectSettings(), list);
    return static_cast<int>(pairs.size());
}

void RunLookRequest(const ProjectRequest& request) {
    std::optional<GameLook> look;
    try {
        look = ReadLookOfFile(request.lookSource);
    } catch (const Error& error) {
        throw Error(QStringLiteral("The look of %1 cannot be used: %2")
                        .arg(request.lookSource, error.message()));
    }
    if (!look)
        throw Error(QStringLiteral("%1 holds no look of its own: it publishes with the user's "
                                   "default look.")
                        .arg(request.lookSource));
    WriteLookToProjectFile(request.project, *look);
}

} // namespace quarmel
