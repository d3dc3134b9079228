// Writes the starting corpora of the fuzz targets into <dir>/{target}: small
// valid inputs that reach every branch of the readers' formats and of the
// other parsers, so the fuzzer mutates from there.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/reader_fixture.h"

namespace {

namespace fs = std::filesystem;
using parvela::table::testing::gzip;
using parvela::table::testing::workbook_parts;
using parvela::table::testing::xlsxwriter_workbook;
using parvela::table::testing::zip_archive;

// The folder must already exist, because an ofstream creates none. Binary mode keeps the "\r\n" of
// a CSV seed and the bytes of gzip and zip seeds unchanged on Windows, and the temporary stream
// closes the file before the function returns.
void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The parsers of the store's replies, the download's header, the sign-in
// reply and the saved-condition names read texts: one seed file each.
void write_text_seeds(const fs::path& dir) {
  // Each pair is a target's folder name and its inputs, some of them meant to be refused: a user
  // record that is an array, or one that names COMPANY twice. In the two nested records the outer
  // object is a level too, so 63 arrays reach depth 64 and 64 arrays reach 65.
  const std::vector<std::pair<const char*, std::vector<std::string>>> seeds = {
      {"s3_replies",
       {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ListBucketResult xmlns=\"http://s3.amazonaws.com/doc/"
        "2006-03-01/\"><Name>b</Name><Prefix>update/</Prefix><Contents><Key>update/&#xB370;&amp;1.txt</Key>"
        "<Size>3</Size></Contents><Contents><Key>update/b.txt</Key></Contents><IsTruncated>true</IsTruncated>"
        "<NextContinuationToken>tok+/=</NextContinuationToken></ListBucketResult>",
        "<ListBucketResult><IsTruncated>false</IsTruncated></ListBucketResult>",
        "<Error><Code>NoSuchKey</Code><Message>The specified key does not exist.</Message></Error>",
        "<Error><Code>SlowDown</Code><Message>Reduce your request rate.</Message></Error>",
        "<InitiateMultipartUploadResult><Bucket>b</Bucket><Key>k</Key><UploadId>u-1</UploadId>"
        "</InitiateMultipartUploadResult>",
        "<CompleteMultipartUploadResult><ETag>\"e\"</ETag></CompleteMultipartUploadResult>",
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"y\">]><Error><Code>&e;</Code></Error>"}},
      {"content_disposition",
       {"attachment; filename=\"Parvela_v1.0.0_setup.exe\"", "attachment; filename=setup.exe",
        "attachment; filename*=UTF-8''%ED%8C%8C%EB%B2%A8%EB%9D%BC.exe; filename=\"fallback.exe\"",
        "attachment; filename=\"..\\\\dir\\\"/x.exe\";", "inline; filename=\"NUL.exe\"; size=3",
        "attachment; filename*=iso-8859-1'en'%A3.exe"}},
      {"user_record",
       {R"({"ID":"demo","COMPANY":"데모부동산","ACCESS_KEY":"S3RVER","SECRET_KEY":"S3RVER","daily_limit":100})",
        R"({"ID":"k\u00e9","x":[1,2.5e3,true,null,{"y":[]}]})", R"({"COMPANY":"c","COMPANY":"d"})", R"([{"ID":42}])",
        // Nested as deep as a record may be, and one deeper.
        R"({"x":)" + std::string(63, '[') + std::string(63, ']') + "}",
        R"({"x":)" + std::string(64, '[') + std::string(64, ']') + "}"}},
      {"condition_name",
       {"12.01[강남역]100~300만원30~50평-99~99층3`200briefing.txt",
        "03.15[역삼 #1 [새]]1~99999만원1~99999평-99~99층0`99briefing.txt",
        "01.02[]+5~0007만원-1~2평3~4층5`6briefing.txt", "12.31[만원평층]1~2만원3~4평5~6층7`8briefing"}},
  };
  for (const auto& [target, texts] : seeds) {
    fs::create_directories(dir / target);
    // A text's position names its file, so the seven store replies become seed0 to seed6. A text
    // inserted in the middle shifts the later names, and a rerun overwrites files of the same
    // name.
    for (std::size_t i = 0; i < texts.size(); ++i) write(dir / target / ("seed" + std::to_string(i)), texts[i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the output folder, is accepted; otherwise nothing is written and the
  // exit code is 2.
  if (argc != 2) return 2;
  const fs::path dir = argv[1];
  for (const char* sub : {"csv", "gzip_csv", "xlsx"}) fs::create_directories(dir / sub);
  write_text_seeds(dir);

  // Between them the texts hold empty fields, a byte order mark, CRLF ends, doubled quotes, a line
  // break inside quotes, and a last row one field short. The mark is a literal of its own because
  // a hex escape takes in every hex digit after it: joined to "a,b", the "\xBF" would swallow the
  // a.
  const std::vector<std::string> csvs = {
      "소재지,지번,해당층,보증금\n서울특별시 강남구 역삼동,123-4,3,5000\n서울특별시 강남구 삼성동,12,-1,\n",
      "\xEF\xBB\xBF"
      "a,b\r\n\"x, \"\"y\"\"\",1.5e3\r\n\"two\nlines\",+7\r\n",
      "a\tb\tc\n1\t\t3\nNA\t2\n",
  };
  for (std::size_t i = 0; i < csvs.size(); ++i) {
    write(dir / "csv" / ("seed" + std::to_string(i)), csvs[i]);
    // Two gzip streams end to end still form one valid gzip file, so a reader has to go on past
    // the first. Unpacked, the text is the CSV with "x,y" as one more line.
    write(dir / "gzip_csv" / ("seed" + std::to_string(i)), gzip(csvs[i]) + gzip("x,y\n"));
  }
  write(dir / "gzip_csv" / "header_checksum", parvela::table::testing::gzip_with_header_checksum(csvs[0], false));

  // Rows and columns count from 0 here. The third row gets only its second cell, which leaves a
  // gap in the first column.
  write(dir / "xlsx" / "written", xlsxwriter_workbook([](lxw_workbook* wb) {
          lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
          lxw_format* date = workbook_add_format(wb);
          format_set_num_format(date, "yyyy-mm-dd");
          worksheet_write_string(ws, 0, 0, "주소", nullptr);
          worksheet_write_number(ws, 0, 1, 0, nullptr);
          worksheet_write_string(ws, 1, 0, "역삼동 123-4", nullptr);
          // A date is stored as a plain number, and only the cell's format marks it as one: 45000
          // is 2023-03-15 counted from 1900.
          worksheet_write_number(ws, 1, 1, 45000, date);
          worksheet_write_boolean(ws, 2, 1, 1, nullptr);
        }));
  // Row 2 is left out, and the cells after B3 carry no reference, so their place follows from
  // order: C3 to F3. The values of t="s" cells are indexes into the shared strings, and s="1"
  // picks the second cellXfs entry; both seeds below use these rows.
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>d</t></is></c></row>"
      "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\" s=\"1\"><v>1.5</v></c><c t=\"e\"><v>#N/A</v></c>"
      "<c t=\"b\"><v>1</v></c><c t=\"str\"><v>s</v></c><c t=\"d\"><v>2024-03-05T10:00:00</v></c></row>";
  // Bare sheet XML, not a zip: it starts with '<', so the xlsx target puts it into a workbook with
  // two shared strings and two styles, enough for the indexes in these rows. The added row has no
  // number of its own and holds its text in a rich text run.
  write(dir / "xlsx" / "sheet",
        "<worksheet><sheetData>" + rows +
            "<row><c t=\"inlineStr\"><is><r><t>x</t></r></is></c></row></sheetData></worksheet>");
  // Here the same rows meet other workbook parts: an escaped carriage return in string 0, two runs
  // plus a phonetic text in string 1, an elapsed-hours format for style 1, and dates counted from
  // 1904.
  write(dir / "xlsx" / "crafted",
        zip_archive(
            workbook_parts(rows, "<si><t>a_x000D_b</t></si><si><r><t>x</t></r><r><t>y</t></r><rPh><t>z</t></rPh></si>",
                           "<numFmts><numFmt numFmtId=\"164\" formatCode=\"[h]:mm\"/></numFmts>"
                           "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>",
                           "<workbookPr date1904=\"1\"/>")));
  return 0;
}
