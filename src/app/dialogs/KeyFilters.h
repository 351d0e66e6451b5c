#pragma once

class QLineEdit;

namespace quarmel {

// Key filters guard an edit box against characters it must not hold. Each installs itself on
// the edit box (owned by it) and judges every change the user makes, typed or pasted, dropped
// or put in by an input method, as if its characters were typed one after the other: a change
// holding a refused character is refused whole and the text stays as it was. Text the program
// sets with setText is taken as it stands.

// Digits, "-" and "."; no 0 typed at the very start of the text unless it replaces a selection.
void FilterIntegerKey(QLineEdit& edit);
// Digits and "."; no 0 typed at the very start of the text unless it replaces a selection.
void FilterUnsignedKey(QLineEdit& edit);
// Digits, ",", "-" and "."; no 0 typed at the very start of the text unless it replaces a
// selection.
void FilterFloatKey(QLineEdit& edit);
// Everything but \ / : * ? " < > |, each refused with a message.
void FilterFileNameKey(QLineEdit& edit);
// Everything but : * ? " < > |, each refused with a message.
void FilterDirectoryKey(QLineEdit& edit);

} // namespace quarmel
