/*
 * Generates the market once and passes the same districts to each writer, so the tables, day files
 * and saved conditions describe the same listings. The writers share one OutputFolder, whose keys
 * are returned at the end.
 */
#include "sample_data.h"

#include "day_files.h"
#include "listing_files.h"
#include "listing_model.h"
#include "output_folder.h"
#include "register_files.h"
#include "saved_conditions.h"

namespace parvela::sample_data {

std::vector<std::string> write_sample_data(const SampleOptions& options) {
  const std::vector<District> market = generate_market(options.scale, options.seed);
  OutputFolder out(options.out);
  // Table by table, each in the order Gangnam, Gangbuk, Gangdong, as the loader reads them.
  for (const District& district : market) write_description_file(out, district, options.seed);
  for (const District& district : market) write_parking_file(out, district);
  for (const District& district : market) write_contract_file(out, district, options.seed);
  for (const District& district : market) write_listing_file(out, district);
  // The day files and company folder span districts, so each takes the whole market.
  write_day_files(out, market, options.scale, options.seed);
  write_company_folder(out, market, options.company, options.seed);
  return out.keys();
}

}  // namespace parvela::sample_data
