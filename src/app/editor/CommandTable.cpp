#include "editor/CommandTable.h"

#include <QAction>
#include <QIcon>

namespace quarmel {

void CreateCommands(QObject& owner, std::span<const CommandText> commands) {
    for (const CommandText& command : commands) {
        auto* act = new QAction(QString::fromUtf8(command.caption), &owner);
        act->setObjectName(QString::fromLatin1(command.name));
        act->setToolTip(QString::fromUtf8(command.hint));
        act->setStatusTip(QString::fromUtf8(command.hint));
        act->setShortcut(command.shortcut);
        if (command.icon)
            act->setIcon(ProgramIcon(command.icon));
    }
}

QAction* FindCommand(const QObject& owner, const QString& name) {
    return owner.findChild<QAction*>(name);
}

QIcon ProgramIcon(const char* name) {
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

} // namespace quarmel
