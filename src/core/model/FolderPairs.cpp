#include "model/FolderPairs.h"

#include "util/Error.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <map>
#include <optional>

namespace quarmel {

namespace {

// Where a file's name says it belongs: the key its partner's name shares, the side (0 left,
// 1 right) and the name of the pair.
struct SideMark {
    QString key;
    int side = 0;
    QString pairName;
};

const QString Separators = QStringLiteral(" _.-");

QString trimmedName(QString name) {
    static const QRegularExpression doubled(QStringLiteral("([ _.-])[ _.-]+"));
    name.replace(doubled, QStringLiteral("\\1"));
    while (!name.isEmpty() && Separators.contains(name.back()))
        name.chop(1);
    while (!name.isEmpty() && Separators.contains(name.front()))
        name.remove(0, 1);
    return name;
}

// The word "left" or "right" standing apart ("beach left", "left-beach") or starting a capital
// word ("BeachLeft", "LeftBeach"), never inside another word ("bright").
std::optional<SideMark> wordMark(const QString& name) {
    static const QRegularExpression word(QStringLiteral(
        "(?:(?<![A-Za-z])(left|right|Left|Right|LEFT|RIGHT)|(?<=[a-z0-9])(Left|Right))(?![a-z])"));
    const QRegularExpressionMatch match = word.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const bool right = match.captured().startsWith(u'r', Qt::CaseInsensitive);
    QString key = name;
    key.replace(match.capturedStart(), match.capturedLength(), QChar(1));
    QString pairName = name;
    pairName.remove(match.capturedStart(), match.capturedLength());
    return SideMark{key, right ? 1 : 0, trimmedName(pairName)};
}

// A closing mark: "_1"/"_2", "_a"/"_b", "_l"/"_r" after a separator, or a capital L/R
// straight after the name ("BeachL").
std::optional<SideMark> endMark(const QString& name) {
    static const QRegularExpression end(
        QStringLiteral("^(.*?)(?:[ _.-]([12abABlrLR])|(?<=[^ _.-])([LR]))$"));
    const QRegularExpressionMatch match = end.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const QString mark = (match.captured(2) + match.captured(3)).toLower();
    const int side = QStringLiteral("1al").contains(mark) ? 0 : 1;
    // Only marks of one kind pair up: "_1" with "_2", never with "_b".
    const QString kind = mark == u"2"   ? QStringLiteral("1")
                         : mark == u"b" ? QStringLiteral("a")
                         : mark == u"r" ? QStringLiteral("l")
                                        : mark;
    const qsizetype markLength = match.captured(2).isEmpty() ? 1 : 2;
    return SideMark{name.chopped(1) + QChar(1) + kind, side, trimmedName(name.chopped(markLength))};
}

// Name order: numbers by value ("pair9" before "pair10"), letter case ignored, the same
// whatever the user's language.
QCollator nameOrder() {
    QCollator collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

const QStringList PictureSuffixes = {QStringLiteral("png"), QStringLiteral("jpg"),
                                     QStringLiteral("jpeg"), QStringLiteral("gif")};

void sortByName(QFileInfoList& files) {
    const QCollator order = nameOrder();
    std::sort(files.begin(), files.end(), [&](const QFileInfo& a, const QFileInfo& b) {
        return order.compare(a.fileName(), b.fileName()) < 0;
    });
}

QFileInfoList pictureFiles(const QString& folder) {
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        throw Error(QStringLiteral("Cannot read the folder %1.").arg(folder));
    QStringList patterns;
    for (const QString& suffix : PictureSuffixes)
        patterns << QStringLiteral("*.") + suffix;
    QFileInfoList files = dir.entryInfoList(patterns, QDir::Files | QDir::Readable, QDir::NoSort);
    sortByName(files);
    return files;
}

// The pairs the files make by the naming rules; files are in name order, a pair that has no
// name left is named fallbackName.
FolderPairing pairFiles(const QFileInfoList& files, const QString& fallbackName) {
    std::vector<bool> paired(static_cast<size_t>(files.size()));
    FolderPairing result;
    for (const auto rule : {&wordMark, &endMark}) {
        // For each key, the first unpaired file of each side, in name order.
        std::map<QString, std::array<std::optional<size_t>, 2>> candidates;
        std::map<QString, QString> names;
        for (size_t i = 0; i < paired.size(); ++i) {
            const auto mark =
                paired[i] ? std::nullopt : rule(files[qsizetype(i)].completeBaseName());
            if (!mark)
                continue;
            auto& slot = candidates[mark->key][static_cast<size_t>(mark->side)];
            if (!slot)
                slot = i;
            names.emplace(mark->key, mark->pairName);
        }
        for (const auto& [key, sides] : candidates) {
            if (!sides[0] || !sides[1])
                continue;
            paired[*sides[0]] = paired[*sides[1]] = true;
            TDifferenceInfo pair;
            pair.caption = names[key].isEmpty() ? fallbackName : names[key];
            pair.image1 = files[qsizetype(*sides[0])].absoluteFilePath();
            pair.image2 = files[qsizetype(*sides[1])].absoluteFilePath();
            result.pairs.push_back(pair);
        }
    }
    const QCollator order = nameOrder();
    std::sort(result.pairs.begin(), result.pairs.end(),
              [&](const TDifferenceInfo& a, const TDifferenceInfo& b) {
                  const int byName = order.compare(a.caption, b.caption);
                  return byName != 0 ? byName < 0 : order.compare(a.image1, b.image1) < 0;
              });
    for (size_t i = 0; i < paired.size(); ++i)
        if (!paired[i])
            result.unpaired.append(files[qsizetype(i)].absoluteFilePath());
    return result;
}

} // namespace

bool IsPictureFileName(const QString& file) {
    return PictureSuffixes.contains(QFileInfo(file).suffix().toLower());
}

FolderPairing PairFolderPictures(const QString& folder) {
    return pairFiles(pictureFiles(folder), QDir(folder).dirName());
}

TDifferenceInfo PairTwoPictures(const QString& first, const QString& second) {
    QFileInfoList files = {QFileInfo(first), QFileInfo(second)};
    sortByName(files);
    const QString folderName = files[0].absoluteDir().dirName();
    FolderPairing pairing = pairFiles(files, folderName);
    if (!pairing.pairs.empty())
        return pairing.pairs.front();
    // No naming rule pairs them: the name is what both names begin with.
    const QString a = files[0].completeBaseName();
    const QString b = files[1].completeBaseName();
    qsizetype common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common])
        ++common;
    const QString name = trimmedName(a.left(common));
    TDifferenceInfo pair;
    pair.caption = name.isEmpty() ? folderName : name;
    pair.image1 = files[0].absoluteFilePath();
    pair.image2 = files[1].absoluteFilePath();
    return pair;
}

} // namespace quarmel
