/*
 * Turns static command rows into QActions owned by a QObject, finds them again by object name, and
 * routes their triggers through error reporting. Icons come from the program's resources.
 * CreateCommands must run before any FindCommand lookup of those names. Names should be unique
 * among the owner's descendants, because a lookup returns only one match.
 */
#include "editor/CommandTable.h"

#include "dialogs/ErrorGuard.h"

#include <QAction>
#include <QIcon>
#include <utility>

namespace quarmel {

void CreateCommands(QObject& owner, std::span<const CommandText> commands) {
    for (const CommandText& command : commands) {
        // The owner is the QObject parent, so the action is deleted together with it.
        auto* act = new QAction(QString::fromUtf8(command.caption), &owner);
        // Latin-1 is enough because names are plain identifiers; FindCommand matches on this exact
        // string.
        act->setObjectName(QString::fromLatin1(command.name));
        act->setToolTip(QString::fromUtf8(command.hint));
        // The same hint serves as tooltip and status-bar text; an empty hint leaves both empty.
        act->setStatusTip(QString::fromUtf8(command.hint));
        act->setShortcut(command.shortcut);
        // A null icon pointer leaves the action without an icon instead of loading a missing
        // resource.
        if (command.icon)
            act->setIcon(ProgramIcon(command.icon));
    }
}

QAction* FindCommand(const QObject& owner, const QString& name) {
    // findChild searches recursively through all descendants and returns null when no action has
    // that name.
    return owner.findChild<QAction*>(name);
}

void OnTriggered(QAction* command, QWidget* parent, std::function<void()> work) {
    // The action itself is the connection's context, so the connection goes away when the action
    // is deleted.
    QObject::connect(command, &QAction::triggered, command, Reporting(parent, std::move(work)));
}

QIcon ProgramIcon(const char* name) {
    // A name such as "build" becomes the resource path ":/icons/build.svg".
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

} // namespace quarmel
