/*
 * Lays out the search form and turns its widgets into the plain values that a search or a save
 * works on. An edit of a range entry goes through NumberValidator to validate_number(), which
 * refuses it or lets it stand; the name entry changes between placeholder and typed text as the
 * focus comes and goes. Searching and saving are left to the handlers given to the constructor.
 * The validators, filters and lambdas refer back to the SearchTab object, so it has to exist as
 * long as its widgets are in use.
 */
#include "gui/search_tab.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include "gui/widget_layout.h"
#include "listings/search/entry_check.h"

namespace parvela {
namespace {

// Whether `after` is `before` with one run of characters taken out.
bool is_deletion(const QString& before, const QString& after) {
  // Skips the common start and compares what is left with the end of `before`. From "1234" to "14"
  // the prefix is 1 and "4" matches the last character, so it is a deletion. From "1234" to "15",
  // a selection typed over, "5" does not match "4", and the text is checked as an insertion.
  if (after.size() >= before.size()) return false;
  qsizetype prefix = 0;
  while (prefix < after.size() && after[prefix] == before[prefix]) ++prefix;
  return after.mid(prefix) == before.right(after.size() - prefix);
}

// Runs the tab's key check before every edit of a range entry; the warning
// box comes once the edit has been refused.
// The entry's own text already holds the edit while it is validated, so the
// text before it is kept from the last change.
class NumberValidator : public QValidator {
 public:
  NumberValidator(SearchTab& tab, QLineEdit* entry) : QValidator(entry), tab_(tab), entry_(entry) {
    // textChanged also reports changes made by code, so before_ follows clear() and the inserted
    // defaults too. It starts empty, which fits because the validator is attached to a new, empty
    // entry.
    connect(entry, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
  }

  State validate(QString& input, int&) const override {
    // Qt validates on Enter as well and emits returnPressed only for an acceptable text. Unchanged
    // text passes here, so what a deletion has left unchecked does not block Enter.
    if (input == before_) return Acceptable;
    const auto action = is_deletion(before_, input) ? SearchTab::Action::deletion : SearchTab::Action::insertion;
    // Only Invalid makes the line edit refuse the change; Intermediate would let the characters
    // in.
    return tab_.validate_number(action, input.toStdString(), entry_->objectName().toStdString()) ? Acceptable : Invalid;
  }

 private:
  SearchTab& tab_;
  QLineEdit* entry_;
  QString before_;
};

// Focus in and out of the name entry.
class PlaceholderFocus : public QObject {
 public:
  PlaceholderFocus(SearchTab& tab, QObject* parent) : QObject(parent), tab_(tab) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The event is always passed on afterwards, since the entry needs it for its own focus
    // handling, such as the caret.
    if (event->type() == QEvent::FocusIn) tab_.on_entry_click();
    if (event->type() == QEvent::FocusOut) tab_.on_focusout();
    return QObject::eventFilter(watched, event);
  }

 private:
  SearchTab& tab_;
};

QListWidget* selection_list(QWidget* parent, const QStringList& items) {
  auto* list = new QListWidget(parent);
  // In this mode a click switches one item and leaves the others, so none, some or all can be
  // selected.
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  list->addItems(items);
  // A list box of 6 characters and 3 lines, widened to its longest item.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  set_width_in_characters(list, 6);
  set_height_in_lines(list, 3);
  return list;
}

}  // namespace

SearchTab::SearchTab(UiServices& ui, QWidget* tab, SearchTabHandlers handlers) : ui_(ui), tab_(tab) {
  e_m2_min = range_entry("e_m2_min");
  e_m2_max = range_entry("e_m2_max");
  e_fee_min = range_entry("e_fee_min");
  e_fee_max = range_entry("e_fee_max");
  e_floor_min = range_entry("e_floor_min");
  e_floor_max = range_entry("e_floor_max");
  e_noc_min = range_entry("e_noc_min");
  e_noc_max = range_entry("e_noc_max");
  e_name = new QLineEdit(QString::fromUtf8(listings::kNamePlaceholder), tab);
  e_name->setObjectName(QStringLiteral("e_name"));
  set_name_colour("grey");
  set_width_in_characters(e_name, 22);  // wide enough for the placeholder
  e_name->installEventFilter(new PlaceholderFocus(*this, e_name));
  // street_selection() and floor_type_selection() read these items by index, so their order must
  // change together with those functions.
  entry_street = selection_list(tab, {QStringLiteral("이면"), QStringLiteral("대로변")});
  entry_FL = selection_list(tab, {QStringLiteral("단층"), QStringLiteral("연층"), QStringLiteral("통임대(0층)")});

  auto* grid = new QGridLayout(tab);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  auto* separator = new QFrame(tab);
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);
  separator->setLineWidth(1);
  separator->setFixedHeight(1);
  grid->addWidget(padded(separator, 0, 15), 0, 0, 1, 7);
  const struct {
    const char* label;
    QLineEdit* min;
    QLineEdit* max;
  } rows[] = {{" 필요면적", e_m2_min, e_m2_max},
              {" 임대료", e_fee_min, e_fee_max},
              {" 층", e_floor_min, e_floor_max},
              {" NOC", e_noc_min, e_noc_max}};
  // The four ranges fill rows 1 to 4, and the lists and the name follow in the fixed rows 5 and 6.
  // Another range would mean moving those numbers.
  int row = 1;
  for (const auto& r : rows) {
    grid->addWidget(padded(new QLabel(QString::fromUtf8(r.label), tab), 0, 1), row, 1, Qt::AlignCenter);
    grid->addWidget(padded(r.min, 10, 1), row, 2, Qt::AlignCenter);
    grid->addWidget(padded(new QLabel(QStringLiteral("~"), tab), 1, 1), row, 3, Qt::AlignCenter);
    grid->addWidget(padded(r.max, 10, 1), row, 4, Qt::AlignCenter);
    ++row;
  }
  grid->addWidget(padded(entry_street, 10, 1), 5, 2, Qt::AlignCenter);
  grid->addWidget(padded(entry_FL, 10, 1), 5, 4, Qt::AlignCenter);
  grid->addWidget(padded(new QLabel(QStringLiteral(" 저장명"), tab), 0, 1), 6, 1, Qt::AlignCenter);
  grid->addWidget(padded(e_name, 10, 10), 6, 1, 1, 10, Qt::AlignCenter);
  grid->setRowMinimumHeight(7, 0);
  // The form keeps its natural size at the top left; the room left over
  // goes past the last row and column.
  grid->setRowStretch(9, 1);
  grid->setColumnStretch(11, 1);
  // The column spans of the three buttons overlap: 1 to 3, 2 to 4 and 4 to 6. Each button is
  // centred in its own span, so the widths of the columns above also decide where it stands.
  grid->addWidget(padded(tab_button(QStringLiteral("검색"), tab, handlers.mapping), 1, 20), 8, 1, 1, 3,
                  Qt::AlignCenter);
  grid->addWidget(padded(tab_button(QStringLiteral("초기화"), tab, [this] { clear(); }), 1, 20), 8, 2, 1, 3,
                  Qt::AlignCenter);
  grid->addWidget(padded(tab_button(QStringLiteral("조건저장"), tab, handlers.save), 50, 20), 8, 4, 1, 3,
                  Qt::AlignCenter);

