// Table operations at the size of a day's data: the join of search rows with
// the contract estimates, and the search's eight-comparison range filter.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "table/arithmetic.h"
#include "table/condition.h"
#include "table/join.h"
#include "table/number_view.h"
#include "table/regex.h"
#include "table/select.h"
#include "table/table.h"

namespace parvela::table {
namespace {

// Measures a left join, a range filter, a two-word text search and the dropping of duplicates on
// random tables. Small helpers generate single columns, listing_rows() puts them together, and
// estimate_rows() draws its keys from the finished listings so that the join finds partners. Each
// benchmark seeds its own generator and builds its input before the timed loop, so a run depends
// neither on the order of the benchmarks nor on which are selected.
constexpr size_t kListings = 110'000;
constexpr size_t kEstimates = 200'000;

std::string dong_name(std::mt19937& rng) {
  static const char* kDongs[] = {"역삼동", "삼성동", "논현동", "청담동", "대치동", "신사동", "압구정동",
                                 "개포동", "수유동", "미아동", "번동",   "우이동", "천호동", "길동",
                                 "둔촌동", "명일동", "고덕동", "상일동", "성내동", "암사동"};
  return kDongs[rng() % std::size(kDongs)];
}

// Two lots in three get a sub-number, as in "123-7"; the others are a bare "123". It also serves
// as filler for other text columns, such as dates and codes.
std::string lot_number(std::mt19937& rng) {
  std::string lot = std::to_string(1 + rng() % 900);
  if (rng() % 3 != 0) lot += "-" + std::to_string(1 + rng() % 40);
  return lot;
}

// Takes a plain function pointer, so a lambda can be passed only if it captures nothing; what
// varies has to come from the generator.
Column texts(size_t rows, std::mt19937& rng, std::string (*make)(std::mt19937&)) {
  ColumnBuilder b(rows);
  for (size_t r = 0; r < rows; ++r) b.append_text(make(rng));
  return std::move(b).finish();
}

Column uniform_reals(size_t rows, std::mt19937& rng, double low, double high) {
  std::uniform_real_distribution<double> d(low, high);
  std::vector<double> v(rows);
  for (double& x : v) x = d(rng);
  return Column::reals(std::move(v));
}

Column floors(size_t rows, std::mt19937& rng) {
  std::vector<int64_t> v(rows);
  // Floors from -3 to 20. The cast comes before the subtraction because the draw is unsigned and 0
  // - 3 would wrap around.
  for (int64_t& f : v) f = static_cast<int64_t>(rng() % 24) - 3;
  return Column::integers(std::move(v));
}

// Listing rows with the columns of the prepared main table (28), keys drawn
// so that most rows find one or more estimates.
Table listing_rows(std::mt19937& rng) {
  auto description = [](std::mt19937& g) { return "역세권 코너 " + std::to_string(g() % 100000) + " 주차 가능"; };
  // Entries of a braced list are evaluated from left to right, so the columns draw from rng in the
  // order written. Moving or inserting a column changes the content of all columns after it.
  return Table({{"소재지", texts(kListings, rng, dong_name)},
                {"지번", texts(kListings, rng, lot_number)},
                {"해당층", floors(kListings, rng)},
                {"보증금", uniform_reals(kListings, rng, 500, 50000)},
                {"월세", uniform_reals(kListings, rng, 50, 3000)},
                {"관리비", uniform_reals(kListings, rng, 0, 300)},
                {"전용면적", uniform_reals(kListings, rng, 10, 2000)},
                {"계약면적", uniform_reals(kListings, rng, 10, 2500)},
                {"위도", uniform_reals(kListings, rng, 37.4, 37.7)},
                {"경도", uniform_reals(kListings, rng, 126.9, 127.2)},
                {"매물링크", texts(kListings, rng, description)},
                {"도로명주소", texts(kListings, rng, description)},
                {"EV", texts(kListings, rng, dong_name)},
                {"연층여부", texts(kListings, rng, dong_name)},
                {"총층", floors(kListings, rng)},
                {"건축면적", uniform_reals(kListings, rng, 50, 900)},
                {"사용승인일", texts(kListings, rng, lot_number)},
                {"건물관리코드", texts(kListings, rng, lot_number)},
                {"지하철역", texts(kListings, rng, dong_name)},
                {"거리", uniform_reals(kListings, rng, 0, 2000)},
                {"전용율", uniform_reals(kListings, rng, 50, 100)},
                {"연층지수", uniform_reals(kListings, rng, 0, 5)},
                {"용도", texts(kListings, rng, dong_name)},
                {"방향", texts(kListings, rng, dong_name)},
                {"등록일", texts(kListings, rng, lot_number)},
                {"비고", texts(kListings, rng, description)},
                {"주차", floors(kListings, rng)},
                {"승강기", floors(kListings, rng)}});
}

// Contract estimates: seven in ten carry the key of a listing, so a listing
// meets about 1.3 estimates on average; the rest are keys of no listing.
Table estimate_rows(const Table& listings, std::mt19937& rng) {
  // The fixed "-0" and "-1" keep the month at 01 to 09 and the day at 10 to 19, so every date
  // exists, such as "2024-03-17".
  auto day = [](std::mt19937& g) { return "2024-0" + std::to_string(1 + g() % 9) + "-1" + std::to_string(g() % 10); };
  const Column& dong = listings.column("소재지");
  const Column& lot = listings.column("지번");
  auto floor = listings.column("해당층").integer_values();
  ColumnBuilder dongs(kEstimates), lots(kEstimates);
  std::vector<int64_t> estimate_floors(kEstimates);
  for (size_t r = 0; r < kEstimates; ++r) {
    size_t from = rng() % listings.row_count();
    bool of_listing = rng() % 10 < 7;
    dongs.append_text(dong.cell(from).text());
    // Dong and floor are taken from the listing in either case; the lot alone decides whether the
    // key fits. A fresh lot with a leading 9, say "9123-7", stands in for the listing's own in
    // three rows out of ten.
    lots.append_text(of_listing ? std::string(lot.cell(from).text()) : "9" + lot_number(rng));
    estimate_floors[r] = floor[from];
  }
  return Table({{"소재지", std::move(dongs).finish()},
                {"지번", std::move(lots).finish()},
                {"해당층", Column::integers(std::move(estimate_floors))},
                {"최초 업로드날짜", texts(kEstimates, rng, day)},
                {"예상계약시점", texts(kEstimates, rng, day)}});
}

void BM_LeftJoinListingsWithEstimates(benchmark::State& state) {
  std::mt19937 rng(7);
  Table left = listing_rows(rng);
  // Needs the finished left table, and goes on with the same generator, so a change to
  // listing_rows() changes the estimates too.
  Table right = estimate_rows(left, rng);
  size_t rows = 0;
  for (auto _ : state) {
    // No key columns are passed. The names the two tables have in common are 소재지, 지번 and 해당층, so
    // giving an estimate column the name of another listing column would add a fourth.
    Table joined = left_join(left, right);
    rows = joined.row_count();
    benchmark::DoNotOptimize(joined);
  }
  state.counters["output_rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_LeftJoinListingsWithEstimates)->Unit(benchmark::kMillisecond)->MinTime(2.0);

struct Ranges {
  double fee_min, fee_max, m2_min, m2_max, floor_min, floor_max, noc_min, noc_max;
};

// A typical search, and one so broad that nearly every row passes.
constexpr Ranges kNarrow{100, 1500, 30, 150, 1, 10, 5, 15};
// Generated floors lie between -3 and 20, and rent plus fee stays within 3,300, so these bounds
// cut nothing off. The filter then has to copy out the whole table.
constexpr Ranges kBroad{0, 1e9, 0, 1e9, -10, 100, 0, 1e9};

// The range predicate built from whole-column arithmetic and comparisons.
Condition range_by_columns(const Table& t, const Ranges& r) {
  // Each step makes a whole new column. A rent of 100 and a fee of 20 on 66 square metres give a
  // cost of 120, about 20 평 and a noc of about 6.
  Column fee = arithmetic(t.column("월세"), Arithmetic::plus, t.column("관리비"));
  Column pyeong = arithmetic(t.column("전용면적"), Arithmetic::divide, Value(3.3));
  Column noc = arithmetic(fee, Arithmetic::divide, pyeong);
  const Column& area = t.column("전용면적");
  const Column& floor = t.column("해당층");
  // The && here joins two whole conditions and does not stop early: all eight comparisons run over
  // every row, however few rows pass the first. That is the main difference from range_by_rows().
  return compare(fee, Comparison::greater_equal, Value(r.fee_min)) &&
         compare(fee, Comparison::less_equal, Value(r.fee_max)) &&
         compare(area, Comparison::greater_equal, Value((r.m2_min - 1) * 3.3)) &&
         compare(area, Comparison::less_equal, Value((r.m2_max + 1) * 3.3)) &&
         compare(floor, Comparison::greater_equal, Value(r.floor_min)) &&
         compare(floor, Comparison::less_equal, Value(r.floor_max)) &&
         compare(noc, Comparison::greater_equal, Value(r.noc_min)) &&
         compare(noc, Comparison::less_equal, Value(r.noc_max));
}

// The same predicate row by row over number views (NaN compares false).
Condition range_by_rows(const Table& t, const Ranges& r) {
  NumberView rent(t.column("월세")), fee(t.column("관리비")), area(t.column("전용면적")), floor(t.column("해당층"));
  // Worked out once instead of for each row. The bounds are in 평 and widened by one on each side:
  // 30 to 150 becomes 29 * 3.3 = 95.7 to 151 * 3.3 = 498.3 square metres.
  double area_min = (r.m2_min - 1) * 3.3, area_max = (r.m2_max + 1) * 3.3;
  return Condition::where(t.row_count(), [&](size_t i) {
    double cost = rent[i] + fee[i];
    double noc = cost / (area[i] / 3.3);
    double f = floor[i];
    // These are ordinary boolean tests, so a row is left at the first one that fails.
    return cost >= r.fee_min && cost <= r.fee_max && area[i] >= area_min && area[i] <= area_max && f >= r.floor_min &&
           f <= r.floor_max && noc >= r.noc_min && noc <= r.noc_max;
  });
}

// The predicate is a template argument, so both versions run through the same body. The fixed seed
// gives them the same table, which makes their times and kept_rows comparable.
template <Condition (*Predicate)(const Table&, const Ranges&)>
void BM_RangeFilter(benchmark::State& state) {
  std::mt19937 rng(11);
  Table t = listing_rows(rng);
  // Argument 0 selects the narrow ranges, any other value the broad ones; the registrations below
  // use 0 and 1.
  const Ranges& ranges = state.range(0) == 0 ? kNarrow : kBroad;
  size_t kept = 0;
  for (auto _ : state) {
    // The predicate is built inside the loop, so the time covers both the condition and the
    // copying of the kept rows.
    Table result = filter(t, Predicate(t, ranges));
    kept = result.row_count();
    benchmark::DoNotOptimize(result);
  }
  state.counters["kept_rows"] = static_cast<double>(kept);
}
BENCHMARK(BM_RangeFilter<range_by_columns>)
    ->Name("BM_RangeFilterByColumns")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RangeFilter<range_by_rows>)->Name("BM_RangeFilterByRows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Descriptions of about 300 Korean characters (some 900 bytes of UTF-8).
Column descriptions(std::mt19937& rng) {
  // All three words of the search benchmark are in this list. A text holds about a hundred draws
  // from sixteen words, so nearly every text contains any given word at least once.
  static const char* kWords[] = {"역세권", "코너", "주차", "가능", "대로변", "신축", "인테리어", "엘리베이터",
                                 "사무실", "상가", "층고", "채광", "좋은",   "위치", "즉시",     "입주"};
  ColumnBuilder b(kListings);
  std::string text;
  for (size_t r = 0; r < kListings; ++r) {
    text.clear();
    while (text.size() < 900) text += std::string(kWords[rng() % std::size(kWords)]) + " ";
    b.append_text(text);
  }
  return std::move(b).finish();
}

// Two words, the second searched only where the first matched; a plain word
// and a pattern with a look-ahead.
void BM_DescriptionTwoWordSearch(benchmark::State& state) {
  std::mt19937 rng(17);
  Column texts = descriptions(rng);
  // Argument 0 needs 주차 directly after 엘리베이터, a chance of 1 in 256 at any one place, so many texts
  // fail and are spared the second search. Argument 1 accepts any other continuation, which nearly
  // every text offers, so the second word is searched almost everywhere.
  Regex first(state.range(0) == 0 ? "엘리베이터 주차" : "엘리베이터 (?!주차)");
  Regex second("신축");
  size_t hits = 0;
  for (auto _ : state) {
    Condition found = contains(texts, second, contains(texts, first));
    hits = found.count();
    benchmark::DoNotOptimize(found);
  }
  state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_DescriptionTwoWordSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DropDuplicatesKeepLast(benchmark::State& state) {
  std::mt19937 rng(13);
  Table t = listing_rows(rng);
  // 월세 is drawn from a continuous range, so two rows hardly ever agree in all four keys. The time
  // is mostly that of comparing keys and copying a nearly complete table.
  std::vector<ColumnName> keys{"월세", "해당층", "EV", "연층여부"};
  for (auto _ : state) benchmark::DoNotOptimize(drop_duplicates(t, keys, Keep::last));
}
BENCHMARK(BM_DropDuplicatesKeepLast)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvela::table

BENCHMARK_MAIN();
