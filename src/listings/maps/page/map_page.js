// The map page: a street map with one badge marker per listed row, the list
// of those rows beside it and the printed sheet. Everything shown comes from
// the page's data (the element #page-data: every text once, one array per
// column, each entry an index into the texts) and reaches the document as
// text nodes and attribute values, never as markup.
"use strict";

const page = JSON.parse(document.getElementById("page-data").textContent);
const columns = page.columns;
const marker_count = columns.lat.length;
const search_popups = page.popups === "search";
const max_zoom = 19;

// The text of `column` at marker i.
function piece(column, i) {
  return page.texts[columns[column][i]];
}

function element(tag, attributes, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes || {})) node.setAttribute(name, value);
  node.append(...children);
  return node;
}

const br = () => document.createElement("br");

// ---- Popups, tooltips and badges, built when they open -------------------

// Every byte but the unreserved characters, as the program encodes the
// values of its link addresses.
function percent_encode(text) {
  return encodeURIComponent(text).replace(/[!'()*]/g, c => "%" + c.charCodeAt(0).toString(16).toUpperCase());
}

function link(address, text) {
  return element("a", {href: address, target: "_blank"}, text);
}

function listing_address(i) {
  return page.links.listings_portal + "/offices?ms=100,100,19&a=SG:SMS:GM&b=B2&e=RETAIL&articleNo=" +
         percent_encode(piece("article", i));
}

function map_search_address(i) {
  return page.links.map_service + "/v5/search/" + percent_encode(piece("location", i) + " " + piece("lot", i));
}

function register_address(i) {
  return page.links.building_register + "/lim/bldSumInfo/BldSumInfoView.do?bldrgstPk=" +
         percent_encode(piece("building_code", i)) + "&searchPnu=1168010600008890033&searchType=B";
}

function place_and_floor(i) {
  return `${piece("location", i)} ${piece("lot", i)} ${piece("floor", i)}층`;
}

function costs(i) {
  return `보증금 ${piece("deposit", i)}만원 / 월세 ${piece("rent", i)}만원 / 관리비 ${piece("fee", i)}만원`;
}

function nowrap(...children) {
  return element("div", {style: "white-space: nowrap;"}, ...children);
}

function popup_content(i) {
  const parts = [link(listing_address(i), place_and_floor(i)), br(), `전용 ${piece("area", i)}평`, br(), costs(i), br(),
                 `NOC ${piece("noc", i)}`, br()];
  if (search_popups) {
    parts.push(`자주식${piece("self_parking", i)}대 / 기계식${piece("mechanical_parking", i)}대`, br());
  }
  parts.push(link(map_search_address(i), "네이버지도"), br(), link(register_address(i), "건축물대장"));
  return nowrap(...parts);
}

function tooltip_content(i) {
  if (!search_popups) return nowrap(place_and_floor(i), br(), `전용 ${piece("area", i)}평`, br(), costs(i), br());
  return nowrap(place_and_floor(i), br(), `전용 ${piece("area_shown", i)}평`, br(), costs(i), br(),
                `준공연도 ${piece("completion_year", i)}`, br(), `최초 광고등록일: ${piece("upload_day", i)}`);
}

// What marker i's badge shows.
function badge(i) {
  return {number: piece("number", i), text_colour: piece("text_colour", i), background: piece("background", i)};
}

// ---- The map ---------------------------------------------------------------

const map_box = document.getElementById("map");
const map = L.map(map_box, {maxZoom: max_zoom, minZoom: page.map.min_zoom === null ? undefined : page.map.min_zoom});
map.setView(page.map.centre, page.map.zoom);

const tiles = L.tileLayer(page.map.tiles, {
  maxZoom: max_zoom,
  attribution: page.map.attribution,
  referrerPolicy: "strict-origin-when-cross-origin",
}).addTo(map);

// One line instead of a grey map while the tiles of the view cannot be had.
const tile_notice = element("div", {class: "tile-notice", hidden: ""}, "지도 타일을 불러오지 못했습니다");
map_box.append(tile_notice);
let tiles_failed = false;
tiles.on("loading", () => (tiles_failed = false));
tiles.on("tileerror", () => {
  tiles_failed = true;
  tile_notice.hidden = false;
});
tiles.on("load", () => (tile_notice.hidden = !tiles_failed));

const badge_size = page.badge.size;
// The search map shows its markers a cluster at a time, as elements; the
// other maps show each of theirs, so they draw them on a canvas of their own
// pane, above the spiders' legs and below the clusters.
const badge_canvas = page.map.clustered ? null : (() => {
  const pane = map.createPane("badges");
  pane.style.zIndex = 550;
  return new BadgeCanvas({pane: "badges", look: badge_look(pane, badge_size, page.badge.style), badge});
})();
const markers = [];
for (let i = 0; i < marker_count; i++) {
  const position = [columns.lat[i], columns.lng[i]];
  if (badge_canvas) {
    markers.push(new CanvasBadge(position, {renderer: badge_canvas, index: i}));
  } else {
    const icon = new BadgeIcon({marker: i, badge, number_style: page.badge.style, className: "badge",
                                iconSize: [badge_size, badge_size]});
    markers.push(L.marker(position, {icon, index: i}));
  }
}

// Markers that would cover another even at the highest zoom.
function crowded() {
  const x = new Float64Array(marker_count), y = new Float64Array(marker_count);
  const cells = new Map();
  const cell = (cx, cy) => cx * 1e8 + cy;
  for (let i = 0; i < marker_count; i++) {
    const point = map.project(markers[i].getLatLng(), max_zoom);
    x[i] = point.x;
    y[i] = point.y;
    const key = cell(Math.floor(x[i] / badge_size), Math.floor(y[i] / badge_size));
    if (!cells.has(key)) cells.set(key, []);
    cells.get(key).push(i);
  }
  const near = i => {
    const cx = Math.floor(x[i] / badge_size), cy = Math.floor(y[i] / badge_size);
    for (let dx = -1; dx <= 1; dx++) {
      for (let dy = -1; dy <= 1; dy++) {
        for (const j of cells.get(cell(cx + dx, cy + dy)) || []) {
          if (j !== i && Math.hypot(x[i] - x[j], y[i] - y[j]) < badge_size) return true;
        }
      }
    }
    return false;
  };
  return Array.from({length: marker_count}, (_, i) => near(i));
}

// Every place where several markers lie must open each of them: the search
// map clusters freely below zoom 16 and from there on groups only markers
// closer than a badge; on the other maps only markers that would cover each
// other at the highest zoom are grouped, the rest stand alone. A group that
// never parts spreads its markers out on a click (a spider).
const group = L.markerClusterGroup({
  maxClusterRadius: page.map.clustered ? zoom => (zoom < 16 ? 80 : badge_size)
                                       : zoom => badge_size * Math.pow(2, zoom - max_zoom),
  spiderfyOnMaxZoom: true,
  showCoverageOnHover: page.map.clustered,
});
const alone = L.featureGroup();
const grouped = page.map.clustered ? markers.map(() => true) : crowded();
const alone_markers = markers.filter((marker, i) => !grouped[i]);

// A marker's popup and tooltip are bound the first time a pointer comes near
// it or the list asks for it, so that ten thousand markers cost little more
// than their positions.
function with_overlays(i) {
  const marker = markers[i];
  if (!marker.getPopup()) {
    marker.bindPopup(() => popup_content(i), {maxWidth: 300}).bindTooltip(() => tooltip_content(i));
  }
  return marker;
}

for (const layer of [group, alone]) {
  layer.on("mouseover", event => {
    const i = event.layer.options.index;
    if (!event.layer.getTooltip()) with_overlays(i).openTooltip();
    list.mark(i);
  });
  layer.on("mouseout", () => list.mark(-1));
  layer.on("click", event => {
    if (!event.layer.getPopup()) with_overlays(event.layer.options.index).openPopup();
  });
}

function in_bounds(bounds, i) {
  const lat = columns.lat[i], lng = columns.lng[i];
  return lat >= bounds.getSouth() && lat <= bounds.getNorth() && lng >= bounds.getWest() && lng <= bounds.getEast();
}

const all_bounds = marker_count ? L.latLngBounds(markers.map(m => m.getLatLng())) : null;

// The zoom that holds every marker: the search map's lowest zoom gives way
// to it, before the markers are clustered for each zoom.
const fit_zoom = (() => {
  if (!all_bounds) return null;
  const lowest = map.getMinZoom();
  map.options.minZoom = 0;
  const zoom = Math.min(map.getBoundsZoom(all_bounds, false, L.point(48, 48)), 17);
  map.options.minZoom = lowest;
  if (zoom < lowest) map.setMinZoom(zoom);
  return zoom;
})();

function fit_all() {
  if (all_bounds) map.setView(all_bounds.getCenter(), fit_zoom);
}

function any_in_view() {
  const view = map.getBounds();
  for (let i = 0; i < marker_count; i++) if (in_bounds(view, i)) return true;
  return false;
}

if (marker_count && !any_in_view()) fit_all();
map.addLayer(group).addLayer(alone);

const Button = L.Control.extend({
  onAdd() {
    const button = element("button", {type: "button", class: "map-button"}, this.options.text);
    L.DomEvent.disableClickPropagation(button);
    button.addEventListener("click", this.options.click);
    return button;
  },
});
new Button({position: "topleft", text: "결과 전체 보기", click: fit_all}).addTo(map);

// Announced once the badges are drawn: Leaflet draws its canvas in the next
// frame, before this.
function placed() {
  requestAnimationFrame(() => {
    document.body.dataset.placed = String(marker_count);
    window.dispatchEvent(new Event("markersplaced"));
  });
}

// The badges standing alone go onto their canvas at once, north to south, so
// that a badge covers those north of it as marker elements do; the canvas
// draws only those in view.
function place_alone() {
  const north_first = alone_markers.slice().sort((a, b) => b.getLatLng().lat - a.getLatLng().lat);
  for (const marker of north_first) alone.addLayer(marker);
}

// The first markers show at once; the cluster layer then takes the rest in
// chunks of a tenth of a second, so that the page answers meanwhile, and
// shows them when all are in (one refresh instead of one a chunk).
function place_markers() {
  const clustered = markers.filter((marker, i) => grouped[i]);
  const first_shown = 1000;
  group.addLayers(clustered.slice(0, first_shown));
  place_alone();
  const rest = clustered.slice(first_shown);
  if (rest.length === 0) return placed();
  Object.assign(group.options, {
    chunkedLoading: true,
    chunkInterval: 100,
    chunkDelay: 1,
    chunkProgress: (done, total) => done === total && placed(),
  });
  setTimeout(() => group.addLayers(rest), 0);
}

// Opens marker i's popup where the marker lies, panning to it but never
// zooming: a marker inside a cluster stays in it, and the list of the rows
// in view keeps its lines.
function show_marker(i) {
  const marker = with_overlays(i);
  if (marker._map) {
    marker.openPopup();
  } else {
    marker.getPopup().setLatLng(marker.getLatLng()).openOn(map);
  }
}

place_markers();
