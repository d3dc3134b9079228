/*
 * Asks for one line of text and turns the way the dialog closes into an optional string. The
 * constructor lets body() fill the top of the layout and adds the buttons below; OK stores the
 * text through apply() before closing, and ask() returns what was stored.
 */
#include "gui/custom_dialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace parvela {

CustomDialog::CustomDialog(QWidget* parent, const QString& title) : QDialog(parent) {
  setWindowTitle(title);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  // The layout must already be set, since body() fetches it through layout().
  QWidget* focus = body();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  focus->setFocus();
}

QWidget* CustomDialog::body() {
  auto* grid = new QGridLayout;
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, grid);
  auto* hint = new QLabel(QStringLiteral("빈칸으로 검색 시 전체매물 표시됨"), this);
  hint->setStyleSheet(QStringLiteral("color: grey;"));
  hint->setFont(QFont(QStringLiteral("Arial"), 9));
  hint->setContentsMargins(0, 0, 0, 10);
  grid->addWidget(hint, 0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("매물설명 검색어:"), this), 1, 0, Qt::AlignRight);
  entry_ = new QLineEdit(this);
  entry_->setFixedWidth(entry_->fontMetrics().averageCharWidth() * 20 + 8);
  entry_->setContentsMargins(5, 0, 0, 0);
  grid->addWidget(entry_, 1, 1);
  return entry_;
}

void CustomDialog::apply() { result_ = entry_->text().toStdString(); }

std::optional<std::string> CustomDialog::ask() {
  // Drops the answer of an earlier run, so Cancel gives nullopt, while OK on an empty entry gives
  // an empty string.
  result_.reset();
  exec();
  return result_;
}

}  // namespace parvela
