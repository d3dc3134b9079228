// Small helpers for laying out the main window's widgets the way its forms
// are specified, inside the fixed window: sizes in characters and lines
// that never cut a widget's own text, and padding around a widget that
// gives way before any widget does when the window has too little room.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class QString;
class QWidget;

namespace parvela {

// Fixes the width to `characters` average characters of the widget's font,
// or to the width its text needs when that is more (a Hangul syllable is
// about two average characters wide): a label's or button's text, a line
// entry's text as it stands, a list's widest item.
void set_width_in_characters(QWidget* widget, int characters);
// Fixes the height to `lines` lines of the widget's font; a list takes
// `lines` of its items.
void set_height_in_lines(QWidget* widget, int lines);
// A button of 6 characters by 2 lines, as the tabs' buttons are, that runs
// `handler` when it is set.
QPushButton* tab_button(const QString& text, QWidget* parent, const std::function<void()>& handler);
// The entry's text as UTF-8.
std::string text_of(const QLineEdit* entry);
// The text of the list's first selected item; nothing when none is selected.
std::optional<std::string> selected_text(const QListWidget* list);
// A container holding `widget` with up to `horizontal` / `vertical` pixels
// of space on each side: the space shrinks when the window is short of room.
QWidget* padded(QWidget* widget, int horizontal, int vertical);

}  // namespace parvela
