/*
 * Keeps the open project and changes it through calls that each emit one signal before the change
 * and one after, so views can follow row by row. fPairs and fIds run in parallel, and every insert
 * or erase touches both at the same rows. The undo stack's clean state stands for "saved" and
 * reaches views as modifiedChanged.
 */
#include "document/ProjectDocument.h"

#include "model/ProjectFile.h"

#include <algorithm>

namespace quarmel {

ProjectDocument::ProjectDocument(QObject* parent)
    : QObject(parent) {
    connect(&fHistory, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit modifiedChanged(!clean); });
}

void ProjectDocument::reset(ProjectSettings package, GameLook look,
                            std::vector<TDifferenceInfo> pairs, const QString& fileName) {
    // Sent before anything changes, so views can let go of the old rows and ids while they are
    // still valid.
    emit aboutToReset();
    fHistory.clear(); // says the document is no longer modified, where it was
    fPairs = std::move(pairs);
    fIds.resize(fPairs.size());
    // Each pair gets a new id from the running counter, which reset never lowers: if the last id
    // was 3, two new pairs get 4 and 5, so an id kept from before never names a new pair.
    std::generate(fIds.begin(), fIds.end(), [this] { return makePairId(); });
    fPackage = std::move(package);
    fLook = std::move(look);
    fFileName = fileName;
    emit wasReset();
    emit packageChanged();
    emit lookChanged();
    emit fileNameChanged();
}

void ProjectDocument::read(const QString& fileName, const GameLook& defaultLook) {
    // The file is read completely before reset, so a failing read leaves the current project as it
    // was.
    ProjectData project = ReadProjectFile(fileName);
    reset(std::move(project.settings), project.look.value_or(defaultLook), std::move(project.pairs),
          fileName);
}

void ProjectDocument::save(const QString& fileName) {
    // The copy is written first, so a failed write leaves the file name and the clean state as
    // they were.
    writeCopy(fileName);
    setFileName(fileName);
    fHistory.setClean();
}

void ProjectDocument::writeCopy(const QString& fileName) const {
    TDifferenceInfoList pairs;
    pairs.reserve(fPairs.size());
    // The list holds pointers into fPairs, valid only while fPairs is unchanged.
    for (const TDifferenceInfo& pair : fPairs)
        pairs.push_back(&pair);
    WriteProjectFile(fileName, fPackage, pairs, fLook);
}

int ProjectDocument::rowOf(PairId id) const {
    const auto found = std::find(fIds.begin(), fIds.end(), id);
    return found == fIds.end() ? -1 : static_cast<int>(found - fIds.begin());
}

void ProjectDocument::setFileName(const QString& fileName) {
    if (fileName == fFileName)
        return;
    fFileName = fileName;
    emit fileNameChanged();
}

void ProjectDocument::insertPairs(int row, const std::vector<TDifferenceInfo>& pairs,
                                  const std::vector<PairId>& ids) {
    const int count = static_cast<int>(pairs.size());
    emit pairsAboutToBeInserted(row, count);
    fPairs.insert(fPairs.begin() + row, pairs.begin(), pairs.end());
    // ids must have as many entries as pairs, or fIds falls out of step with fPairs; row may equal
    // pairCount() to append.
    fIds.insert(fIds.begin() + row, ids.begin(), ids.end());
    emit pairsInserted(row, count);
}

void ProjectDocument::removePairs(int row, int count) {
    emit pairsAboutToBeRemoved(row, count);
    // The range must lie inside the pairs; both vectors lose the same rows.
    fPairs.erase(fPairs.begin() + row, fPairs.begin() + row + count);
    fIds.erase(fIds.begin() + row, fIds.begin() + row + count);
    emit pairsRemoved(row, count);
}

void ProjectDocument::replacePair(int row, const TDifferenceInfo& pair) {
    emit pairAboutToChange(row);
    fPairs.at(static_cast<std::size_t>(row)) = pair;
    emit pairChanged(row);
}

void ProjectDocument::setLook(const GameLook& look) {
    fLook = look;
    emit lookChanged();
}

void ProjectDocument::setPackage(const ProjectSettings& package) {
    fPackage = package;
    emit packageChanged();
}

} // namespace quarmel
