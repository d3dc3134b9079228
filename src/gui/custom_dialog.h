// The modal description dialog of the search: a grey hint, "매물설명 검색어:"
// and an entry that holds the focus, with the standard OK and Cancel (Enter
// and Escape). Its result is the entry's text after OK, nothing otherwise.
#pragma once

#include <optional>
#include <string>

#include <QDialog>

class QLineEdit;

namespace parvela {

class CustomDialog : public QDialog {
 public:
  CustomDialog(QWidget* parent, const QString& title);

  // Runs the dialog until it closes.
  std::optional<std::string> ask();

  QLineEdit* entry() const { return entry_; }

 private:
  // Builds the widgets and returns the one that takes the focus.
  QWidget* body();
  void apply();

  QLineEdit* entry_ = nullptr;
  std::optional<std::string> result_;
};

}  // namespace parvela
