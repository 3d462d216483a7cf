#pragma once

#include <QAccessible>
#include <QString>
#include <functional>

class QWidget;

namespace sa {

// A widget's texts for assistive technology, made when they are asked for: the text of a kind,
// or a null string for the toolkit's own.
using TAccessibleTexts = std::function<QString(QAccessible::Text)>;

// What assistive technology finds inside a widget: its child widgets, or nothing, where the
// widget stands for all that it holds (a picture drawn by widgets that are no controls).
enum class TAccessibleChildren { Shown, Hidden };

// Whether assistive technology reads the widget's name as its text too, character by character,
// as it reads a text field: for a label whose text is what it holds.
enum class TAccessibleReading { NameOnly, NameAsText };

// Gives `widget` a role and texts for assistive technology, for as long as it lives. To be
// called before anything asks for the widget's accessible interface.
void MakeAccessible(QWidget* widget, QAccessible::Role role, TAccessibleTexts texts,
                    TAccessibleChildren children = TAccessibleChildren::Shown,
                    TAccessibleReading reading = TAccessibleReading::NameOnly);

// Adds `child`, an interface with no widget of its own, to what assistive technology finds in
// `widget`, after its child widgets, while `widget` is made accessible by MakeAccessible.
void AddAccessibleChild(QWidget* widget, QAccessibleInterface* child);

// Tells assistive technology that a text of the widget has changed (NameChanged,
// DescriptionChanged); while none is active, this costs a test of one flag.
void AnnounceChange(QWidget* widget, QAccessible::Event change);
// Tells it that the widget's name, read as its text, changed from `before` to `now`: as a new
// name and as the text replaced.
void AnnounceNewText(QWidget* widget, const QString& before, const QString& now);

}  // namespace sa
