// The map pages that map_pages_bench wrote into FOLDER, served on loopback
// as the program serves them and shown by headless Chromium: the time from
// navigation until every marker is placed and until the frame that shows
// them is painted, until the list answers a click, the longest frame while
// the list scrolls and while the new-listings map is dragged and zoomed,
// each beside its baseline in the same run.
// Usage: node map_pages_browser.mjs FOLDER
import {launch_chromium, page_server} from "../tests/listings/maps/browser/support.mjs";

const folder = process.argv[2];
const runs = 3;
const server = await page_server(folder, "bench");
const browser = await launch_chromium();

async function open(name) {
  const context = await browser.newContext({viewport: {width: 1280, height: 800}});
  const tab = await context.newPage();
  // The frame after the one the page placed its markers in starts once that one is painted.
  await tab.addInitScript(() => window.addEventListener("markersplaced", () => {
    window.placed_ms = performance.now();
    requestAnimationFrame(() => requestAnimationFrame(() => (window.shown_ms = performance.now())));
  }));
  await tab.goto(`${server.origin}/bench/${name}.html`, {waitUntil: "load"});
  // The list answers a click on its switch once the page's own work lets it.
  const usable_ms = await tab.evaluate(() => {
    document.querySelector(".switch button:last-child").click();
    return performance.now();
  });
  await tab.waitForFunction(() => window.shown_ms !== undefined, null, {timeout: 60000});
  const {placed_ms, shown_ms} = await tab.evaluate(() => ({placed_ms: window.placed_ms, shown_ms: window.shown_ms}));
  return {tab, context, usable_ms, placed_ms, shown_ms};
}

// The longest gap between frames while `gesture` runs and until the map has
// settled after it.
async function longest_frame_during(tab, gesture) {
  await tab.evaluate(() => {
    window.frame_probe = {last: performance.now(), longest: 0, running: true};
    const frame = now => {
      frame_probe.longest = Math.max(frame_probe.longest, now - frame_probe.last);
      frame_probe.last = now;
      if (frame_probe.running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  await gesture();
  return tab.evaluate(() => new Promise(done => {
    // Two frames after the map stopped: the one it redrew in, and the next.
    requestAnimationFrame(() => requestAnimationFrame(() => {
      frame_probe.running = false;
      done(frame_probe.longest);
    }));
  }));
}

// The map dragged by 400 pixels in 40 steps, as a hand drags it.
async function drag(tab) {
  const box = await tab.locator("#map").boundingBox();
  const x = box.x + box.width / 2, y = box.y + box.height / 2;
  await tab.mouse.move(x, y);
  await tab.mouse.down();
  await tab.mouse.move(x - 300, y - 260, {steps: 40});
  await tab.mouse.up();
  await tab.waitForFunction(() => !map.dragging.moving() && !map._panAnim?._inProgress);
}

// One zoom level in and out again, animated.
async function zoom_in_and_out(tab) {
  for (const step of [1, -1]) {
    await tab.evaluate(step => new Promise(done => {
      map.once("moveend", () => done());
      map.setZoom(map.getZoom() + step);
    }), step);
  }
}

// The longest gap between frames over forty frames, scrolling the list by
// a screenful a frame or leaving it idle.
function longest_frame(tab, scroll) {
  return tab.evaluate(scroll => new Promise(done => {
    const viewport = document.querySelector(".list-viewport");
    let last = performance.now(), longest = 0, frames = 0;
    const frame = now => {
      longest = Math.max(longest, now - last);
      last = now;
      if (scroll) viewport.scrollTop += viewport.clientHeight;
      if (++frames < 40) requestAnimationFrame(frame);
      else done(longest);
    };
    requestAnimationFrame(frame);
  }), scroll);
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(name) {
  const results = [];
  for (let run = 0; run < runs; run++) {
    const shown = await open(name);
    const times = {placed_ms: shown.placed_ms, shown_ms: shown.shown_ms, usable_ms: shown.usable_ms};
    if (name.endsWith("empty")) {
      results.push(times);
    } else {
      const lines = await shown.tab.evaluate(() => list.listed().length);
      if (lines !== 10000) throw new Error(`${name}: the list holds ${lines} rows`);
      results.push({...times, idle_frame_ms: await longest_frame(shown.tab, false),
                    scroll_frame_ms: await longest_frame(shown.tab, true),
                    drag_frame_ms: await longest_frame_during(shown.tab, () => drag(shown.tab)),
                    zoom_frame_ms: await longest_frame_during(shown.tab, () => zoom_in_and_out(shown.tab))});
    }
    await shown.context.close();
  }
  const figures = {};
  for (const key of Object.keys(results[0])) figures[key] = median(results.map(result => result[key]));
  return figures;
}

function figure(name, value, goal, baseline_name, baseline) {
  console.log(`figure: ${name} = ${value.toFixed(1)} ms; goal ${goal}; baseline ${baseline_name} = ` +
              `${baseline.toFixed(1)} ms; ratio ${(value / baseline).toFixed(2)}`);
}

try {
  const search = await measure("search"), search_empty = await measure("search_empty");
  const listings = await measure("new_listings"), listings_empty = await measure("new_listings_empty");
  const update = await measure("update"), update_empty = await measure("update_empty");
  figure("Chromium until 10,000 markers placed (search map)", search.placed_ms, "<= 1500 ms", "empty search map",
         search_empty.placed_ms);
  figure("Chromium until 10,000 markers placed (new-listings map)", listings.placed_ms, "<= 1500 ms",
         "empty new-listings map", listings_empty.placed_ms);
  // The condition-update map shows about 1,480 NOC numbers, each a badge picture of its own.
  figure("Chromium until 10,000 markers placed (condition-update map)", update.placed_ms, "<= 1500 ms",
         "empty condition-update map", update_empty.placed_ms);
  figure("Chromium until 10,000 markers painted (search map)", search.shown_ms, "<= 1500 ms", "empty search map",
         search_empty.shown_ms);
  figure("Chromium until 10,000 markers painted (new-listings map)", listings.shown_ms, "<= 1500 ms",
         "empty new-listings map", listings_empty.shown_ms);
  figure("Chromium until 10,000 markers painted (condition-update map)", update.shown_ms, "<= 1500 ms",
         "empty condition-update map", update_empty.shown_ms);
  figure("list of 10,000 rows usable in Chromium", search.usable_ms, "<= 3000 ms", "empty search map",
         search_empty.usable_ms);
  figure("longest frame scrolling the list of 10,000 rows", search.scroll_frame_ms, "<= 50 ms (no stall)",
         "longest idle frame", search.idle_frame_ms);
  figure("longest frame dragging the new-listings map of 10,000 markers", listings.drag_frame_ms,
         "<= 100 ms (no stall)", "longest idle frame", listings.idle_frame_ms);
  figure("longest frame zooming the new-listings map of 10,000 markers", listings.zoom_frame_ms,
         "<= 100 ms (no stall)", "longest idle frame", listings.idle_frame_ms);
} finally {
  await browser.close();
  server.server.close();
}
