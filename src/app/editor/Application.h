#pragma once

#include <QApplication>
#include <QLockFile>

namespace quarmel {

// The program: shows every error that no command handled, and runs once per user.
// The editor's own preferences (an ini file), apart from the settings of the game.
QString EditorPreferencesFile();

class TQuarmelApplication : public QApplication {
    Q_OBJECT
public:
    TQuarmelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // False when another instance of the program runs for this user.
    bool claimSingleInstance();

private:
    QLockFile fInstanceLock;
};

} // namespace quarmel
