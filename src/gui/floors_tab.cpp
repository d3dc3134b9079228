/*
 * Builds the floor-combination form and reads it back as unparsed text. The constructor creates
 * the fields with the defaults of a FloorForm, puts each in a labelled row and ties the button to
 * the handler. The handler receives no values, so whoever supplies it has to fetch them through
 * form().
 */
#include "gui/floors_tab.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widget_layout.h"

namespace parvela {
namespace {

// One row: the label on the left with 5 px after it, then the field; 2 px
// above and below, which give way when the window is short of room.
void add_row(QVBoxLayout* rows, const char* label, QWidget* field) {
  // The field's present parent becomes the row's parent, so the field must be created on the form
  // first; adding it to the layout below then moves it into the row.
  auto* row = new QWidget(field->parentWidget());
  row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);  // stretched across
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  // The label arrives as plain char data and is decoded as UTF-8, so the literals passed in must
  // be encoded that way.
  auto* text = new QLabel(QString::fromUtf8(label), row);
  set_width_in_characters(text, 14);
  layout->addWidget(text);
  layout->addWidget(field);
  // Takes the spare width, keeping label and field together at the left.
  layout->addStretch();
  rows->addWidget(padded(row, 0, 2));
}

QLineEdit* form_entry(QWidget* parent, const std::string& initial) {
  auto* entry = new QLineEdit(QString::fromStdString(initial), parent);
  // Sets the visible width only; longer input is still accepted and scrolls.
  set_width_in_characters(entry, 10);
  return entry;
}

}  // namespace

FloorsTab::FloorsTab(QWidget* tab, std::function<void()> search_floors) {
  auto* outer = new QVBoxLayout(tab);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* form = new QWidget(tab);
  form->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);  // stretched across
  outer->addWidget(padded(form, 10, 10));
  outer->addStretch();
  auto* rows = new QVBoxLayout(form);
  rows->setContentsMargins(0, 0, 0, 0);
  // With no spacing here, the gap between two rows comes from their padding alone: 2 px below one
  // plus 2 px above the next, 4 px.
  rows->setSpacing(0);
  // The entries start with the form's own defaults.
  const listings::FloorForm initial;
  min_floors = form_entry(form, initial.min_floors);
  max_floors = form_entry(form, initial.max_floors);
  target_area = form_entry(form, initial.target);
  area_margin = form_entry(form, initial.margin);
  max_price = form_entry(form, initial.price);
  required_floors = form_entry(form, initial.required);
  excluded_floors = form_entry(form, initial.excluded);
  station = form_entry(form, initial.station);
  consecutive = new QCheckBox(form);
  add_row(rows, "최소 층수:", min_floors);
  add_row(rows, "최대 층수:", max_floors);
  add_row(rows, "목표 면적(평):", target_area);
  add_row(rows, "면적 오차(평):", area_margin);
  add_row(rows, "최대 임대료:", max_price);
  add_row(rows, "필수 층:", required_floors);
  add_row(rows, "제외 층:", excluded_floors);
  add_row(rows, "전철역:", station);
  add_row(rows, "연속된 층:", consecutive);
  auto* button = new QPushButton(QStringLiteral("검색"), form);
  set_width_in_characters(button, 10);
  rows->addWidget(padded(button, 0, 10), 0, Qt::AlignHCenter);
  // The form is the connection's context, so the handler is dropped with it. The test inside
  // matters because calling an empty std::function throws.
  QObject::connect(button, &QPushButton::clicked, form, [search_floors = std::move(search_floors)] {
    if (search_floors) search_floors();
  });
}

listings::FloorForm FloorsTab::form() const {
  listings::FloorForm form;
  form.min_floors = text_of(min_floors);
  form.max_floors = text_of(max_floors);
  form.target = text_of(target_area);
  form.margin = text_of(area_margin);
  form.price = text_of(max_price);
  form.required = text_of(required_floors);
  form.excluded = text_of(excluded_floors);
  form.station = text_of(station);
  // Dereferences the check box directly, so form() may be called only while the tab's widgets
  // exist.
  form.consecutive = consecutive->isChecked();
  return form;
}

}  // namespace parvela
