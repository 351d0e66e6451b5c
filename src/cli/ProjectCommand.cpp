/*
 * Implements the quarmel-project tool. ParseProjectRequest turns the arguments into a
 * ProjectRequest for create, look or check. RunProjectRequest, RunLookRequest and RunProjectCheck
 * then carry it out. Parse problems set the exit code and yield no request, while failures while
 * running are thrown as Error for the caller to report. Every path is made absolute when the
 * arguments are parsed.
 */
#include "ProjectCommand.h"

#include "CheckReport.h"
#include "CommandLine.h"
#include "detect/DifferenceDetector.h"
#include "detect/PairCheck.h"
#include "model/FolderPairs.h"
#include "model/ProjectFile.h"
#include "settings/User.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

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
    // The folder is checked first, so a missing folder gets its own message rather than the "no
    // pairs" one.
    if (!QFileInfo(folder).isDir())
        throw Error(QStringLiteral("There is no folder %1.").arg(folder));
    FolderPairing pairing = PairFolderPictures(folder);
    if (pairing.pairs.empty())
        throw Error(QStringLiteral("No picture pairs found in %1: name the two pictures of a "
                                   "pair like beach_1 and beach_2, beach_a and beach_b, beachL "
                                   "and beachR, or beach left and beach right.")
                        .arg(folder));
    // Unpaired files are only reported and do not stop the project from being created.
    for (const QString& file : pairing.unpaired)
        PrintLine(QStringLiteral("Not paired: %1").arg(file));
    return std::move(pairing.pairs);
}

void printFindings(const std::vector<CheckFinding>& findings, bool json) {
    QTextStream out(stdout);
    // In text mode each finding is one line. In JSON mode an array is written even when there are
    // no findings, so the output stays parseable.
    if (!json) {
        for (const CheckFinding& finding : findings)
            out << FindingLine(finding) << Qt::endl;
        return;
    }
    QJsonArray array;
    for (const CheckFinding& finding : findings)
        array.append(FindingObject(finding));
    out << QJsonDocument(array).toJson(QJsonDocument::Indented) << Qt::flush;
}

} // namespace

std::optional<ProjectRequest> ParseProjectRequest(const QStringList& arguments, int* exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates a Quarmel project from a folder of picture pairs, gives a project "
                       "the look of another file, or checks that a project marks every "
                       "difference of its pairs.\n\n"
                       "  quarmel-project create GAME.xml --pairs DIR [--detect]\n"
                       "  quarmel-project look GAME.xml --from FILE\n"
                       "  quarmel-project check GAME.xml [--json]"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("create, look or check."));
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("The project file to create, change or check."));
    const QCommandLineOption pairs(
        "pairs",
        "Folder of pictures: one pair per couple of files named like name_1/name_2, "
        "name_a/name_b, nameL/nameR or with left/right in the name.",
        "folder");
    const QCommandLineOption detect("detect",
                                    "Mark the places where the pictures of each pair differ.");
    const QCommandLineOption from(
        "from", "look: the settings file or project file whose look the project takes.", "file");
    const QCommandLineOption json("json", "check: list the findings as a JSON array.");
    parser.addOptions({pairs, detect, from, json});
    // Every refusal goes through UsageError, which prints the reason and the --help hint and sets
    // the exit code to 2.
    const auto fail = [&](const QString& why) -> std::optional<ProjectRequest> {
        UsageError(why, exitCode);
        return std::nullopt;
    };
    // ReadCommandLine has already set the exit code for --help, --version or a parse error.
    if (!ReadCommandLine(parser, arguments, QStringLiteral("quarmel-project"), exitCode))
        return std::nullopt;
    const QStringList positional = parser.positionalArguments();
    // With no positional argument the command is empty and is refused by the next check.
    const QString command = positional.isEmpty() ? QString() : positional.first();
    if (command != u"create" && command != u"look" && command != u"check")
        return fail(QStringLiteral("Name a command: create, look or check."));
    // Exactly two positional arguments are taken: the command and one project file.
    if (positional.size() != 2)
        return fail(QStringLiteral("Name exactly one project file."));
    ProjectRequest request;
    request.project = QFileInfo(positional.at(1)).absoluteFilePath();
    if (command == u"check") {
        if (parser.isSet(pairs) || parser.isSet(detect) || parser.isSet(from))
            return fail(QStringLiteral("check takes no --pairs, --detect or --from."));
        request.action = ProjectRequest::Action::Check;
        request.json = parser.isSet(json);
        return request;
    }
    // From here on the command is create or look, and neither accepts --json.
    if (parser.isSet(json))
        return fail(QStringLiteral("--json belongs to check."));
    if (command == u"look") {
        if (!parser.isSet(from))
            return fail(QStringLiteral("Name the file to take the look from with --from."));
        request.action = ProjectRequest::Action::Look;
        request.lookSource = QFileInfo(parser.value(from)).absoluteFilePath();
        return request;
    }
    // Only create is left at this point, and it needs --pairs; --detect is optional.
    if (!parser.isSet(pairs))
        return fail(QStringLiteral("Name the folder of pictures with --pairs."));
    request.pairsFolder = QFileInfo(parser.value(pairs)).absoluteFilePath();
    request.detect = parser.isSet(detect);
    return request;
}

