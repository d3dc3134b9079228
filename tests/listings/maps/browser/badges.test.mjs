// The badges that the new-listings and condition-update maps draw on a
// canvas, seen in the screen's pixels and used with the mouse: each is the
// picture of the badge element (disc, colour, border, the number at its
// place with its dark outline) at the screen's own pixel ratio; a pointer
// resting on one shows its tooltip and marks its line, a click opens its
// popup at the badge; where badges overlap, the one on top takes the click;
// the printed sheet shows them.
import assert from "node:assert/strict";
import {after, before, describe, test} from "node:test";

import {have_chromium, screen_pixels, settled, start} from "./support.mjs";

const maps = [
  {page: "new_listings", size: 35, background: [0x90, 0xee, 0x90]},
  {page: "update", size: 30, background: [0xad, 0xd8, 0xe6]},
];

const hostile_heading =
    "<img src=x onerror=\"parent.ran.push('소재지')\"> <!-- <script>parent.ran.push(\"해당층\")</script>층";

// Marker i's centre in the page's pixels.
function centre(tab, i) {
  return tab.evaluate(i => {
    const point = map.latLngToContainerPoint(markers[i].getLatLng());
    const box = map.getContainer().getBoundingClientRect();
    return {x: box.left + point.x, y: box.top + point.y};
  }, i);
}

// Marker i's badge as an element, as the search map shows its badges, at
// `point` (page pixels); its corner on a whole pixel, as the canvas puts a
// badge's.
function element_badge(tab, i, point) {
  return tab.evaluate(([i, point]) => {
    const box = map.getContainer().getBoundingClientRect();
    const corner = Math.floor(badge_size / 2);
    const icon = new BadgeIcon({marker: i, badge, number_style: page.badge.style, className: "badge",
                                iconSize: [badge_size, badge_size], iconAnchor: [corner, corner]});
    const where = map.containerPointToLatLng([point.x - box.left, point.y - box.top]);
    L.marker(where, {icon, interactive: false}).addTo(map);
  }, [i, point]);
}

// The square of a badge of `size` pixels around `point`, with a margin.
const around = (point, size, margin = 3) =>
    ({x: point.x - size / 2 - margin, y: point.y - size / 2 - margin, width: size + 2 * margin, height: size + 2 * margin});

const pixel = (picture, x, y) => picture.data.slice(4 * (y * picture.width + x), 4 * (y * picture.width + x) + 3);
const differs = (p, q, by) => p.some((channel, c) => Math.abs(channel - q[c]) > by);

// The least mean difference a channel between two pictures of one size, one
// of them moved by up to `reach` pixels each way.
function least_difference(a, b, reach) {
  let least = Infinity;
  for (let dy = -reach; dy <= reach; dy++) {
    for (let dx = -reach; dx <= reach; dx++) {
      let sum = 0, count = 0;
      for (let y = reach; y < a.height - reach; y++) {
        for (let x = reach; x < a.width - reach; x++) {
          const p = pixel(a, x, y), q = pixel(b, x + dx, y + dy);
          for (let c = 0; c < 3; c++) sum += Math.abs(p[c] - q[c]);
          count += 3;
        }
      }
      least = Math.min(least, sum / count);
    }
  }
  return least;
}

// The pixels of a badge's picture inside its border: how many are near
// black and how many near white.
function inside_counts(picture, size_px) {
  let dark = 0, light = 0;
  const cx = picture.width / 2, cy = picture.height / 2;
  for (let y = 0; y < picture.height; y++) {
    for (let x = 0; x < picture.width; x++) {
      if (Math.hypot(x + 0.5 - cx, y + 0.5 - cy) > size_px / 2 - 3) continue;
      const p = pixel(picture, x, y);
      if (Math.max(...p) < 80) dark++;
      if (Math.min(...p) > 225) light++;
    }
  }
  return {dark, light};
}

