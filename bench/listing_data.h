// Synthetic data files at the size of a real day's data, for the benchmarks:
// listings in Gangnam's dongs with a description of about 300 Korean
// characters each, and contract estimates. The same seed gives the same
// bytes.
#pragma once

#include <xlsxwriter.h>

#include <cstddef>
#include <string>

namespace parvela::bench {

// The main file's columns with 상세데이터 and a few columns nothing reads.
std::string listing_csv(std::size_t rows, unsigned seed);

// 주소, 해당층, 최초 업로드날짜 (date cells), 예상계약시점 (for two in three),
// 전용면적 and 월세.
void fill_contracts(lxw_workbook* workbook, std::size_t rows, unsigned seed);

}  // namespace parvela::bench
