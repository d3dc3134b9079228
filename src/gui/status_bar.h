// The foot of the main window, in two lines. The upper one names the tables
// the load could not read and stays for the whole run; the lower one tells
// what failed in the last user action and stays until the next action
// begins. A line too long for the window ends in "…" and keeps its whole
// text as its tooltip; a line with nothing to say takes no room.
#pragma once

#include <string>
#include <vector>

#include <QPointer>

class QLabel;
class QWidget;

namespace parvela {

class StatusBar {
 public:
  // Builds the bar as a child of `window`; the caller places `widget()`.
  explicit StatusBar(QWidget* window);

  QWidget* widget() const { return bar_; }

  // The Korean lines of the load, in load order; shown one after the other.
  void show_load_notices(const std::vector<std::string>& notices);
  void show_failure(const std::string& text);
  void clear_failure();

  QPointer<QLabel> load_notice, failure;

 private:
  void update_visibility();

  QPointer<QWidget> bar_;
};

}  // namespace parvela
