// What the browser tests of the map pages share: the pages, written by the
// program's builders (make_test_pages), served on loopback under a token
// path as the program serves them, a second loopback server for the tiles,
// and headless Chromium (Debian's, driven by playwright-core).
import {execFileSync} from "node:child_process";
import {existsSync} from "node:fs";
import {mkdtemp, readFile, rm} from "node:fs/promises";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {extname, join, normalize} from "node:path";
import {chromium} from "playwright-core";

export const chromium_path = process.env.PARVELA_CHROMIUM || "/usr/bin/chromium";
export const have_chromium = existsSync(chromium_path);

const content_types = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css"};
// A tile: one transparent pixel, which the map stretches.
const tile = Buffer.from(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=", "base64");

function listen(handler) {
  return new Promise(done => {
    const server = createServer(handler);
    server.listen(0, "127.0.0.1", () => done(server));
  });
}

// Serves the folder's files under /{token}/, answers "{stem}.xlsx" with a
// stand-in workbook and keeps every request it saw.
export async function page_server(folder, token) {
  const requests = [];
  const server = await listen(async (request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    requests.push({path: decodeURIComponent(url.pathname), query: url.searchParams, headers: request.headers});
    const prefix = `/${token}/`;
    const path = decodeURIComponent(url.pathname);
    if (!path.startsWith(prefix)) return response.writeHead(404).end();
    const file = normalize(path.slice(prefix.length));
    if (file.endsWith(".xlsx")) {
      response.writeHead(200, {"Content-Type": "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                               "Content-Disposition": "attachment; filename=\"x.xlsx\""});
      return response.end("workbook");
    }
    try {
      const bytes = await readFile(join(folder, file));
      response.writeHead(200, {"Content-Type": content_types[extname(file)] || "application/octet-stream"});
      response.end(bytes);
    } catch {
      response.writeHead(404).end();
    }
  });
  return {server, requests, origin: `http://127.0.0.1:${server.address().port}`};
}

async function tile_server() {
  const requests = [];
  const server = await listen((request, response) => {
    requests.push({path: request.url, headers: request.headers});
    response.writeHead(200, {"Content-Type": "image/png"});
    response.end(tile);
  });
  return {server, requests, origin: `http://127.0.0.1:${server.address().port}`};
}

export function launch_chromium() {
  return chromium.launch({
    executablePath: chromium_path,
    args: ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update",
           "--disable-sync"],
  });
}

// The pages, their servers and a browser; close() ends them all.
export async function start() {
  const folder = await mkdtemp(join(tmpdir(), "parvela-map-pages-"));
  const token = "t" + Math.random().toString(16).slice(2);
  const pages = await page_server(folder, token);
  const tiles = await tile_server();
  execFileSync(process.env.PARVELA_MAKE_TEST_PAGES, [folder, `${tiles.origin}/{z}/{x}/{y}.png`]);
  const browser = await launch_chromium();
  const stack = {
    folder, pages, tiles, browser,
    address: name => `${pages.origin}/${token}/${name}.html`,
    file_address: name => `file://${join(folder, name + ".file.html")}`,
    // A new tab on the page NAME, once all its markers are placed. It hears
    // the page's script errors and gives listing texts a trap to run into:
    // window.ran, which no text may reach.
    async open(name, {file = false, width = 1280, height = 800, scale = 1, tiles_fail = false} = {}) {
      const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor: scale,
                                                acceptDownloads: true});
      const tab = await context.newPage();
      tab.errors = [];
      tab.on("pageerror", error => tab.errors.push(String(error)));
      await tab.addInitScript(() => (window.ran = []));
      if (tiles_fail) await tab.route(`${tiles.origin}/**`, route => route.abort());
      await tab.goto(file ? stack.file_address(name) : stack.address(name));
      await tab.waitForFunction(() => document.body.dataset.placed !== undefined);
      return tab;
    },
    async close() {
      await browser.close();
      pages.server.close();
      tiles.server.close();
      await rm(folder, {recursive: true, force: true});
    },
  };
  return stack;
}

// Waits until the map has stopped moving (its zoom and pan animations).
export async function settled(tab) {
  await tab.waitForFunction(() => !map._animatingZoom && !map._panAnim?._inProgress && !group._inZoomAnimation);
  await tab.waitForTimeout(300);
}

