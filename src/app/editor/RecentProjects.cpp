/*
 * Keeps a list of project file paths, newest first, in an ini file through QSettings, and builds a
 * menu from it. Every path goes through normalized, so one file written two ways counts once; the
 * constructor also drops empty and repeated entries read from the store. Each change goes through
 * setFiles, which writes the list and syncs it at once. attachMenu stores the open callback and
 * creates the two tidy commands that fillMenu looks up by name each time the menu is about to
 * show.
 */
#include "editor/RecentProjects.h"

#include "editor/CommandTable.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace quarmel {

namespace {

const QString ListKey = QStringLiteral("RecentProjects/files");

const CommandText TidyCommands[] = {
    {"actRemoveMissingProjects", "Remove missing projects", "", {}},
    {"actClearRecentProjects", "Clear the list", "", {}},
};

// Makes the path absolute against the current folder and resolves "." and ".." parts and doubled
// separators, so "./p" and "p" compare equal.
QString normalized(const QString& file) {
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

} // namespace

TRecentProjects::TRecentProjects(const QString& preferencesFile, QObject* parent)
    : QObject(parent)
    , fStore(preferencesFile, QSettings::IniFormat) {
    QStringList files;
    for (const QString& file : fStore.value(ListKey).toStringList())
        if (!file.isEmpty() && !files.contains(normalized(file)))
            files << normalized(file);
    // Reading caps the list at MaxCount: a store holding ten distinct paths keeps its first eight.
    fFiles = files.mid(0, MaxCount);
}

void TRecentProjects::add(const QString& file) {
    QStringList files = fFiles;
    // Removing before prepending moves a listed file to the front rather than listing it twice:
    // [a, b, c] with add(b) gives [b, a, c].
    files.removeAll(normalized(file));
    files.prepend(normalized(file));
    setFiles(files.mid(0, MaxCount));
}

void TRecentProjects::remove(const QString& file) {
    QStringList files = fFiles;
    files.removeAll(normalized(file));
    setFiles(files);
}

void TRecentProjects::removeMissing() {
    QStringList files;
    for (const QString& file : fFiles)
        if (QFileInfo::exists(file))
            files << file;
    setFiles(files);
}

void TRecentProjects::clear() {
    setFiles({});
}

void TRecentProjects::setFiles(QStringList files) {
    fFiles = std::move(files);
    fStore.setValue(ListKey, fFiles);
    // Writes the change to the file now rather than waiting for the store to flush later.
    fStore.sync();
}

void TRecentProjects::attachMenu(QMenu& menu, std::function<void(const QString&)> open) {
    fOpen = std::move(open);
    menu.setObjectName(QStringLiteral("mnuRecentProjects"));
    // The list's own commands outlive the menu's entries, which are made anew each time.
    CreateCommands(*this, TidyCommands);
    connect(FindCommand(*this, QStringLiteral("actRemoveMissingProjects")), &QAction::triggered,
            this, [this] { removeMissing(); });
    connect(FindCommand(*this, QStringLiteral("actClearRecentProjects")), &QAction::triggered, this,
            [this] { clear(); });
    // Rebuilt before each showing, so the greyed-out entries reflect whether each file exists at
    // that moment.
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] { fillMenu(menu); });
    fillMenu(menu);
}

// Entry n (from 1) is the action "actRecentProject<n>": "&n name  folder".
void TRecentProjects::fillMenu(QMenu& menu) {
    menu.clear(); // deletes the entries, which the menu owns
    for (int i = 0; i < fFiles.size(); ++i) {
        const QFileInfo info(fFiles[i]);
        // For "/work/p" at position 1 the text is "&1 p  (/work)"; the ampersand makes the digit
        // the entry's accelerator.
        auto* entry = new QAction(
            QStringLiteral("&%1 %2  (%3)").arg(i + 1).arg(info.fileName(), info.path()), &menu);
        entry->setObjectName(QStringLiteral("actRecentProject%1").arg(i + 1));
        entry->setEnabled(info.exists());
        // The path is copied into the handler, so the entry opens that file even if the list
        // changes first.
        connect(entry, &QAction::triggered, this, [this, file = fFiles[i]] { fOpen(file); });
        menu.addAction(entry);
    }
    menu.addSeparator();
    for (const char* name : {"actRemoveMissingProjects", "actClearRecentProjects"}) {
        QAction* command = FindCommand(*this, QString::fromLatin1(name));
        // The tidy commands are enabled whenever the list has entries, even when no file is
        // missing.
        command->setEnabled(!fFiles.isEmpty());
        menu.addAction(command);
    }
}

} // namespace quarmel
