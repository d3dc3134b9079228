#include "gui/daily_tab.h"

#include <QGridLayout>
#include <QListWidget>
#include <QMouseEvent>

#include "gui/widget_layout.h"

namespace parvela {
namespace {

// Only a double-click with the left button opens a day.
class LeftDoubleClick : public QObject {
 public:
  LeftDoubleClick(std::function<void()> handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The press before a double-click has already selected the entry under
    // the pointer.
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        handler_) {
      handler_();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

DailyTab::DailyTab(QWidget* tab, const std::vector<std::string>& entries, std::function<void()> creat_newmap) {
  auto* layout = new QGridLayout(tab);
  list = new QListWidget(tab);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Sized after its entries, so that each shows whole.
  for (const std::string& entry : entries) list->addItem(QString::fromStdString(entry));
  set_width_in_characters(list, 15);
  set_height_in_lines(list, 15);
  layout->addWidget(list, 0, 0, Qt::AlignCenter);
  list->viewport()->installEventFilter(new LeftDoubleClick(std::move(creat_newmap), list));
}

std::optional<std::string> DailyTab::selected_entry() const { return selected_text(list); }

}  // namespace parvela
