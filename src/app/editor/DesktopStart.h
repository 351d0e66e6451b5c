#pragma once

#include <QString>
#include <QStringList>

namespace quarmel {

class TfrmMain;

// The project file named on the command line (quarmel [GAME.xml]) as an absolute path; empty
// when none is named. --help and --version print and end the program.
QString ProjectArgument(const QStringList& arguments);

// Opens fileName in the editor as the desktop asked: the window comes to the front, unsaved
// changes are asked about first. While a dialog of the editor is open, it waits until it closes.
void OpenFromDesktop(TfrmMain& window, const QString& fileName);

// A logout, a shutdown or a kill: the recovery copy of unsaved changes is written, then the
// program ends without questions and removes its work folders.
void EndOnTermination(TfrmMain& window);

} // namespace quarmel
