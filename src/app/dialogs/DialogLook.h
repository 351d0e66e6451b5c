#pragma once

#include <QPixmap>

class QDialog;

namespace quarmel {

// A dialog of fixed client size with a title bar that holds only the close box.
void SetFixedFrame(QDialog& dialog, int width, int height);

// The small pictures of the dialogs, drawn by the program itself.

// A blue disc with a white "i", size by size pixels.
QPixmap InformationPicture(int size);

// The 20 by 20 mark of a folder check: a green tick when valid, a red cross when not.
QPixmap PathStatePicture(bool valid);

} // namespace quarmel
