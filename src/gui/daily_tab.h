// The 신규매물 tab: one list box of publication days ("{date text} 신규매물")
// in the middle of the tab; a left double-click runs `creat_newmap`.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

class QListWidget;
class QWidget;

namespace parvela {

class DailyTab {
 public:
  DailyTab(QWidget* tab, const std::vector<std::string>& entries, std::function<void()> creat_newmap);

  std::optional<std::string> selected_entry() const;

  QPointer<QListWidget> list;
};

}  // namespace parvela
