// What a broker reaches on a page: every listing of one building or one
// position by clicks alone, the tile credit, the opening view that holds the
// results, the control that shows them all, and the line that says when
// tiles cannot be had.
import assert from "node:assert/strict";
import {after, before, describe, test} from "node:test";

import {have_chromium, open_every_popup_by_clicks, settled, start} from "./support.mjs";

// Whether every marker lies in the map's current view.
const all_in_view = tab => tab.evaluate(() => markers.every(m => map.getBounds().contains(m.getLatLng())));

describe("reaching the listings", {skip: !have_chromium && "chromium is not installed"}, () => {
  let stack;
  before(async () => (stack = await start()));
  after(() => stack?.close());

  test("each of twelve listings of one building opens by clicks alone", async () => {
    const tab = await stack.open("building");
    const opened = await open_every_popup_by_clicks(tab);
    const floors = Array.from({length: 12}, (_, k) => `역삼동 386-30 ${k + 1}층`);
    assert.deepEqual([...opened].sort(), floors.sort());
    assert.deepEqual(tab.errors, []);
    await tab.context().close();
  });

  test("listings at one position of an unclustered map open by clicks alone", async () => {
    const tab = await stack.open("shared_position");
    const opened = await open_every_popup_by_clicks(tab);
    assert.deepEqual([...opened].sort(), ["역삼동 123-4 1층", "역삼동 123-4 2층", "역삼동 123-4 3층", "역삼동 8 3층"]);
    await tab.context().close();
  });

  for (const name of ["search", "new_listings", "update"]) {
    for (const file of [false, true]) {
      test(`the ${name} page${file ? " as one file" : ""} shows the tile credit`, async () => {
        const tab = await stack.open(name, {file});
        const credit = tab.locator(".leaflet-control-attribution");
        assert.ok(await credit.isVisible());
        assert.match(await credit.textContent(), /© Test tiles contributors/);
        assert.equal(await credit.locator("a[href='https://tiles.example/credit']").textContent(), "Test tiles");
        const box = await credit.boundingBox();
        assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 1280 && box.y + box.height <= 800, JSON.stringify(box));
        await tab.context().close();
      });
    }
  }

  test("a page opens at the districts' centre when a result lies there", async () => {
    const tab = await stack.open("list");
    assert.equal(await tab.evaluate(() => map.getZoom()), 15);
    assert.deepEqual(await tab.evaluate(() => [map.getCenter().lat, map.getCenter().lng]), [37.51053721, 127.0430607]);
    assert.equal(await all_in_view(tab), false);  // the listings in the east lie outside
    await tab.context().close();
  });

  test("with results only in Gangdong the opening view holds them", async () => {
    const tab = await stack.open("gangdong");
    assert.equal(await all_in_view(tab), true);
    assert.ok(await tab.evaluate(() => map.getZoom() >= 14));
    await tab.context().close();
  });

  test("results too far apart for the lowest zoom still open in one view", async () => {
    const tab = await stack.open("far_apart");
    assert.equal(await all_in_view(tab), true);
    assert.ok(await tab.evaluate(() => map.getZoom() < 14 && map.getMinZoom() === map.getZoom()));
    await tab.context().close();
  });

  test("결과 전체 보기 brings every result into view", async () => {
    const tab = await stack.open("list");
    await tab.evaluate(() => map.setView([37.45, 127.0], 17, {animate: false}));
    assert.equal(await all_in_view(tab), false);
    await tab.getByRole("button", {name: "결과 전체 보기"}).click();
    await settled(tab);
    assert.equal(await all_in_view(tab), true);
    await tab.context().close();
  });

  test("tiles that cannot be had are said in one line", async () => {
    const failing = await stack.open("search", {tiles_fail: true});
    const notice = failing.getByText("지도 타일을 불러오지 못했습니다");
    await notice.waitFor();
    assert.ok(await notice.isVisible());
    await failing.context().close();

    const working = await stack.open("search");
    await working.waitForFunction(() => tiles.isLoading() === false);
    assert.equal(await working.getByText("지도 타일을 불러오지 못했습니다").isVisible(), false);
    await working.context().close();
  });

  test("tiles are asked for with the page's origin as Referer", async () => {
    stack.tiles.requests.length = 0;
    const tab = await stack.open("search");
    await tab.waitForFunction(() => tiles.isLoading() === false);
    assert.ok(stack.tiles.requests.length > 0);
    for (const request of stack.tiles.requests) assert.equal(request.headers.referer, `${stack.pages.origin}/`);
    assert.equal(await tab.evaluate(() => document.querySelector(".leaflet-tile").referrerPolicy),
                 "strict-origin-when-cross-origin");
    await tab.context().close();
  });

  // The outline of the badges drawn on a canvas is seen in their pixels (badges.test.mjs).
  test("a badge element's number has a sharp dark outline on every side", async () => {
    const tab = await stack.open("search");
    for (const selector of [".badge", ".list-badge"]) {
      const shadows = await tab.evaluate(selector => getComputedStyle(document.querySelector(selector)).textShadow,
                                         selector);
      const parts = shadows.split(/,(?![^(]*\))/).map(shadow => shadow.trim());
      // Each shadow black, moved by a pixel and not blurred.
      const offsets = parts.map(shadow => {
        const [, x, y] = shadow.match(/^rgb\(0, 0, 0\) (-?\d+px) (-?\d+px) 0px$/) || [];
        assert.ok(x, `${selector}: ${shadow}`);
        return `${x} ${y}`;
      });
      assert.deepEqual(offsets.sort(), ["-1px 0px", "0px -1px", "0px 1px", "1px 0px"], selector);
    }
    await tab.context().close();
  });
});
