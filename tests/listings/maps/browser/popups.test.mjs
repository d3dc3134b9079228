// The popups and tooltips the page builds, piece by piece against the
// markup the program defines for them: the browser's form of that markup
// must be exactly the popup shown. Values are written as HTML text (markup
// escaped) and link values percent-encoded.
import assert from "node:assert/strict";
import {after, before, describe, test} from "node:test";

import {have_chromium, normalised, shown_popup, shown_tooltip, start} from "./support.mjs";

const opening = "<div style=\"white-space: nowrap;\">";
const link = (address, text) => `<a href='${address}' target='_blank'>${text}</a>`;
const dong = "%EC%97%AD%EC%82%BC%EB%8F%99";

// The rows of make_test_pages' popup pages, as each piece shows them.
const rows = [
  {place: "역삼동 123-4 3", article: "2401234567", search: `${dong}%20123-4`, code: "11680-100012345",
   deposit: "5000", year: "2010"},
  {place: "역삼동 2 3", article: "", search: `${dong}%202`, code: "11680-100012345", deposit: "5000", year: "199"},
  {place: "역삼동 3 3", article: "2401234567", search: `${dong}%203`, code: "11680-100012345", deposit: "5000",
   year: "2010"},
  {place: "&lt;script&gt;alert(1)&lt;/script&gt; 1&#39;&gt;&lt;img src=x onerror=alert(2)&gt; 3",
   article: "y%27%20onclick%3D%27alert%283%29",
   search: "%3Cscript%3Ealert%281%29%3C%2Fscript%3E%201%27%3E%3Cimg%20src%3Dx%20onerror%3Dalert%282%29%3E",
   code: "1%26searchType%3DX%23", deposit: "&lt;!--", year: "2010"},
  // The search map's preparation: no building code, an approval date of "-".
  {place: "역삼동 5 3", article: "2401234567", search: `${dong}%205`, code: "000000000000", deposit: "5000",
   year: "로딩실패", search_map_only: true},
];

function listing_link(row) {
  return link("https://portal.example/offices?ms=100,100,19&amp;a=SG:SMS:GM&amp;b=B2&amp;e=RETAIL&amp;articleNo=" +
              row.article, row.place + "층");
}
const map_link = row => link(`https://map.example/v5/search/${row.search}`, "네이버지도");
const register_link = row => link("https://register.example/lim/bldSumInfo/BldSumInfoView.do?bldrgstPk=" + row.code +
                                  "&amp;searchPnu=1168010600008890033&amp;searchType=B", "건축물대장");
const costs = (row, fee) => `보증금 ${row.deposit}만원 / 월세 300만원 / 관리비 ${fee}만원<br/>`;

const maps = [
  {
    page: "popups_search",
    popup: row => opening + listing_link(row) + "<br/>" + "전용 33평<br/>" + costs(row, "50") + "NOC 10.4<br/>" +
                  "자주식4대 / 기계식12대" + "<br/>" + map_link(row) + "<br/>" + register_link(row) + "</div>",
    tooltip: row => opening + row.place + "층<br/>" + "전용 33.7평<br/>" + costs(row, "50") + "준공연도 " + row.year +
                    "<br/>최초 광고등록일: 26.11.02" + "</div>",
  },
  ...["popups_new_listings", "popups_update"].map(page => ({
    page,
    popup: row => opening + listing_link(row) + "<br/>" + "전용 33평<br/>" + costs(row, "50.0") + "NOC 10.4<br/>" +
                  map_link(row) + "<br/>" + register_link(row) + "</div>",
    tooltip: row => opening + row.place + "층<br/>" + "전용 33평<br/>" + costs(row, "50.0") + "</div>",
  })),
];

describe("popups and tooltips", {skip: !have_chromium && "chromium is not installed"}, () => {
  let stack;
  before(async () => (stack = await start()));
  after(() => stack?.close());

  for (const map of maps) {
    test(map.page, async () => {
      const tab = await stack.open(map.page);
      const expected_rows = rows.filter(row => map.page === "popups_search" || !row.search_map_only);
      assert.equal(await tab.evaluate(() => marker_count), expected_rows.length);
      for (const [i, row] of expected_rows.entries()) {
        assert.equal((await shown_popup(tab, i)).html, await normalised(tab, map.popup(row)), `popup ${i}`);
        assert.equal((await shown_tooltip(tab, i)).html, await normalised(tab, map.tooltip(row)), `tooltip ${i}`);
      }
      const hostile = await shown_popup(tab, 3);
      for (const markup of ["<script", "<img", "<!--"]) assert.ok(!hostile.html.includes(markup), markup);
      await tab.waitForTimeout(300);
      assert.deepEqual(tab.errors, []);
      await tab.context().close();
    });
  }
});
