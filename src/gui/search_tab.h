// The search form of the 검색 tab: the eight range entries with their key
// check, the two selection lists, the name entry with its grey placeholder,
// and the reset. The buttons call the handlers they are given; Enter in any
// entry of the tab calls that of 검색.
#pragma once

#include <functional>
#include <string>

#include <QPointer>

#include "listings/conditions/condition_name.h"
#include "listings/search/search_ranges.h"
#include "ui/ui_services.h"

class QLineEdit;
class QListWidget;
class QWidget;

namespace parvela {

struct SearchTabHandlers {
  std::function<void()> mapping;  // 검색
  std::function<void()> save;     // 조건저장
};

class SearchTab {
 public:
  SearchTab(UiServices& ui, QWidget* tab, SearchTabHandlers handlers);

  // The key check: an insertion is allowed when the whole resulting text is
  // empty, "-" or a real number; otherwise the warning box and a refusal.
  // Deletions are always allowed.
  enum class Action { insertion, deletion };
  bool validate_number(Action action, const std::string& value_if_allowed, const std::string& widget_name);

  void on_entry_click();
  void on_focusout();
  void clear();

  listings::RangeEntries range_entries() const;
  listings::StreetSelection street_selection() const;
  listings::FloorTypeSelection floor_type_selection() const;
  std::string name() const;  // the name entry's text, the placeholder included

  QPointer<QLineEdit> e_m2_min, e_m2_max, e_fee_min, e_fee_max, e_floor_min, e_floor_max, e_noc_min, e_noc_max;
  QPointer<QLineEdit> e_name;
  QPointer<QListWidget> entry_street, entry_FL;

 private:
  QLineEdit* range_entry(const char* widget_name);
  // The NOC entries' starting values, inserted as a user's insertion would,
  // so that the key check judges them.
  void insert_noc_defaults();
  void set_name_colour(const char* colour);

  UiServices& ui_;
  QWidget* tab_;
};

}  // namespace parvela
