#include "gui/conditions_tab.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "gui/widget_layout.h"

namespace parvela {
ConditionsTab::ConditionsTab(QWidget* tab, const std::vector<std::string>& entries, ConditionsTabHandlers handlers) {
  auto* grid = new QGridLayout(tab);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  Saved_S_List_Label = new QLabel(QStringLiteral("저장된 검색조건 목록"), tab);
  grid->addWidget(padded(Saved_S_List_Label, 10, 0), 0, 0, 1, 3);
  button_update = tab_button(QStringLiteral("신규매물\n보기"), tab, handlers.update);
  grid->addWidget(padded(button_update, 0, 5), 0, 2, 1, 3, Qt::AlignCenter);
  button_dele = tab_button(QStringLiteral("조건삭제"), tab, handlers.dele);
  grid->addWidget(padded(button_dele, 0, 5), 0, 4, 1, 3, Qt::AlignCenter);
  SSL_Box = new QListWidget(tab);
  SSL_Box->setSelectionMode(QAbstractItemView::SingleSelection);
  // 35 characters is wider than the window: the list takes the tab's width,
  // cuts long entries with "…" and shows each whole in its tooltip.
  SSL_Box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SSL_Box->setTextElideMode(Qt::ElideRight);
  SSL_Box->setMinimumWidth(SSL_Box->fontMetrics().averageCharWidth() * 10);
  const int line = SSL_Box->fontMetrics().height();
  SSL_Box->setMinimumHeight(line * 5 + 2 * SSL_Box->frameWidth());
  SSL_Box->setMaximumHeight(line * 15 + 2 * SSL_Box->frameWidth());
  grid->addWidget(padded(SSL_Box, 10, 1), 13, 0, 5, 5);
  // The list takes the room below the buttons, up to its 15 lines.
  grid->setRowStretch(13, 1);
  grid->setColumnStretch(5, 1);
  for (const std::string& entry : entries) append_entry(entry);
  // A double-click selects the entry under the pointer before `load` reads it.
  QObject::connect(SSL_Box, &QListWidget::itemDoubleClicked, tab, [load = handlers.load](QListWidgetItem* item) {
    item->setSelected(true);
    if (load) load();
  });
}

std::optional<std::string> ConditionsTab::selected_entry() const { return selected_text(SSL_Box); }

void ConditionsTab::append_entry(const std::string& entry) {
  auto* item = new QListWidgetItem(QString::fromStdString(entry), SSL_Box);
  item->setToolTip(item->text());
}

void ConditionsTab::remove_selected_entry() {
  qDeleteAll(SSL_Box->selectedItems());
  // The list would move the selection to the next entry, which a second
  // press of 조건삭제 would then delete.
  SSL_Box->selectionModel()->clear();
}

}  // namespace parvela
