// The three map pages in Chromium: their view, layers and markers, and what
// a marker shows; listing texts with markup never run.
import assert from "node:assert/strict";
import {writeFile} from "node:fs/promises";
import {join} from "node:path";
import {after, before, describe, test} from "node:test";

import {have_chromium, shown_popup, shown_tooltip, start} from "./support.mjs";

const hostile_heading =
    "<img src=x onerror=\"parent.ran.push('소재지')\"> <!-- <script>parent.ran.push(\"해당층\")</script>층";

const cases = [
  {
    name: "search", clustered: true, min_zoom: 14, badge: "10.4", radius: [80, 30, 30],
    popup: "역삼동 123-4 3층전용 33평보증금 5000만원 / 월세 300만원 / 관리비 50만원NOC 10.4" +
           "자주식4대 / 기계식12대네이버지도건축물대장",
    tooltip: "역삼동 123-4 3층전용 33.7평보증금 5000만원 / 월세 300만원 / 관리비 50만원준공연도 2010" +
             "최초 광고등록일: 26.11.02",
  },
  {
    name: "new_listings", clustered: false, min_zoom: 0, badge: "33", radius: [35 / 16, 35 / 8, 35],
    popup: "역삼동 123-4 3층전용 33평보증금 5000만원 / 월세 300만원 / 관리비 50.0만원NOC 10.4네이버지도건축물대장",
    tooltip: "역삼동 123-4 3층전용 33평보증금 5000만원 / 월세 300만원 / 관리비 50.0만원",
  },
  {
    name: "update", clustered: false, min_zoom: 0, badge: "10.4", radius: [30 / 16, 30 / 8, 30],
    popup: "역삼동 123-4 3층전용 33평보증금 5000만원 / 월세 300만원 / 관리비 50.0만원NOC 10.4네이버지도건축물대장",
    tooltip: "역삼동 123-4 3층전용 33평보증금 5000만원 / 월세 300만원 / 관리비 50.0만원",
  },
];

describe("map pages in Chromium", {skip: !have_chromium && "chromium is not installed"}, () => {
  let stack;
  before(async () => (stack = await start()));
  after(() => stack?.close());

  for (const expected of cases) {
    for (const file of [false, true]) {
      test(`${expected.name} page${file ? " as one file" : ""}`, async () => {
        const tab = await stack.open(expected.name, {file});
        const view = await tab.evaluate(() => ({
          zoom: map.getZoom(),
          centre: [map.getCenter().lat, map.getCenter().lng],
          min_zoom: map.getMinZoom(),
          radius: [15, 16, 19].map(zoom => group.options.maxClusterRadius(zoom)),
          spiderfy: group.options.spiderfyOnMaxZoom,
          popup_max_width: with_overlays(0).getPopup().options.maxWidth,
          positions: [...group.getLayers(), ...alone.getLayers()].map(m => [m.getLatLng().lat, m.getLatLng().lng]).sort(),
          // The search map's badges are elements; the others are drawn on a canvas.
          drawn_on_canvas: markers.map(m => m instanceof CanvasBadge),
          badges: markers.map(m => (m.options.icon ? m.options.icon.createIcon().textContent : badge(m.options.index).number)),
        }));
        assert.equal(view.zoom, 15);
        assert.deepEqual(view.centre, [37.51053721, 127.0430607]);
        assert.equal(view.min_zoom, expected.min_zoom);
        // Clustered freely below zoom 16, then only markers closer than a
        // badge; the unclustered maps group only markers that would still
        // cover each other at zoom 19.
        assert.deepEqual(view.radius, expected.radius);
        assert.equal(view.spiderfy, true);
        assert.equal(view.popup_max_width, 300);
        assert.deepEqual(view.positions, [[37.5, 127.04], [37.505, 127.03], [37.52, 127.05]]);
        assert.deepEqual(view.drawn_on_canvas, Array(3).fill(!expected.clustered));
        assert.equal(view.badges[0], expected.badge);

        const popup = await shown_popup(tab, 0);
        assert.equal(popup.text, expected.popup);
        assert.ok(popup.html.includes("href=\"https://portal.example/offices?ms=100,100,19&amp;a=SG:SMS:GM&amp;b=B2" +
                                      "&amp;e=RETAIL&amp;articleNo=2401234567\" target=\"_blank\""), popup.html);
        assert.equal((await shown_tooltip(tab, 0)).text, expected.tooltip);

        const hostile_popup = await shown_popup(tab, 1);
        assert.ok(hostile_popup.text.startsWith(hostile_heading), hostile_popup.text);
        assert.ok((await shown_tooltip(tab, 1)).text.includes(hostile_heading));
        // Give the image loads of any injected markup time to fail and fire.
        await tab.waitForTimeout(500);
        assert.deepEqual(await tab.evaluate(() => window.ran), []);
        assert.deepEqual(tab.errors, []);
        await tab.context().close();
      });
    }
  }

  // The checks above hear a page's errors and its scripts; otherwise they could not fail.
  test("the tests hear script errors and scripts that ran", async () => {
    await writeFile(join(stack.folder, "control.html"),
                    "<!DOCTYPE html><script>parent.ran.push('control'); L.map('x');</script>");
    const context = await stack.browser.newContext();
    const tab = await context.newPage();
    const errors = [];
    tab.on("pageerror", error => errors.push(String(error)));
    await tab.addInitScript(() => (window.ran = []));
    await tab.goto(stack.address("control"));
    assert.deepEqual(await tab.evaluate(() => window.ran), ["control"]);
    assert.equal(errors.length, 1);
    assert.match(errors[0], /L is not defined/);
    await context.close();
  });
});
