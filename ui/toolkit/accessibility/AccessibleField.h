#pragma once

class QLineEdit;

namespace sa {

// Gives `field` an interface for assistive technology of the program's own, for as long as it
// lives: the toolkit's says that each character's text attributes run from it to itself, and a
// screen reader that trusts that (Orca 43) reads the field's text without its last character.
// To be called before anything asks for the field's accessible interface.
void MakeFieldAccessible(QLineEdit* field);

}  // namespace sa
