// Reading the data files at the size of a real day's data: a gzip CSV of
// 110,000 listings with a long Korean description each, and an XLSX sheet of
// 200,000 rows. Also the peak memory a read takes on top of its input.
#include <benchmark/benchmark.h>
#include <zip.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "table/csv_reader.h"
#include "table/xlsx_reader.h"
#include "reader_fixture.h"

namespace {

using parvela::table::Table;
using parvela::table::testing::gzip;
using parvela::table::testing::xlsxwriter_workbook;

const char* const kWords[] = {"역세권", "신축", "사무실", "임대", "주차", "가능", "엘리베이터", "대로변", "코너",
                              "인테리어", "상가", "무권리", "즉시입주", "채광", "좋은", "통유리", "회의실",
                              "탕비실", "화장실", "내부", "깔끔한", "렌트프리", "협의", "전층", "사용",
                              "강남역", "도보", "분", "거리", "유동인구", "많은", "추천", "매물입니다"};
const char* const kDongs[] = {"역삼동", "삼성동", "논현동", "대치동", "청담동", "신사동", "압구정동", "도곡동"};
const char* const kStations[] = {"강남역", "역삼역", "선릉역", "삼성역", "신논현역", "학동역"};

std::string description(std::mt19937& random) {
  std::string text;
  std::size_t characters = 0;
  while (characters < 300) {
    const std::string word = kWords[random() % std::size(kWords)];
    text += word;
    characters += word.size() / 3;
    text += random() % 12 == 0 ? ", " : " ";
    characters += 1;
  }
  return '"' + text + '"';
}

std::string listing_csv(std::size_t rows) {
  std::mt19937 random(20240305);
  std::string csv =
      "상세데이터,소재지,지번,도로명주소,해당층,총층,전용면적,계약면적,건축면적,보증금,월세,관리비,매물링크,"
      "사용승인일,위도,경도,건물관리코드,지하철역,거리,EV,용도,방향,등록번호,비고,층구분\n";
  for (std::size_t i = 0; i < rows; ++i) {
    const unsigned floor = random() % 24;
    std::ostringstream row;
    row << description(random) << ",서울특별시 강남구 " << kDongs[random() % std::size(kDongs)] << ','
        << random() % 900 + 1 << '-' << random() % 40 << ",테헤란로 " << random() % 500 << ','
        << static_cast<int>(floor) - 3 << ',' << floor + random() % 10 << ',' << (random() % 30000) / 100.0
        << ',' << (random() % 50000) / 100.0 << ',' << (random() % 5 ? std::to_string(random() % 900) + ".5㎡" : "-")
        << ',' << random() % 50 * 1000 << ',' << random() % 900 + 50 << ',' << (random() % 300) / 10.0
        << ",a" << 2400000000 + i << ',' << 1980 + random() % 44 << "0315," << 37.49 + (random() % 1000) / 1e5
        << ',' << 127.02 + (random() % 1000) / 1e5 << ',' << 1168010100 + random() % 100000 << ','
        << kStations[random() % std::size(kStations)] << ',' << random() % 1500 << "m,부동산" << random() % 300
        << ",업무시설,남향," << i << ",," << (floor % 3 ? "지상" : "지하") << '\n';
    csv += row.str();
  }
  return csv;
}

void fill_contracts(lxw_workbook* workbook, std::size_t rows) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* date = workbook_add_format(workbook);
  format_set_num_format(date, "yyyy-mm-dd hh:mm");
  const char* header[] = {"주소", "해당층", "최초 업로드날짜", "예상계약시점", "전용면적", "월세"};
  for (lxw_col_t c = 0; c < 6; ++c) worksheet_write_string(sheet, 0, c, header[c], nullptr);
  std::mt19937 random(7);
  for (lxw_row_t r = 1; r <= rows; ++r) {
    const std::string address = std::string(kDongs[random() % std::size(kDongs)]) + ' ' +
                                std::to_string(random() % 900 + 1) + '-' + std::to_string(random() % 40);
    worksheet_write_string(sheet, r, 0, address.c_str(), nullptr);
    worksheet_write_number(sheet, r, 1, static_cast<int>(random() % 24) - 3, nullptr);
    lxw_datetime first = {2023, static_cast<int>(random() % 12) + 1, static_cast<int>(random() % 28) + 1,
                          static_cast<int>(random() % 24), 0, 0};
    worksheet_write_datetime(sheet, r, 2, &first, date);
    if (random() % 3) {
      lxw_datetime let = {2024, static_cast<int>(random() % 12) + 1, 1, 9, 30, 0};
      worksheet_write_datetime(sheet, r, 3, &let, date);
    }
    worksheet_write_number(sheet, r, 4, (random() % 30000) / 100.0, nullptr);
    worksheet_write_number(sheet, r, 5, random() % 900 + 50, nullptr);
  }
}

// Resident and peak resident memory in bytes (Linux /proc); 0 elsewhere.
std::size_t proc_status(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key + ":")) return std::stoull(line.substr(key.size() + 1)) * 1024;
  return 0;
}

// Starts a new peak: the kernel sets the peak back to the present size.
bool reset_peak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// The uncompressed size of every entry of a zip archive.
std::size_t unzipped_size(const std::string& bytes) {
  zip_error_t error;
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  std::size_t total = 0;
  for (zip_int64_t i = 0; archive && i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0) total += stat.size;
  }
  if (archive) zip_discard(archive);
  return total;
}

// Peak and held memory of one read, measured before the timed reads so that
// memory they freed but the allocator kept does not hide the figures.
template <typename Read>
void measure_memory(benchmark::State& state, const std::string& input, std::size_t uncompressed, Read read) {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  if (!reset_peak()) return;
  const std::size_t before = proc_status("VmRSS");
  const Table table = read(input);
  const std::size_t peak = proc_status("VmHWM") - before;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  const std::size_t held = proc_status("VmRSS") - before;
  state.counters["table_MB"] = static_cast<double>(held) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_uncompressed"] = static_cast<double>(peak) / static_cast<double>(uncompressed);
}

template <typename Read>
void measure(benchmark::State& state, const std::string& input, std::size_t uncompressed, Read read) {
  measure_memory(state, input, uncompressed, read);
  std::size_t rows = 0;
  for (auto _ : state) {
    const Table table = read(input);
    rows = table.row_count();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["input_MB"] = static_cast<double>(input.size()) / 1e6;
  state.counters["uncompressed_MB"] = static_cast<double>(uncompressed) / 1e6;
}

void BM_read_gzip_csv_110k_listings(benchmark::State& state) {
  static const std::string csv = listing_csv(110000);
  static const std::string packed = gzip(csv);
  measure(state, packed, csv.size(), [](const std::string& bytes) { return parvela::table::read_gzip_csv(bytes); });
}
BENCHMARK(BM_read_gzip_csv_110k_listings)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_read_xlsx_200k_rows(benchmark::State& state) {
  static const std::string bytes = xlsxwriter_workbook([](lxw_workbook* w) { fill_contracts(w, 200000); });
  measure(state, bytes, unzipped_size(bytes), [](const std::string& b) { return parvela::table::read_xlsx(b); });
}
BENCHMARK(BM_read_xlsx_200k_rows)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