  insert_noc_defaults();
  // Enter in any field of the tab searches, as 검색 does.
  for (QLineEdit* entry :
       {e_m2_min, e_m2_max, e_fee_min, e_fee_max, e_floor_min, e_floor_max, e_noc_min, e_noc_max, e_name}) {
    // The handler is copied into the lambda because `handlers` ends with the constructor. With
    // `tab` as the context the connection goes when the tab widget does.
    QObject::connect(entry, &QLineEdit::returnPressed, tab, [mapping = handlers.mapping] {
      if (mapping) mapping();
    });
  }
}

QLineEdit* SearchTab::range_entry(const char* widget_name) {
  auto* entry = new QLineEdit(tab_);
  entry->setObjectName(QString::fromUtf8(widget_name));
  set_width_in_characters(entry, 6);
  entry->setValidator(new NumberValidator(*this, entry));
  return entry;
}

void SearchTab::insert_noc_defaults() {
  // insert() adds at the cursor and does not replace, so both entries must be empty: "3" put after
  // "10" would give "103".
  e_noc_min->insert(QStringLiteral("3"));
  e_noc_max->insert(QStringLiteral("200"));
}

bool SearchTab::validate_number(Action action, const std::string& value_if_allowed, const std::string& widget_name) {
  // Deletions pass unchecked, so that an entry can always be shortened or emptied, even when the
  // remainder would be refused as typed text.
  if (action != Action::insertion) return true;
  if (listings::number_entry_accepts(value_if_allowed)) return true;
  // The box waits until the refused edit is over.
  QTimer::singleShot(0, tab_, [this, warning = listings::number_entry_warning(widget_name)] {
    ui_.show_message(MessageKind::warning, "입력 오류", warning);
  });
  return false;
}

void SearchTab::set_name_colour(const char* colour) {
  e_name->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromUtf8(colour)));
}

// The placeholder is ordinary text in the entry and is recognised by comparison alone, so a typed
// name equal to it is cleared as well.
void SearchTab::on_entry_click() {
  if (e_name->text() == QString::fromUtf8(listings::kNamePlaceholder)) {
    e_name->clear();
    set_name_colour("black");
  }
}

void SearchTab::on_focusout() {
  // Only an entirely empty entry gets the placeholder back; a single space counts as a name.
  if (e_name->text().isEmpty()) {
    e_name->setText(QString::fromUtf8(listings::kNamePlaceholder));
    set_name_colour("grey");
  }
}

void SearchTab::clear() {
  for (QLineEdit* entry :
       {e_m2_min, e_m2_max, e_fee_min, e_fee_max, e_floor_min, e_floor_max, e_noc_min, e_noc_max, e_name}) {
    entry->clear();
  }
  // Comes after the loop because the defaults need empty entries. A reset form therefore still
  // limits NOC to 3 to 200.
  insert_noc_defaults();
  entry_street->clearSelection();
  entry_FL->clearSelection();
}

listings::RangeEntries SearchTab::range_entries() const {
  // The values are matched to the fields by position, so this order must stay that of
  // RangeEntries.
  return {text_of(e_m2_min),    text_of(e_m2_max),    text_of(e_fee_min), text_of(e_fee_max),
          text_of(e_floor_min), text_of(e_floor_max), text_of(e_noc_min), text_of(e_noc_max)};
}

listings::StreetSelection SearchTab::street_selection() const {
  return {entry_street->item(0)->isSelected(), entry_street->item(1)->isSelected()};
}

listings::FloorTypeSelection SearchTab::floor_type_selection() const {
  return {entry_FL->item(0)->isSelected(), entry_FL->item(1)->isSelected(), entry_FL->item(2)->isSelected()};
}

// While the placeholder is showing, its text is what is read here, so the receiver has to tell it
// from a name.
std::string SearchTab::name() const { return text_of(e_name); }

}  // namespace parvela
