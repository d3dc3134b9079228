// The 조건저장 tab: "저장된 검색조건 목록", the buttons "신규매물\n보기" and
// "조건삭제", and the list of saved conditions `SSL_Box`, whose entries are
// the briefing files' names, cut to the window's width with each whole in
// its tooltip; a double-click on an entry runs `load`.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace parvela {

struct ConditionsTabHandlers {
  std::function<void()> update;  // 신규매물 보기
  std::function<void()> dele;    // 조건삭제
  std::function<void()> load;    // double-click on an entry
};

class ConditionsTab {
 public:
  ConditionsTab(QWidget* tab, const std::vector<std::string>& entries, ConditionsTabHandlers handlers);

  std::optional<std::string> selected_entry() const;
  void append_entry(const std::string& entry);
  // Leaves no entry selected, so that nothing is deleted by mistake next.
  void remove_selected_entry();

  QPointer<QLabel> Saved_S_List_Label;
  QPointer<QPushButton> button_update, button_dele;
  QPointer<QListWidget> SSL_Box;
};

}  // namespace parvela
