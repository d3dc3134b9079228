// The list beside the map: its count, the rows in view following the map,
// the switch to all rows, a line's click, a marker's hover, sorting, the
// words box, folding, the workbook request and the printed sheet.
import assert from "node:assert/strict";
import {after, before, describe, test} from "node:test";

import {have_chromium, settled, start} from "./support.mjs";

// The markers the list holds, in its order, and those in the map's view.
const listed = tab => tab.evaluate(() => list.listed());
const in_view = tab => tab.evaluate(() => markers.map((m, i) => i).filter(i => in_bounds(map.getBounds(), i)));
const shown_lines = tab => tab.evaluate(() => [...document.querySelectorAll(".line:not([hidden])")]
    .sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top))
    .map(line => [...line.children].map(cell => cell.textContent)));

describe("the list beside the map", {skip: !have_chromium && "chromium is not installed"}, () => {
  let stack;
  before(async () => (stack = await start()));
  after(() => stack?.close());

  test("its count is the page's markers, of fewer listings where rows repeat one", async () => {
    const tab = await stack.open("list");
    const count = await tab.locator(".panel-head .count").textContent();
    const markers = await tab.evaluate(() => group.getLayers().length + alone.getLayers().length);
    assert.equal(markers, 50);
    const in_view_count = (await in_view(tab)).length;
    assert.equal(count, `50건 (매물 49개) · 화면 안 ${in_view_count}건`);
    await tab.context().close();

    const sets = await stack.open("floor_sets");
    assert.equal(await sets.locator(".panel-head .count").textContent(), "2건 · 화면 안 2건");
    assert.deepEqual((await shown_lines(sets)).map(line => line[2]), ["2, 3", "3, 4, 5"]);
    assert.equal(await sets.locator(".heading").nth(2).textContent(), "층");
    await sets.context().close();
  });

  test("it holds the rows in view and follows the map", async () => {
    const tab = await stack.open("list");
    const first = await listed(tab);
    assert.deepEqual([...first].sort((a, b) => a - b), await in_view(tab));
    assert.ok(first.length > 30 && first.length < 50, String(first.length));
    await tab.evaluate(() => map.setView([37.540, 127.127], 16, {animate: false}));
    await settled(tab);
    const east = await listed(tab);
    assert.deepEqual([...east].sort((a, b) => a - b), await in_view(tab));
    assert.deepEqual(await tab.evaluate(rows => rows.map(i => piece("location", i)), east), Array(8).fill("천호동"));
    // The switch shows every row wherever the map is.
    await tab.getByRole("button", {name: "전체", exact: true}).click();
    assert.equal((await listed(tab)).length, 50);
    await tab.getByRole("button", {name: "화면 안"}).click();
    assert.equal((await listed(tab)).length, 8);
    await tab.context().close();
  });

  test("a click on a line opens that marker's popup; a marker's hover marks its line", async () => {
    const tab = await stack.open("list");
    const line = tab.locator(".line", {hasText: "역삼동 117"});
    await line.click();
    const popup = tab.locator(".leaflet-popup-content");
    await popup.waitFor();
    assert.ok((await popup.textContent()).startsWith("역삼동 117 3층"), await popup.textContent());
    await tab.locator(".leaflet-popup-close-button").click();

    await tab.evaluate(() => map.setView([37.509, 127.035], 19, {animate: false}));
    await settled(tab);
    const marker = await tab.evaluate(() => markers.findIndex(m => piece("lot", markers.indexOf(m)) === "116"));
    await tab.locator(`.leaflet-marker-icon[data-marker="${marker}"]`).hover();
    const marked = tab.locator(".line.marked:not([hidden])");
    assert.equal(await marked.count(), 1);
    assert.match(await marked.textContent(), /역삼동 116/);
    await tab.context().close();
  });

  test("sorting by 월세 orders the lines both ways", async () => {
    const tab = await stack.open("list");
    await tab.getByRole("button", {name: "전체", exact: true}).click();
    const rents = async () => tab.evaluate(() => list.listed().map(i => parseFloat(piece("rent", i))));
    const heading = tab.locator(".heading", {hasText: "월세"});
    await heading.click();
    const up = await rents();
    assert.deepEqual(up, [...up].sort((a, b) => a - b));
    assert.deepEqual((await shown_lines(tab)).slice(0, 3).map(line => Number(line[5])), up.slice(0, 3));
    await heading.click();
    const down = await rents();
    assert.deepEqual(down, [...up].sort((a, b) => b - a));
    assert.equal(await heading.getAttribute("data-sort"), "down");
    await tab.context().close();
  });

  test("the words box narrows the lines by their texts", async () => {
    const tab = await stack.open("list");
    await tab.getByRole("button", {name: "전체", exact: true}).click();
    await tab.getByPlaceholder("주소·층·금액 단어로 좁히기").fill("천호동");
    assert.equal((await listed(tab)).length, 8);
    await tab.getByPlaceholder("주소·층·금액 단어로 좁히기").fill("천호동 155");
    assert.deepEqual(await tab.evaluate(() => list.listed().map(i => piece("rent", i))), ["155"]);
    await tab.getByPlaceholder("주소·층·금액 단어로 좁히기").fill("");
    assert.equal((await listed(tab)).length, 50);
    await tab.context().close();
  });

  test("a listing text with markup shows as text in the list as in the popup", async () => {
    const tab = await stack.open("list");
    await tab.getByPlaceholder("주소·층·금액 단어로 좁히기").fill("삼성동");
    const line = tab.locator(".line", {hasText: "<b>삼성동</b> <i>1</i>"});
    assert.equal(await line.count(), 1);
    assert.equal(await line.locator("b, i").count(), 0);
    await line.click();
    const popup = tab.locator(".leaflet-popup-content");
    await popup.waitFor();
    assert.ok((await popup.textContent()).startsWith("<b>삼성동</b> <i>1</i> 3층"));
    assert.equal(await popup.locator("b, i").count(), 0);
    await tab.context().close();
  });

  test("folded, the page is the map alone", async () => {
    const tab = await stack.open("list");
    await tab.getByRole("button", {name: "목록 접기"}).click();
    assert.equal(await tab.locator("#panel").isVisible(), false);
    assert.equal((await tab.locator("#map").boundingBox()).width, 1280);
    await tab.getByRole("button", {name: "목록 펴기"}).click();
    assert.ok(await tab.locator("#panel").isVisible());
    await tab.context().close();
  });

  test("marker positions as the workbook request names them", async () => {
    const tab = await stack.open("list");
    const cases = [[[], ""], [[4], "4"], [[0, 1, 2], "0-2"], [[7, 6, 5, 4, 3], "7-3"], [[1, 3, 5], "1,3,5"],
                   [[0, 1, 5, 4, 9], "0-1,5-4,9"], [[2, 3, 2, 1], "2-3,2-1"]];
    for (const [rows, text] of cases) assert.equal(await tab.evaluate(rows => selection_text(rows), rows), text);
    await tab.context().close();
  });

  test("엑셀로 저장 asks the page's server for the listed rows in the list's order", async () => {
    const tab = await stack.open("list");
    await tab.locator(".heading", {hasText: "월세"}).click();
    const order = await listed(tab);
    stack.pages.requests.length = 0;
    const download = tab.waitForEvent("download");
    await tab.getByRole("button", {name: "엑셀로 저장"}).click();
    await download;
    const asked = stack.pages.requests.filter(r => r.path.endsWith(".xlsx"));
    assert.equal(asked.length, 1);
    assert.match(asked[0].path, /^\/t[0-9a-f]+\/list\.xlsx$/);
    const rows = asked[0].query.get("rows").split(",").flatMap(item => {
      const [from, to = from] = item.split("-").map(Number);
      const step = to >= from ? 1 : -1;
      return Array.from({length: Math.abs(to - from) + 1}, (_, k) => from + k * step);
    });
    assert.deepEqual(rows, order);
    await tab.context().close();

    // Opened as a file there is no server to ask.
    const file = await stack.open("list", {file: true});
    const button = file.getByRole("button", {name: "엑셀로 저장"});
    assert.equal(await button.isDisabled(), true);
    assert.match(await button.getAttribute("title"), /프로그램/);
    await file.context().close();
  });

  test("the printed sheet: head with bounds and date, the map, the listed rows, no controls", async () => {
    const tab = await stack.open("list");
    await tab.emulateMedia({media: "print"});
    await tab.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
    const head = await tab.locator("#sheet-head").textContent();
    assert.match(head, /검색결과/);
    assert.match(head, /전용 20~40평 · 월 100~500만원/);
    assert.match(head, /\d{4}\.\d{2}\.\d{2}/);
    // The rows printed are those of the map printed, at the sheet's width.
    const printed = await listed(tab);
    assert.deepEqual([...printed].sort((a, b) => a - b), await in_view(tab));
    assert.equal(await tab.locator("#sheet-rows tbody tr").count(), printed.length);
    assert.equal(await tab.locator("#sheet-rows tbody tr").first().locator("td").nth(1).textContent(),
                 await tab.evaluate(i => `${piece("location", i)} ${piece("lot", i)}`, printed[0]));
    for (const hidden of ["#panel", ".leaflet-control-zoom", ".map-button"]) {
      assert.equal(await tab.locator(hidden).first().isVisible(), false, hidden);
    }
    assert.ok(await tab.locator("#map").isVisible());
    assert.ok(await tab.locator(".leaflet-control-attribution").isVisible());
    await tab.evaluate(() => window.dispatchEvent(new Event("afterprint")));
    await tab.emulateMedia({media: "screen"});
    assert.equal(await tab.locator("#sheet-rows tbody tr").count(), 0);
    assert.ok(await tab.locator("#panel").isVisible());
    await tab.context().close();
  });
});
