#include "gui/widget_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace parvela {

void set_width_in_characters(QWidget* widget, int characters) {
  // The frame and the inner margins of entries and buttons come on top.
  widget->setFixedWidth(widget->fontMetrics().averageCharWidth() * characters + 12);
}

void set_height_in_lines(QWidget* widget, int lines) {
  widget->setFixedHeight(widget->fontMetrics().lineSpacing() * lines + 10);
}

QPushButton* tab_button(const QString& text, QWidget* parent, const std::function<void()>& handler) {
  auto* button = new QPushButton(text, parent);
  set_width_in_characters(button, 6);
  set_height_in_lines(button, 2);
  QObject::connect(button, &QPushButton::clicked, parent, [handler] {
    if (handler) handler();
  });
  return button;
}

std::string text_of(const QLineEdit* entry) { return entry->text().toStdString(); }

std::optional<std::string> selected_text(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) return std::nullopt;
  return selected.front()->text().toStdString();
}

QWidget* padded(QWidget* widget, int horizontal, int vertical) {
  auto* box = new QWidget(widget->parentWidget());
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
  layout->addWidget(widget);
  return box;
}

}  // namespace parvela
