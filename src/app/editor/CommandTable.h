#pragma once

#include <QKeySequence>
#include <functional>
#include <span>

class QAction;
class QIcon;
class QObject;
class QWidget;

namespace quarmel {

// One command as the menus and toolbars show it. The name is the QAction's object name, by
// which the language files reach it.
struct CommandText {
    const char* name;
    const char* caption;
    const char* hint;
    QKeySequence shortcut;
    const char* icon = nullptr;
};

// Makes a QAction of owner's for every row.
void CreateCommands(QObject& owner, std::span<const CommandText> commands);

// A command made by CreateCommands, by its name, among owner's children and theirs.
QAction* FindCommand(const QObject& owner, const QString& name);

// Runs work whenever the command is triggered; an Error it raises is shown over parent.
void OnTriggered(QAction* command, QWidget* parent, std::function<void()> work);

// One of the program's own icons, by its name.
QIcon ProgramIcon(const char* name);

} // namespace quarmel
