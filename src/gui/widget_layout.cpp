/*
 * Sizes widgets from their font metrics, with the text they hold at the moment of the call as the
 * lower bound of the width. set_width_in_characters takes the larger of the requested width and
 * text_width, which picks its measure by widget type. The sizes are fixed, so a text or font set
 * later does not adjust them, and callers fill a widget before sizing it if its content is to
 * count.
 */
#include "gui/widget_layout.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace parvela {
namespace {

// Measures line by line because a button's text may hold line breaks: lines of 30 and 42 pixels
// need 42, not their sum.
int widest_line(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// The width the widget's own text needs, frame and margins included.
int text_width(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->sizeHint().width();
  const QStyle* style = widget->style();
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    return widest_line(button->fontMetrics(), button->text()) + 2 * style->pixelMetric(QStyle::PM_ButtonMargin) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
  }
  if (const auto* entry = qobject_cast<const QLineEdit*>(widget)) {
    // As QLineEdit::sizeHint counts its frame and inner margins (2 px a
    // side), and room for the cursor after the text, which would otherwise
    // scroll the text's start out of sight.
    QStyleOptionFrame option;
    option.initFrom(entry);
    option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, entry);
    const QMargins text = entry->textMargins() + entry->contentsMargins();
    const int cursor = style->pixelMetric(QStyle::PM_TextCursorWidth, &option, entry);
    // A text of 50 pixels with a 1-pixel cursor and no margins gives 50 + 1 + 4 = 55, to which the
    // style then adds the frame.
    const QSize inner(
        entry->fontMetrics().horizontalAdvance(entry->text()) + cursor + 2 * 2 + text.left() + text.right(),
        entry->fontMetrics().height());
    return style->sizeFromContents(QStyle::CT_LineEdit, &option, inner, entry).width();
  }
  if (const auto* list = qobject_cast<const QListWidget*>(widget)) {
    // Room is kept for the scroll bar even while it is hidden, unless the policy rules it out, so
    // its appearance does not cover the items.
    const int scroll_bar =
        list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : list->verticalScrollBar()->sizeHint().width();
    return list->sizeHintForColumn(0) + 2 * list->frameWidth() + scroll_bar;
  }
  // For other widget types zero lets the requested number of characters decide.
  return 0;
}

}  // namespace

void set_width_in_characters(QWidget* widget, int characters) {
  // The frame and the inner margins of entries and buttons come on top.
  widget->setFixedWidth(std::max(widget->fontMetrics().averageCharWidth() * characters + 12, text_width(widget)));
}

void set_height_in_lines(QWidget* widget, int lines) {
  // An empty list has no row to measure and falls through to the font's line spacing. Otherwise
  // the first row stands for all: 5 lines of 17 pixels with a 1-pixel frame give 87.
  if (const auto* list = qobject_cast<const QListWidget*>(widget); list && list->count() > 0) {
    widget->setFixedHeight(list->sizeHintForRow(0) * lines + 2 * list->frameWidth());
    return;
  }
  widget->setFixedHeight(widget->fontMetrics().lineSpacing() * lines + 10);
}

QPushButton* tab_button(const QString& text, QWidget* parent, const std::function<void()>& handler) {
  auto* button = new QPushButton(text, parent);
  set_width_in_characters(button, 6);
  set_height_in_lines(button, 2);
  // The handler is copied into the lambda, so the caller's object may go away; with the parent as
  // context, the connection ends when the parent is destroyed.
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
  // The box takes over the widget's present parent, and the layouts then move the widget into the
  // box. The caller must therefore place the returned box, not the widget.
  auto* box = new QWidget(widget->parentWidget());
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  // Spacers of a preferred size that may shrink to nothing.
  row->addSpacerItem(new QSpacerItem(horizontal, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
  row->addWidget(widget);
  row->addSpacerItem(new QSpacerItem(horizontal, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
  column->addSpacerItem(new QSpacerItem(0, vertical, QSizePolicy::Minimum, QSizePolicy::Preferred));
  column->addLayout(row);
  column->addSpacerItem(new QSpacerItem(0, vertical, QSizePolicy::Minimum, QSizePolicy::Preferred));
  return box;
}

}  // namespace parvela