int RunProjectRequest(const ProjectRequest& request) {
    // An existing file is never overwritten. The project's folder must also already exist, since
    // nothing here creates it.
    if (QFileInfo::exists(request.project))
        throw Error(
            QStringLiteral("%1 already exists: name a new project file.").arg(request.project));
    const QFileInfo project(request.project);
    if (!project.dir().exists())
        throw Error(QStringLiteral("There is no folder %1 for the project file.")
                        .arg(project.absolutePath()));
    std::vector<TDifferenceInfo> pairs = folderPairs(request.pairsFolder);
    TDifferenceInfoList list;
    // list keeps pointers into pairs, so the vector must not grow or be destroyed before
    // WriteProjectFile has run.
    for (TDifferenceInfo& pair : pairs) {
        if (request.detect) {
            // Each detected rectangle becomes a mark of the pair, and the count printed is the
            // pair's total after adding them.
            for (const Rect& rect : DetectPairDifferences(pair))
                pair.addDifference(rect);
            PrintLine(QStringLiteral("%1: differences found: %2")
                          .arg(pair.caption)
                          .arg(pair.differenceCount()));
        }
        list.push_back(&pair);
    }
    WriteProjectFile(request.project, newProjectSettings(), list);
    // The return value is the number of pairs written to the project.
    return static_cast<int>(pairs.size());
}

void RunLookRequest(const ProjectRequest& request) {
    std::optional<GameLook> look;
    try {
        // A read error is rethrown with the source file named. An empty result means the file
        // holds no look of its own, which is refused.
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

int RunProjectCheck(const ProjectRequest& request) {
    const ProjectData project = ReadProjectFile(request.project);
    // There is one outcome per pair, in project order, so i indexes both outcomes and
    // project.pairs.
    const std::vector<PairCheckOutcome> outcomes = PairChecker().check(project.pairs);
    std::vector<CheckFinding> findings;
    int failed = 0;
    bool unmarked = false;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const TDifferenceInfo& pair = project.pairs[i];
        const int number = static_cast<int>(i + 1);
        // A pair that could not be checked is reported and counted, but whatever findings it has
        // are still collected.
        if (!outcomes[i].error.isEmpty()) {
            PrintLine(PairName(number, pair.caption) + QStringLiteral(": ") + outcomes[i].error);
            ++failed;
        }
        unmarked = unmarked || !outcomes[i].check.unmarked.empty();
        const std::vector<CheckFinding> found = FindingsOf(pair, number, outcomes[i].check);
        findings.insert(findings.end(), found.begin(), found.end());
    }
    // Findings are printed before any error is thrown, so a partial report still reaches the
    // output.
    printFindings(findings, request.json);
    if (failed > 0)
        throw Error(QStringLiteral("%1 of %2 pairs could not be checked.")
                        .arg(failed)
                        .arg(outcomes.size()));
    // Only unmarked places change the result. Empty marks are listed but still return CheckPassed.
    return unmarked ? CheckFoundUnmarked : CheckPassed;
}

} // namespace quarmel
