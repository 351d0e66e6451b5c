#include "dialogs/FolderBrowser.h"

#include "dialogs/Prompter.h"

namespace quarmel {

QString BrowseForFolder(const QString& title, QWidget* parent) {
    // For the life of the program: the folder the last call returned.
    static QString lastFolder;
    lastFolder = Prompter().folderName(parent, title, lastFolder);
    return lastFolder;
}

} // namespace quarmel