describe("badges drawn on a canvas", {skip: !have_chromium && "chromium is not installed"}, () => {
  let stack;
  before(async () => (stack = await start()));
  after(() => stack?.close());

  for (const {page, size, background} of maps) {
    for (const scale of [1, 1.5]) {
      test(`${page}: at ${scale} device pixels a pixel a drawn badge is the badge element's picture`, async () => {
        const tab = await stack.open(page, {scale});
        const at = await centre(tab, 0);
        await element_badge(tab, 0, {x: at.x, y: at.y + 60});
        const drawn = await screen_pixels(tab, around(at, size));
        const element = await screen_pixels(tab, around({x: at.x, y: at.y + 60}, size));
        assert.equal(drawn.width, Math.round((size + 6) * scale));
        // Pixel for pixel on whole pixels; between device pixels the element
        // and the canvas smooth the edges each their own way.
        const difference = least_difference(drawn, element, 2);
        assert.ok(difference < (scale === 1 ? 1 : 12), `mean difference ${difference.toFixed(2)} a channel`);

        // Its width across the middle, its colour below the number.
        const map_colour = pixel(drawn, 0, 0);
        const middle = Math.floor(drawn.height / 2);
        const on_badge = [];
        for (let x = 0; x < drawn.width; x++) if (differs(pixel(drawn, x, middle), map_colour, 24)) on_badge.push(x);
        const across = on_badge.at(-1) - on_badge[0] + 1;
        assert.ok(Math.abs(across - size * scale) <= 2, `${across} pixels across`);
        assert.ok(!differs(pixel(drawn, Math.floor(drawn.width / 2), Math.floor(middle + 0.3 * size * scale)),
                           background, 3));
        // The white number has dark pixels around it on the light colour.
        const {dark, light} = inside_counts(drawn, size * scale);
        assert.ok(light > 10 * scale * scale && dark > 10 * scale * scale, `${light} light, ${dark} dark pixels`);
        // The canvas has a pixel for each of the screen's.
        const canvas = await tab.evaluate(() => {
          const element = badge_canvas.getPane().querySelector("canvas");
          return {pixels: element.width, page_pixels: parseFloat(element.style.width)};
        });
        assert.equal(canvas.pixels, Math.round(canvas.page_pixels * scale));
        await tab.context().close();
      });
    }

    test(`${page}: a pointer on a drawn badge shows its tooltip and marks its line; a click opens its popup`,
         async () => {
           const tab = await stack.open(page);
           // The canvas follows the map: the badge is drawn where it lies after a move and a zoom.
           await tab.evaluate(() => map.setView(markers[1].getLatLng(), 17, {animate: false}));
           await settled(tab);
           const at = await centre(tab, 1);
           const drawn = await screen_pixels(tab, around(at, size));
           assert.ok(!differs(pixel(drawn, Math.floor(drawn.width / 2), Math.floor(drawn.height / 2 + 0.3 * size)),
                              background, 3));

           await tab.mouse.move(at.x, at.y + 4);
           const tooltip = tab.locator(".leaflet-tooltip");
           await tooltip.waitFor();
           assert.ok((await tooltip.textContent()).startsWith(hostile_heading), await tooltip.textContent());
           assert.equal(await tab.locator(".line.marked:not([hidden])").getAttribute("data-marker"), "1");

           await tab.mouse.click(at.x, at.y + 4);
           const popup = tab.locator(".leaflet-popup-content");
           await popup.waitFor();
           assert.ok((await popup.textContent()).startsWith(hostile_heading), await popup.textContent());
           // Opened at the badge, not where the pointer hit it.
           assert.deepEqual(await tab.evaluate(() => markers[1].getPopup().getLatLng().equals(markers[1].getLatLng())),
                            true);

           await tab.mouse.move(at.x + 150, at.y + 150);
           await tooltip.waitFor({state: "detached"});
           assert.equal(await tab.locator(".line.marked:not([hidden])").count(), 0);
           assert.deepEqual(await tab.evaluate(() => window.ran), []);
           assert.deepEqual(tab.errors, []);
           await tab.context().close();
         });
  }

  test("each of 300 badges of as many numbers is drawn from its own picture", async () => {
    const tab = await stack.open("many_numbers", {width: 1800, height: 1000});
    assert.equal(await tab.evaluate(() => new Set(markers.map((m, i) => badge(i).number)).size), 300);
    // The first and last of the first sheet of pictures, the first and last of the second.
    for (const [k, i] of [0, 255, 256, 299].entries()) {
      const reference = {x: 200, y: 200 + 80 * k};
      await element_badge(tab, i, reference);
      const drawn = await screen_pixels(tab, around(await centre(tab, i), 30));
      const element = await screen_pixels(tab, around(reference, 30));
      const difference = least_difference(drawn, element, 2);
      assert.ok(difference < 1, `marker ${i}: mean difference ${difference.toFixed(2)} a channel`);
    }
    await tab.context().close();
  });

  test("where drawn badges overlap, the southern one lies on top, as badge elements stack, and takes the click",
       async () => {
         const tab = await stack.open("new_listings");
         // Markers 0 (the southern) and 2 cover each other at zoom 11.
         await tab.evaluate(() => {
           const both = L.latLngBounds([markers[0].getLatLng(), markers[2].getLatLng()]);
           map.setView(both.getCenter(), 11, {animate: false});
         });
         await settled(tab);
         const south = await centre(tab, 0), north = await centre(tab, 2);
         assert.ok(Math.hypot(south.x - north.x, south.y - north.y) < 30);
         await tab.mouse.click((south.x + north.x) / 2, (south.y + north.y) / 2);
         const popup = tab.locator(".leaflet-popup-content");
         await popup.waitFor();
         assert.ok((await popup.textContent()).startsWith("역삼동 123-4 3층"), await popup.textContent());
         await tab.context().close();
       });

  test("the printed sheet of a drawn map shows its badges in the view printed", async () => {
    const tab = await stack.open("new_listings");
    const on_screen = await centre(tab, 2);
    await tab.emulateMedia({media: "print"});
    await tab.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
    // The sheet's map lies elsewhere, at its own width; marker 2 lies in its view.
    const at = await centre(tab, 2);
    assert.notDeepEqual(at, on_screen);
    assert.ok(await tab.evaluate(() => map.getBounds().contains(markers[2].getLatLng())));
    const drawn = await screen_pixels(tab, around(at, 35));
    assert.ok(!differs(pixel(drawn, Math.floor(drawn.width / 2), Math.floor(drawn.height / 2 + 0.3 * 35)),
                       maps[0].background, 3));
    await tab.context().close();
  });
});
