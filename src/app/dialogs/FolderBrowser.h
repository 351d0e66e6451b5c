#pragma once

#include <QString>

class QWidget;

namespace quarmel {

// Asks for a folder with the folder dialog, modal over parent. The dialog opens on the folder
// the previous call returned, or where the desktop chooses when that call was cancelled or
// there was none. Returns the chosen folder's full path, or empty text when cancelled.
QString BrowseForFolder(const QString& title, QWidget* parent = nullptr);

} // namespace quarmel
