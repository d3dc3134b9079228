// The list beside the map (map_page.js draws the map first): one line per
// marker, of the markers in view or of all, sorted by any column and
// narrowed by words; only the lines in sight are drawn, so ten thousands of
// rows scroll as a hundred do. Also the workbook download of the listed
// rows and the printed sheet: the head, the map as shown and the rows.
"use strict";

const line_height = 28;
const floor_sets = page.head.floor_sets;
const collator = new Intl.Collator("ko");

const list_columns = [
  {title: "번호", text: i => piece("number", i), numeric: true, badge: true},
  {title: "소재지", text: i => `${piece("location", i)} ${piece("lot", i)}`},
  {title: floor_sets ? "층" : "해당층", text: i => piece("floor", i), numeric: true},
  {title: "전용(평)", text: i => piece("area", i), numeric: true},
  {title: "보증금", text: i => piece("deposit", i), numeric: true},
  {title: "월세", text: i => piece("rent", i), numeric: true},
  {title: "관리비", text: i => piece("fee", i), numeric: true},
  {title: "NOC", text: i => piece("noc", i), numeric: true},
];
if ("upload_day" in columns && !floor_sets) {
  list_columns.push({title: "광고등록일", text: i => piece("upload_day", i)});
}

// Rows of one listing repeat when a listing has several contract estimates.
const listing_count = new Set(columns.article).size;

// Marker positions as the workbook request names them: runs of consecutive
// positions, up or down, as "first-last".
function selection_text(rows) {
  const items = [];
  for (let k = 0; k < rows.length;) {
    let end = k;
    const step = rows[k + 1] - rows[k];
    if (step === 1 || step === -1) {
      while (end + 1 < rows.length && rows[end + 1] - rows[end] === step) end++;
    }
    items.push(end > k ? `${rows[k]}-${rows[end]}` : String(rows[k]));
    k = end + 1;
  }
  return items.join(",");
}

