/*
 * Makes up benchmark input from fixed word lists and a seeded Mersenne Twister: one function
 * returns CSV text, the other fills a worksheet in the caller's workbook. Each passes its one
 * generator by reference through the helpers, so adding, dropping or reordering a draw changes the
 * values after it for the same seed. Changing the length of a word list does so too, as words are
 * picked modulo that length.
 */
#include "listing_data.h"

#include <iterator>
#include <random>
#include <sstream>

namespace parvela::bench {
namespace {

const char* const kWords[] = {"역세권",   "신축",     "사무실",   "임대",   "주차",      "가능",     "엘리베이터",
                              "대로변",   "코너",     "인테리어", "상가",   "무권리",    "즉시입주", "채광",
                              "좋은",     "통유리",   "회의실",   "탕비실", "화장실",    "내부",     "깔끔한",
                              "렌트프리", "협의",     "전층",     "사용",   "강남역",    "도보",     "분",
                              "거리",     "유동인구", "많은",     "추천",   "매물입니다"};
const char* const kDongs[] = {"역삼동", "삼성동", "논현동", "대치동", "청담동", "신사동", "압구정동", "도곡동"};
const char* const kStations[] = {"강남역", "역삼역", "선릉역", "삼성역", "신논현역", "학동역"};

std::string description(std::mt19937& random) {
  std::string text;
  std::size_t characters = 0;
  while (characters < 300) {
    const std::string word = kWords[random() % std::size(kWords)];
    text += word;
    // A Hangul syllable takes three bytes in UTF-8: 역세권 is 9 bytes, counted as 3. With words of at
    // most five syllables the count ends between 300 and 305.
    characters += word.size() / 3;
    text += random() % 12 == 0 ? ", " : " ";
    characters += 1;
  }
  // The quotes keep the commas inside the text from splitting the CSV field; no word holds a
  // quote, so nothing needs escaping.
  return '"' + text + '"';
}

std::string dong(std::mt19937& random) { return kDongs[random() % std::size(kDongs)]; }

std::string lot(std::mt19937& random) {
  return std::to_string(random() % 900 + 1) + '-' + std::to_string(random() % 40);
}

// The main file's columns with the descriptions in front and a few columns
// nothing reads after them.
std::string header() {
  // Twenty-five names, which row() must match in number and order.
  return "상세데이터,소재지,지번,도로명주소,해당층,총층,전용면적,계약면적,건축면적,보증금,월세,관리비,매물링크,"
         "사용승인일,위도,경도,건물관리코드,지하철역,거리,EV,용도,방향,등록번호,비고,층구분\n";
}

// The values are drawn in the order the columns are written, so that a seed
// gives the bytes it always gave.
std::string row(std::mt19937& random, std::size_t i) {
  const unsigned floor = random() % 24;
  std::ostringstream out;
  out << description(random) << ",서울특별시 강남구 " << dong(random) << ',' << random() % 900 + 1 << '-'
      << random() % 40 << ",테헤란로 " << random() % 500 << ',' << static_cast<int>(floor) - 3 << ','
      << floor + random() % 10 << ',' << (random() % 30000) / 100.0 << ',' << (random() % 50000) / 100.0 << ','
      << (random() % 5 ? std::to_string(random() % 900) + ".5㎡" : "-") << ',' << random() % 50 * 1000 << ','
      << random() % 900 + 50 << ',' << (random() % 300) / 10.0 << ",a" << 2400000000 + i << ',' << 1980 + random() % 44
      << "0315," << 37.49 + (random() % 1000) / 1e5 << ',' << 127.02 + (random() % 1000) / 1e5 << ','
      << 1168010100 + random() % 100000 << ',' << kStations[random() % std::size(kStations)] << ',' << random() % 1500
      << "m,부동산" << random() % 300 << ",업무시설,남향," << i << ",," << (floor % 3 ? "지상" : "지하") << '\n';
  return out.str();
}

}  // namespace

std::string listing_csv(std::size_t rows, unsigned seed) {
  std::mt19937 random(seed);
  std::string csv = header();
  for (std::size_t i = 0; i < rows; ++i) csv += row(random, i);
  return csv;
}

// The caller still has to close the workbook. Row 0 holds the header, so data rows run from 1 to
// `rows`.
void fill_contracts(lxw_workbook* workbook, std::size_t rows, unsigned seed) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  lxw_format* date = workbook_add_format(workbook);
  // Excel stores dates as serial numbers; without this format the cells would show as plain
  // numbers.
  format_set_num_format(date, "yyyy-mm-dd hh:mm");
  const char* header[] = {"주소", "해당층", "최초 업로드날짜", "예상계약시점", "전용면적", "월세"};
  for (lxw_col_t c = 0; c < 6; ++c) worksheet_write_string(sheet, 0, c, header[c], nullptr);
  std::mt19937 random(seed);
  for (lxw_row_t r = 1; r <= rows; ++r) {
    const std::string address = dong(random) + ' ' + lot(random);
    worksheet_write_string(sheet, r, 0, address.c_str(), nullptr);
    worksheet_write_number(sheet, r, 1, static_cast<int>(random() % 24) - 3, nullptr);
    lxw_datetime first = {2023,
                          static_cast<int>(random() % 12) + 1,
                          static_cast<int>(random() % 28) + 1,
                          static_cast<int>(random() % 24),
                          0,
                          0};
    worksheet_write_datetime(sheet, r, 2, &first, date);
    if (random() % 3) {
      // The upload dates all lie in 2023, so this one is always later.
      lxw_datetime let = {2024, static_cast<int>(random() % 12) + 1, 1, 9, 30, 0};
      worksheet_write_datetime(sheet, r, 3, &let, date);
    }
    worksheet_write_number(sheet, r, 4, (random() % 30000) / 100.0, nullptr);
    worksheet_write_number(sheet, r, 5, random() % 900 + 50, nullptr);
  }
}

}  // namespace parvela::bench
