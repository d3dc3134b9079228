/*
 * Supplies the read options for a data file, compares its column names with those the program
 * reads, and turns listing columns of mixed cells into numbers. What the two checks find does not
 * stop them: it goes to the console in English and is appended to the caller's `notices` in Korean
 * for the user. A cell that cannot be read as a number becomes missing, and the row itself stays
 * in the table.
 */
#include "listings/tables/data_file_checks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "listings/tables/basement_floor.h"
#include "listings/tables/columns.h"
#include "table/casts.h"
#include "table/text_form.h"

namespace parvela::listings {
namespace {

using table::ColumnName;

// Indexed by DataFile::district, so the order has to match that numbering; at() in district()
// throws for a number past the end.
constexpr std::array<std::string_view, 3> kDistricts{"강남", "강북", "강동"};

std::string district(const DataFile& file) { return std::string(kDistricts.at(file.district)); }

// The file as the broker knows it: "강북 매물 파일 gangbuk(light).csv.gz".
std::string file_words(const DataFile& file) {
  // Indexed by the value of DataTable, so the words must stand in the order of the enumeration,
  // and a new table needs its own entry here.
  constexpr std::array<std::string_view, 4> kTables{"매물 설명", "주차", "계약 추정", "매물"};
  return district(file) + " " + std::string(kTables[static_cast<size_t>(file.table)]) + " 파일 " + file.key;
}

// The columns each table's files must carry: every column that a
// preparation step, a search, a map page or a tab reads.
const std::vector<std::string_view>& read_columns(DataTable table) {
  // The lists are static because the function returns a reference, which must outlive the call.
  static const std::vector<std::string_view> descriptions{col::description, col::location, col::lot_number,
                                                          col::floor,       col::rent,     col::listing_link};
  static const std::vector<std::string_view> parking{col::location, col::indoor_self_park, col::outdoor_self_park,
                                                     col::indoor_mechanical, col::outdoor_mechanical};
  static const std::vector<std::string_view> contracts{col::contract_address, col::floor, col::first_upload,
                                                       col::estimated_contract};
  static const std::vector<std::string_view> listings{
      col::location,        col::lot_number,    col::road_address,     col::floor,    col::total_floors,
      col::exclusive_area,  col::contract_area, col::footprint,        col::deposit,  col::rent,
      col::maintenance_fee, col::listing_link,  col::approval_date,    col::latitude, col::longitude,
      col::building_code,   col::station,       col::station_distance, col::brokerage};
  // There is no default label, so a compiler can warn when a table is added without a case;
  // listings leaves the switch and takes the final return.
  switch (table) {
    case DataTable::descriptions: return descriptions;
    case DataTable::parking: return parking;
    case DataTable::contracts: return contracts;
    case DataTable::listings: break;
  }
  return listings;
}

// Whether `name` is `column` with a copy number: "보증금.1".
bool is_copy_of(const ColumnName& name, std::string_view column) {
  if (!name.is_text()) return false;
  const std::string_view text = name.text();
  // The size test comes first: it keeps the index of the point in range and demands something
  // after it. "보증금." fails here by its size and "보증금액" by the missing point, while "보증금.a" fails
  // at the digits below.
  if (text.size() <= column.size() + 1 || !text.starts_with(column) || text[column.size()] != '.') return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(column.size()) + 1, text.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The columns read_number_cells converts. range_condition later reads floor, exclusive area, rent
// and maintenance fee as numbers, so texts left in them would matter to the search.
constexpr std::array<std::string_view, 6> kNumberColumns{col::floor,   col::exclusive_area, col::contract_area,
                                                         col::deposit, col::rent,           col::maintenance_fee};

// 해당층 with every basement text replaced by its floor number.
table::Column basement_floors_read(const table::Column& floors) {
  table::ColumnBuilder builder(floors.size());
  for (size_t r = 0; r < floors.size(); ++r) {
    const table::Cell cell = floors.cell(r);
    // The kind is tested before text() is asked for. Texts such as "3" or "지하층" yield no basement
    // floor and are passed on as written, which leaves the decision to to_number and lets a notice
    // quote the file's own wording.
    const std::optional<int64_t> basement =
        cell.kind() == table::CellKind::text ? basement_floor(cell.text()) : std::nullopt;
    if (basement) {
      builder.append_integer(*basement);
    } else {
      builder.append(cell);
    }
  }
  return std::move(builder).finish();
}

void name_cells(const DataFile& file, std::string_view column, const table::Cell& first, size_t line, size_t count,
                std::ostream& console, std::vector<std::string>& notices) {
  // One line and one notice cover the whole column: the first unreadable cell is quoted as an
  // example and the rest are only counted.
  const std::string value = table::cell_text(first);
  console << file.key << " line " << line << ": " << column << " \"" << value << "\" is not a number; " << count
          << (count == 1 ? " cell" : " cells") << " of " << column << " read as missing" << std::endl;
  std::string notice = file_words(file) + " " + std::to_string(line) + "번째 줄의 " + std::string(column) + " 값 \"" +
                       value + "\"은(는) 숫자가 아니어서 빈 값으로 읽었습니다.";
  // `count` includes the quoted cell, so the total is worth adding only from two upwards.
  if (count > 1) notice += " 이 열에서 숫자가 아닌 값 " + std::to_string(count) + "개를 빈 값으로 읽었습니다.";
  notices.push_back(notice + " 해당 매물은 검색 결과에서 빠질 수 있습니다.");
}

}  // namespace

table::ReadOptions read_options(DataTable table) {
  table::ReadOptions options;
  // Lot numbers are marked as text for the three tables other than contracts, parking included,
  // although read_columns does not ask for that column there.
  if (table != DataTable::contracts) options.text_columns.insert(ColumnName(col::lot_number));
  return options;
}

std::string unread_notice(const DataFile& file) {
  const std::string d = district(file);
  switch (file.table) {
    case DataTable::descriptions:
      return d + " 매물 설명 파일을 읽지 못했습니다. 상세설명 검색 결과에 " + d + " 매물이 빠집니다.";
    case DataTable::parking:
      return d + " 주차 파일을 읽지 못했습니다. 검색 결과에서 " + d + " 건물의 주차 대수가 0으로 나옵니다.";
    case DataTable::contracts:
      return d + " 계약 추정 파일을 읽지 못했습니다. 검색 결과에 " + d +
             " 매물의 최초 업로드날짜와 예상계약시점이 빠집니다.";
    case DataTable::listings: break;
  }
  return d + " 매물 파일을 읽지 못했습니다. 검색 결과에 " + d + " 매물이 빠집니다.";
}

void check_columns(const DataFile& file, const std::vector<ColumnName>& names, std::ostream& console,
                   std::vector<std::string>& notices) {
  // Only reports; the table is not touched. read_number_cells copes by itself with a column that
  // is absent, since it skips it.
  for (const std::string_view column : read_columns(file.table)) {
    const bool present = std::find(names.begin(), names.end(), ColumnName(column)) != names.end();
    const auto copy =
        std::find_if(names.begin(), names.end(), [&](const ColumnName& n) { return is_copy_of(n, column); });
    const std::string name(column);
    // A column present without a numbered copy passes silently. With both "보증금" and "보증금.1" the
    // plain name is the one used, and the user is told so.
    if (present && copy != names.end()) {
      console << "Column " << name << " more than once in " << file.key << "; the first is read" << std::endl;
      notices.push_back(file_words(file) + "에 " + name + " 열이 두 번 이상 있습니다. 첫 번째 " + name +
                        " 열을 읽었습니다.");
    } else if (!present) {
      // With "보증금.1" but no "보증금", the copy is not taken as a substitute; its name goes into both
      // messages so the user can see which heading to correct. An empty string marks that there is
      // no copy to name.
      const std::string renamed = copy == names.end() ? "" : copy->display();
      console << "Column " << name << " missing in " << file.key
              << (renamed.empty() ? "" : "; " + renamed + " is not read as " + name) << std::endl;
      notices.push_back(file_words(file) + "에 " + name + " 열이 없습니다" +
                        (renamed.empty() ? "" : "(" + renamed + " 열은 " + name + " 열로 읽지 않습니다)") +
                        ". 이 파일의 " + name + " 값은 모두 빈 값으로 읽었습니다.");
    }
  }
}

table::Table read_number_cells(const DataFile& file, table::Table listings, const table::RowLines& lines,
                               std::ostream& console, std::vector<std::string>& notices) {
  for (const std::string_view name : kNumberColumns) {
    const ColumnName column_name(name);
    const table::Column* column = listings.find(column_name);
    // A column of numbers as the reader gave it is left as it is.
    if (!column || column->kind() != table::ColumnKind::mixed) continue;
    // Basement texts must become numbers before the general conversion, or "지하2" would be counted
    // as unreadable. The result is a separate column, kept beside `numbers` for the comparison
    // below.
    const table::Column written = name == col::floor ? basement_floors_read(*column) : *column;
    table::Column numbers = table::to_number(written);
    std::optional<size_t> first;
    size_t count = 0;
    for (size_t r = 0; r < numbers.size(); ++r) {
      // Missing now but not before means the cell held something that is no number. For cells
      // "30", "협의", an empty one and "문의", `first` becomes 1 and `count` 2; the empty cell is not
      // held against the file.
      if (numbers.is_missing(r) && !written.is_missing(r)) {
        if (!first) first = r;
        ++count;
      }
    }
    // `first` is a row index, and line_of turns it into the line of the file, where the user can
    // find the cell.
    if (first) name_cells(file, name, written.cell(*first), lines.line_of(*first), count, console, notices);
    // Done even when no cell was refused, because a mixed column whose texts all read as numbers
    // still has to be replaced by its converted form.
    listings.set_column(column_name, std::move(numbers));
  }
  return listings;
}

}  // namespace parvela::listings
