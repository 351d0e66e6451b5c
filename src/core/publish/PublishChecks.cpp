#include "publish/PublishChecks.h"

#include "lang/LangStrings.h"
#include "util/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quarmel {

namespace {

enum Entry {
    NoPairs = 260,
    NoLeftPicture = 261,
    NoRightPicture = 262,
    LeftPictureMissing = 263,
    RightPictureMissing = 264,
    NoDifferences = 265,
    DestinationRefused = 267,
    FolderNotMade = 268,
    FolderNotWritable = 269,
    DestinationIsFolder = 270,
    NameNotSystemText = 271,
};

void checkPicture(const QString& picture, int number, const QString& caption, Entry absent,
                  Entry missing, QStringList* errors) {
    if (picture.isEmpty())
        errors->append(LangText(absent, number, caption));
    else if (!QFileInfo(picture).isFile())
        errors->append(LangText(missing, number, caption, picture));
}

// The reason the destination cannot be written, empty when it can.
QString destinationProblem(const QString& destPath) {
    if (QFile::decodeName(QFile::encodeName(destPath)) != destPath ||
        destPath.contains(QChar::ReplacementCharacter))
        return LangText(NameNotSystemText);
    const QFileInfo dest(destPath);
    if (dest.isDir())
        return LangText(DestinationIsFolder);
    const QString folder = dest.absolutePath();
    if (!QDir().mkpath(folder))
        return LangText(FolderNotMade);
    if (!QFileInfo(folder).isWritable() || (dest.exists() && !dest.isWritable()))
        return LangText(FolderNotWritable);
    return {};
}

} // namespace

TPublishChecks CheckPairs(const TDifferenceInfoPool& pairs) {
    TPublishChecks checks;
    if (pairs.list().empty())
        checks.errors.append(LangText(NoPairs));
    int number = 0;
    for (const TDifferenceInfo* pair : pairs.list()) {
        ++number;
        checkPicture(pair->image1, number, pair->caption, NoLeftPicture, LeftPictureMissing,
                     &checks.errors);
        checkPicture(pair->image2, number, pair->caption, NoRightPicture, RightPictureMissing,
                     &checks.errors);
        if (pair->differences().empty())
            checks.warnings.append(LangText(NoDifferences, number, pair->caption));
    }
    return checks;
}

void RequirePublishablePairs(const TDifferenceInfoPool& pairs) {
    const TPublishChecks checks = CheckPairs(pairs);
    if (!checks.passed())
        throw Error(checks.errors.first());
}

void RequireWritableDestination(const QString& destPath) {
    const QString problem = destinationProblem(destPath);
    if (!problem.isEmpty())
        throw Error(LangText(DestinationRefused, destPath, problem));
}

bool IsValidPublisherId(const QString& id) {
    for (const QChar c : id) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                             (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.' ||
                             c == u'~';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace quarmel
