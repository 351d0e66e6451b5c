/*
 * Validates a publish before it starts. CheckPairs collects every problem with the pairs, not just
 * the first. Errors block the publish, while a pair without differences only adds a warning. The
 * destination check stops at its first problem and returns it as text, which
 * RequireWritableDestination wraps into an Error. Publisher ids are limited to a fixed set of
 * ASCII characters.
 */
#include "publish/PublishChecks.h"

#include "lang/LangStrings.h"
#include "util/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quarmel {

namespace {

void checkPicture(const QString& picture, int number, const QString& caption, Text absent,
                  Text missing, QStringList* errors) {
    // An empty path and a path that names no file get different messages, so the user knows
    // whether to choose a picture or find a lost one.
    if (picture.isEmpty())
        errors->append(LangText(absent, number, caption));
    else if (!QFileInfo(picture).isFile())
        errors->append(LangText(missing, number, caption, picture));
}

// The reason the destination cannot be written, empty when it can.
QString destinationProblem(const QString& destPath) {
    // Round-tripping through the local 8-bit encoding catches names the system cannot spell: such
    // a name comes back different, or carries U+FFFD.
    if (QFile::decodeName(QFile::encodeName(destPath)) != destPath ||
        destPath.contains(QChar::ReplacementCharacter))
        return LangText(Text::NameNotSystemText);
    const QFileInfo dest(destPath);
    if (dest.isDir())
        return LangText(Text::DestinationIsFolder);
    const QString folder = dest.absolutePath();
    // mkpath also succeeds when the folder already exists; a folder it makes stays even if a later
    // test refuses.
    if (!QDir().mkpath(folder))
        return LangText(Text::FolderNotMade);
    // A destination that does not exist yet only needs a writable folder; an existing one must be
    // writable itself.
    if (!QFileInfo(folder).isWritable() || (dest.exists() && !dest.isWritable()))
        return LangText(Text::FolderNotWritable);
    return {};
}

} // namespace

TPublishChecks CheckPairs(const TDifferenceInfoPool& pairs) {
    TPublishChecks checks;
    // An empty pool yields this error alone, since the loop below has nothing to visit.
    if (pairs.list().empty())
        checks.errors.append(LangText(Text::NoPairs));
    int number = 0;
    for (const TDifferenceInfo* pair : pairs.list()) {
        // Pairs are numbered from 1 in every message, matching the order of the list.
        ++number;
        checkPicture(pair->image1, number, pair->caption, Text::NoLeftPicture,
                     Text::LeftPictureGone, &checks.errors);
        checkPicture(pair->image2, number, pair->caption, Text::NoRightPicture,
                     Text::RightPictureGone, &checks.errors);
        if (pair->differences().empty())
            checks.warnings.append(LangText(Text::NoDifferences, number, pair->caption));
    }
    return checks;
}

void RequirePublishablePairs(const TDifferenceInfoPool& pairs) {
    const TPublishChecks checks = CheckPairs(pairs);
    // Only the first error reaches the Error; callers wanting all of them use CheckPairs.
    if (!checks.passed())
        throw Error(checks.errors.first());
}

void RequireWritableDestination(const QString& destPath) {
    const QString problem = destinationProblem(destPath);
    if (!problem.isEmpty())
        throw Error(LangText(Text::DestinationRefused, destPath, problem));
}

bool IsValidPublisherId(const QString& id) {
    // An empty id never enters the loop and counts as valid.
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
