#pragma once

#include <QPixmap>

namespace quarmel {

// The publish wizard's own pictures, drawn by the program itself.

// A green phone with a package arrow, the wizard's top icon.
QPixmap PackagePicture(int size);
// A golden key before a grey box, the illustration of the key store page.
QPixmap KeyStorePicture(int size);

} // namespace quarmel
