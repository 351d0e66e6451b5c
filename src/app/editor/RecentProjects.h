#pragma once

#include <QObject>
#include <QSettings>
#include <QStringList>
#include <functional>

class QMenu;

namespace quarmel {

// The project files last opened or saved, newest first, kept among the editor's preferences.
class TRecentProjects : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxCount = 8;

    // Keeps the list in the preferences file (an ini file).
    TRecentProjects(const QString& preferencesFile, QObject* parent = nullptr);

    QStringList files() const { return fFiles; }
    // Puts the file first, once, dropping the oldest beyond MaxCount.
    void add(const QString& file);
    void remove(const QString& file);
    // Drops the files that no longer exist.
    void removeMissing();
    void clear();

    // Fills the menu with the list, each entry opening its file through open, missing files
    // greyed out, then the commands that tidy the list. Refreshes itself before it shows.
    void attachMenu(QMenu& menu, std::function<void(const QString&)> open);

private:
    void setFiles(QStringList files);
    void fillMenu(QMenu& menu);

    QSettings fStore;
    QStringList fFiles;
    std::function<void(const QString&)> fOpen;
};

} // namespace quarmel
