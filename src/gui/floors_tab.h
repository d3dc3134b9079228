// The 연층조합 tab: the nine rows of the floor-combination form (labels 14
// characters wide, entries 10, the check box without text) and "검색".
#pragma once

#include <functional>

#include <QPointer>

#include "listings/floors/floor_search_parameters.h"

class QCheckBox;
class QLineEdit;
class QWidget;

namespace parvela {

class FloorsTab {
 public:
  FloorsTab(QWidget* tab, std::function<void()> search_floors);

  // The entries' texts and the check box as they stand.
  listings::FloorForm form() const;

  QPointer<QLineEdit> min_floors, max_floors, target_area, area_margin, max_price, required_floors, excluded_floors,
      station;
  QPointer<QCheckBox> consecutive;
};

}  // namespace parvela