// The browser's own form of some markup, to compare a shown popup with the
// markup the program defines for it.
export function normalised(tab, markup) {
  return tab.evaluate(html => {
    const template = document.createElement("template");
    template.innerHTML = html;
    return template.innerHTML;
  }, markup);
}

// The screen's pixels in `clip` (page pixels; the picture has the screen's
// device pixels), decoded by the page itself: {width, height, data} with
// four bytes a pixel (RGBA).
export async function screen_pixels(tab, clip) {
  const png = (await tab.screenshot({clip})).toString("base64");
  return tab.evaluate(async png => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    return {width: image.width, height: image.height,
            data: Array.from(context.getImageData(0, 0, image.width, image.height).data)};
  }, png);
}

// What marker i's popup shows once opened the way a line of the list opens
// it, and what its tooltip shows.

export async function shown_popup(tab, i) {
  await tab.evaluate(i => new Promise(done => {
    map.closePopup();
    map.once("popupopen", () => done());
    show_marker(i);
  }), i);
  return tab.evaluate(i => {
    const content = markers[i].getPopup().getElement().querySelector(".leaflet-popup-content");
    return {html: content.innerHTML, text: content.textContent};
  }, i);
}

// A marker inside a cluster shows its tooltip once the cluster lets it stand alone.
export function shown_tooltip(tab, i) {
  return tab.evaluate(i => new Promise(done => {
    const read = () => {
      with_overlays(i).openTooltip();
      const element = markers[i].getTooltip().getElement();
      const shown = {html: element.innerHTML, text: element.textContent};
      markers[i].closeTooltip();
      done(shown);
    };
    if (grouped[i]) group.zoomToShowLayer(markers[i], read);
    else read();
  }), i);
}

// Opens every popup a person can reach by clicking alone: a badge that shows
// is clicked where no other element covers it, its popup read and closed; a
// cluster is clicked to zoom in or spread it. Badges drawn on the canvas are
// clicked where the page draws them; which badge a click opens is the
// page's to decide. Returns the popups' first lines.
export async function open_every_popup_by_clicks(tab, rounds = 40) {
  const opened = new Set();
  const clicked = new Set();
  for (let round = 0; round < rounds; round++) {
    await settled(tab);
    const targets = await tab.evaluate(() => {
      const found = [];
      const spots = [[0.5, 0.5], [0.3, 0.3], [0.7, 0.3], [0.3, 0.7], [0.7, 0.7], [0.5, 0.15], [0.5, 0.85], [0.15, 0.5],
                     [0.85, 0.5]];
      const first_free = (box, free) => {
        for (const [fx, fy] of spots) {
          const x = box.left + box.width * fx, y = box.top + box.height * fy;
          if (free(document.elementFromPoint(x, y))) return {x, y};
        }
        return null;
      };
      for (const icon of document.querySelectorAll(".leaflet-marker-icon")) {
        const spot = first_free(icon.getBoundingClientRect(), hit => hit && icon.contains(hit));
        if (spot) found.push({...spot, badge: icon.dataset.marker ?? null, cluster: icon.classList.contains("marker-cluster")});
      }
      const view = map.getContainer().getBoundingClientRect();
      markers.forEach((marker, i) => {
        if (!(marker instanceof CanvasBadge) || !marker._map) return;
        const centre = map.latLngToContainerPoint(marker.getLatLng());
        const box = {left: view.left + centre.x - badge_size / 2, top: view.top + centre.y - badge_size / 2,
                     width: badge_size, height: badge_size};
        const spot = first_free(box, hit => hit === badge_canvas.getPane().querySelector("canvas"));
        if (spot) found.push({...spot, badge: String(i), cluster: false});
      });
      return found;
    });
    const badge = targets.find(t => t.badge !== null && !clicked.has(t.badge));
    if (badge) {
      clicked.add(badge.badge);
      await tab.mouse.click(badge.x, badge.y);
      const popup = tab.locator(".leaflet-popup-content");
      await popup.waitFor();
      opened.add((await popup.locator("a").first().textContent()));
      await tab.locator(".leaflet-popup-close-button").click();
      continue;
    }
    const cluster = targets.find(t => t.cluster);
    if (!cluster) break;
    await tab.mouse.click(cluster.x, cluster.y);
  }
  return opened;
}
