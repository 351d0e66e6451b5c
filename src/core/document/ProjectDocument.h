#pragma once

#include "document/ProjectSnapshot.h"
#include "model/DifferenceInfo.h"
#include "model/ProjectSettings.h"
#include "settings/GameLook.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <vector>

namespace quarmel {

// What names a pair in the document for as long as it lives there, whatever its row.
using PairId = std::uint64_t;

// The open project: its pairs, its package values, the game's look, its file and its edit
// history. Edits are commands pushed on undoStack(); the commands change the document through
// its changing calls, and the views follow its signals. The document is modified while the
// history is away from its clean state.
class ProjectDocument : public QObject {
    Q_OBJECT
public:
    explicit ProjectDocument(QObject* parent = nullptr);

    // Replaces the whole project, with an empty history and nothing to save.
    void reset(ProjectSettings package, GameLook look, std::vector<TDifferenceInfo> pairs,
               const QString& fileName);
    // Reads the project of fileName in place of this one; a file without a look gets
    // defaultLook. Raises Error, changing nothing, when the file cannot be read.
    void read(const QString& fileName, const GameLook& defaultLook);
    // Writes the project, look included, to fileName, which becomes its file; nothing is left
    // to save. Raises Error, changing nothing, when the file cannot be written.
    void save(const QString& fileName);
    // Writes the project to fileName; its own file stays. Raises Error on failure.
    void writeCopy(const QString& fileName) const;

    int pairCount() const { return static_cast<int>(fPairs.size()); }
    // The pair of row; 0 <= row < pairCount().
    const TDifferenceInfo& pair(int row) const { return fPairs.at(static_cast<std::size_t>(row)); }
    PairId pairId(int row) const { return fIds.at(static_cast<std::size_t>(row)); }
    // The row of the pair id names; -1 when it left the document.
    int rowOf(PairId id) const;
    const std::vector<TDifferenceInfo>& pairs() const { return fPairs; }
    const ProjectSettings& package() const { return fPackage; }
    const GameLook& look() const { return fLook; }
    // The project's file; empty for a project never saved or read.
    const QString& fileName() const { return fFileName; }
    void setFileName(const QString& fileName);
    bool isModified() const { return !fHistory.isClean(); }
    // Marks the project as having changes to save, though the history holds none.
    void setModified() { fHistory.resetClean(); }
    QUndoStack& undoStack() { return fHistory; }
    // The pairs, package values and look by value.
    ProjectSnapshot snapshot() const { return {fPairs, fPackage, fLook}; }

    // The changing calls: each changes the document and tells the views. Commands use them;
    // an edit the user makes is a command on undoStack().
    PairId makePairId() { return ++fLastId; }
    void insertPairs(int row, const std::vector<TDifferenceInfo>& pairs,
                     const std::vector<PairId>& ids);
    void removePairs(int row, int count);
    void replacePair(int row, const TDifferenceInfo& pair);
    void setLook(const GameLook& look);
    void setPackage(const ProjectSettings& package);

signals:
    void aboutToReset();
    // The whole project was replaced.
    void wasReset();
    void pairsAboutToBeInserted(int row, int count);
    void pairsInserted(int row, int count);
    void pairsAboutToBeRemoved(int row, int count);
    void pairsRemoved(int row, int count);
    void pairAboutToChange(int row);
    void pairChanged(int row);
    void lookChanged();
    void packageChanged();
    void fileNameChanged();
    void modifiedChanged(bool modified);

private:
    std::vector<TDifferenceInfo> fPairs;
    std::vector<PairId> fIds; // fIds[row] names fPairs[row]
    ProjectSettings fPackage;
    GameLook fLook;
    QString fFileName;
    QUndoStack fHistory;
    PairId fLastId = 0;
};

} // namespace quarmel