const list = (() => {
  const identity = Array.from({length: marker_count}, (_, i) => i);
  let sorted = identity;
  let sort_column = -1;
  let descending = false;
  let show_all = false;
  let words = [];
  let listed = [];
  let marked = -1;
  const haystacks = [];

  const panel = document.getElementById("panel");
  const date_line = [page.head.title, page.head.date].filter(Boolean).join(" · ");
  const count_line = element("div", {class: "count"});
  const in_view_button = element("button", {type: "button", class: "chosen"}, "화면 안");
  const all_button = element("button", {type: "button"}, "전체");
  const words_box = element("input", {type: "search", placeholder: "주소·층·금액 단어로 좁히기"});
  const export_button = element("button", {type: "button", class: "export"}, "엑셀로 저장");
  const header = element("div", {class: "list-header line-grid"});
  const viewport = element("div", {class: "list-viewport"});
  const spacer = element("div", {class: "list-spacer"});
  const empty_note = element("div", {class: "empty-note", hidden: ""}, "목록에 보일 줄이 없습니다");
  viewport.append(spacer, empty_note);
  panel.append(element("div", {class: "panel-head"}, element("div", {class: "title"}, date_line),
                       element("div", {class: "bounds"}, page.head.bounds), count_line,
                       element("div", {class: "tools"}, element("span", {class: "switch"}, in_view_button, all_button),
                               words_box, export_button)),
               header, viewport);
  document.body.style.setProperty("--list-columns", list_columns.length);

  const headings = list_columns.map((column, c) => {
    const heading = element("button", {type: "button", class: "heading"}, column.title);
    heading.addEventListener("click", () => sort_by(c));
    header.append(heading);
    return heading;
  });

  if (location.protocol !== "http:") {
    export_button.disabled = true;
    export_button.title = "프로그램이 연 지도에서만 저장됩니다";
  }

  function haystack(i) {
    if (haystacks[i] === undefined) haystacks[i] = list_columns.map(column => column.text(i)).join(" ").toLowerCase();
    return haystacks[i];
  }

  function sort_by(c) {
    descending = sort_column === c ? !descending : false;
    sort_column = c;
    const column = list_columns[c];
    const keys = identity.map(i => (column.numeric ? parseFloat(column.text(i)) : column.text(i)));
    // Rows without a number go last either way; equal keys keep page order.
    sorted = identity.slice().sort((a, b) => {
      const a_missing = column.numeric && Number.isNaN(keys[a]);
      const b_missing = column.numeric && Number.isNaN(keys[b]);
      if (a_missing !== b_missing) return a_missing ? 1 : -1;
      let order = 0;
      if (!a_missing) order = column.numeric ? keys[a] - keys[b] : collator.compare(keys[a], keys[b]);
      return (descending ? -order : order) || a - b;
    });
    headings.forEach((heading, h) => heading.dataset.sort = h === c ? (descending ? "down" : "up") : "");
    refresh();
  }

  function refresh() {
    const view = map.getBounds();
    let in_view = 0;
    listed = [];
    for (const i of sorted) {
      const seen = in_bounds(view, i);
      if (seen) in_view++;
      if ((show_all || seen) && words.every(word => haystack(i).includes(word))) listed.push(i);
    }
    count_line.textContent = `${marker_count}건` +
                             (!floor_sets && listing_count < marker_count ? ` (매물 ${listing_count}개)` : "") +
                             ` · 화면 안 ${in_view}건`;
    export_button.dataset.rows = String(listed.length);
    if (location.protocol === "http:") export_button.disabled = listed.length === 0;
    empty_note.hidden = listed.length > 0;
    draw();
  }

  const pool = [];

  function new_line() {
    const line = element("div", {class: "line line-grid"});
    for (const column of list_columns) {
      line.append(column.badge ? element("span", {class: "cell"}, element("span", {class: "list-badge"}))
                               : element("span", {class: "cell"}));
    }
    line.addEventListener("click", () => {
      mark(Number(line.dataset.marker));
      show_marker(Number(line.dataset.marker));
    });
    spacer.append(line);
    pool.push(line);
    return line;
  }

  function fill(line, k) {
    const i = listed[k];
    line.hidden = false;
    line.style.top = `${k * line_height}px`;
    line.classList.toggle("marked", i === marked);
    if (line.dataset.marker === String(i)) return;
    line.dataset.marker = String(i);
    list_columns.forEach((column, c) => {
      const cell = line.children[c];
      if (column.badge) {
        const circle = cell.firstChild;
        circle.textContent = column.text(i);
        circle.style.color = piece("text_colour", i);
        circle.style.backgroundColor = piece("background", i);
      } else {
        cell.textContent = column.text(i);
      }
    });
  }

  function draw() {
    spacer.style.height = `${listed.length * line_height}px`;
    const first = Math.max(0, Math.floor(viewport.scrollTop / line_height) - 5);
    const last = Math.min(listed.length, Math.ceil((viewport.scrollTop + viewport.clientHeight) / line_height) + 5);
    let used = 0;
    for (let k = first; k < last; k++, used++) fill(pool[used] || new_line(), k);
    for (; used < pool.length; used++) pool[used].hidden = true;
  }

  // Marks marker i's line (-1: none) and scrolls it into sight.
  function mark(i) {
    marked = i;
    const k = i < 0 ? -1 : listed.indexOf(i);
    if (k >= 0) {
      if (k * line_height < viewport.scrollTop) viewport.scrollTop = k * line_height;
      const bottom = (k + 1) * line_height - viewport.clientHeight;
      if (bottom > viewport.scrollTop) viewport.scrollTop = bottom;
    }
    draw();
  }

  function choose(all) {
    show_all = all;
    in_view_button.classList.toggle("chosen", !all);
    all_button.classList.toggle("chosen", all);
    refresh();
  }

  in_view_button.addEventListener("click", () => choose(false));
  all_button.addEventListener("click", () => choose(true));
  words_box.addEventListener("input", () => {
    words = words_box.value.toLowerCase().split(/\s+/).filter(Boolean);
    refresh();
  });
  viewport.addEventListener("scroll", draw);
  map.on("moveend", () => {
    if (!show_all) refresh();
  });

  // The workbook of the listed rows, in the list's order, from the page's
  // own server: "{page stem}.xlsx?rows=…" beside the page.
  function workbook_address() {
    const stem = decodeURIComponent(location.pathname.split("/").pop()).replace(/\.html$/, "");
    return encodeURIComponent(stem) + ".xlsx?rows=" + selection_text(listed);
  }
  export_button.addEventListener("click", () => {
    const download = element("a", {href: workbook_address(), download: ""});
    document.body.append(download);
    download.click();
    download.remove();
  });

  // The printed sheet: the head, the map at the sheet's width and the
  // listed rows as a table; the controls stay off the paper.
  const sheet_head = element("header", {id: "sheet-head"}, element("h1", {}, page.head.title || ""),
                             element("div", {}, page.head.bounds || ""), element("div", {}, page.head.date || ""));
  const sheet_rows = element("section", {id: "sheet-rows"});
  document.body.prepend(sheet_head);
  document.body.append(sheet_rows);

  function sheet_table() {
    const table = element("table", {}, element("thead", {}, element("tr", {}, ...list_columns.map(c => element("th", {}, c.title)))));
    const body = element("tbody");
    for (const i of listed) body.append(element("tr", {}, ...list_columns.map(c => element("td", {}, c.text(i)))));
    table.append(body);
    return table;
  }

  // The map takes the sheet's width first, so that the rows printed are
  // those of the view printed.
  window.addEventListener("beforeprint", () => {
    const centre = map.getCenter();
    document.body.classList.add("printing");
    map.invalidateSize({pan: false});
    map.setView(centre, map.getZoom(), {animate: false});
    refresh();
    sheet_head.append(element("div", {class: "sheet-count"}, count_line.textContent));
    sheet_rows.replaceChildren(sheet_table());
  });
  window.addEventListener("afterprint", () => {
    document.body.classList.remove("printing");
    sheet_head.querySelector(".sheet-count")?.remove();
    sheet_rows.replaceChildren();
    map.invalidateSize();
  });

  const Fold = L.Control.extend({
    onAdd() {
      const button = element("button", {type: "button", class: "map-button"}, "목록 접기");
      L.DomEvent.disableClickPropagation(button);
      button.addEventListener("click", () => {
        const folded = document.body.classList.toggle("folded");
        button.textContent = folded ? "목록 펴기" : "목록 접기";
        map.invalidateSize();
        draw();
      });
      return button;
    },
  });
  new Fold({position: "topright"}).addTo(map);

  refresh();
  return {mark, refresh, listed: () => listed.slice(), selection: () => selection_text(listed)};
})();
