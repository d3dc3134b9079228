// The badges of the map pages: a round disc in the listing's colour, holding
// its number. The search map, whose clusters show a few markers at a time,
// draws each as an element (BadgeIcon); the maps that show every marker at
// once draw them on one canvas (CanvasBadge on a BadgeCanvas), where Leaflet
// culls them outside the view and finds the badge under the pointer. Both
// take their look from the page's style (.badge): a badge drawn on the
// canvas is the element's picture.
"use strict";

// The shadows of a text as the browser computes CSS text-shadow
// ("rgb(0, 0, 0) 1px 0px 0px, …"), in the order they are listed.
function text_shadows(computed) {
  if (computed === "none") return [];
  return computed.split(/,(?![^(]*\))/).map(shadow => {
    const colour = shadow.match(/rgba?\([^)]*\)/)[0];
    const [x, y] = shadow.replace(colour, "").trim().split(/\s+/).map(parseFloat);
    return {colour, x, y};
  });
}

// The look of a badge of `size` pixels whose number has the inner style
// `number_style`, measured on a badge element laid out by the browser in
// `place` (where the map's style reaches it, as it reaches the map's
// badge elements): its border, the number's font and shadows (the
// outline), and where the number's baseline lies.
function badge_look(place, size, number_style) {
  const badge = document.createElement("div");
  badge.className = "badge";
  Object.assign(badge.style, {position: "absolute", visibility: "hidden", width: `${size}px`, height: `${size}px`});
  const number = document.createElement("div");
  number.style.cssText = number_style;
  const baseline = document.createElement("span");
  baseline.style.display = "inline-block";  // an empty inline block sits on the baseline
  number.append("0", baseline);
  badge.append(number);
  place.append(badge);
  const style = getComputedStyle(badge), number_shown = getComputedStyle(number);
  const look = {
    size,
    border_width: parseFloat(style.borderTopWidth),
    border_colour: style.borderTopColor,
    font: number_shown.font,
    shadows: text_shadows(number_shown.textShadow),
    baseline: baseline.getBoundingClientRect().bottom - badge.getBoundingClientRect().top,
  };
  badge.remove();
  return look;
}

// A badge as an element: drawn only when its marker is shown. `badge(i)`
// gives marker i's number, text colour and background.
const BadgeIcon = L.DivIcon.extend({
  createIcon(old) {
    const shown = this.options.badge(this.options.marker);
    const number = document.createElement("div");
    number.style.cssText = this.options.number_style;
    number.textContent = shown.number;
    this.options.html = number;
    const icon = L.DivIcon.prototype.createIcon.call(this, old);
    icon.style.color = shown.text_colour;
    icon.style.backgroundColor = shown.background;
    icon.dataset.marker = this.options.marker;
    return icon;
  },
});

// Pictures of badges at `ratio` device pixels a pixel, each made once for
// its number and colours, side by side on sheets of 16 × 16: one canvas for
// each picture would cost far more than drawing it, at thousands of numbers.
class BadgePictures {
  constructor(look, ratio) {
    this.look = look;
    this.ratio = ratio;
    this.side = Math.ceil(look.size * ratio);  // in device pixels
    this.sheets = [];
    this.places = new Map();
  }

  // Where the picture of `shown` (as BadgeIcon's badge gives it) lies:
  // {sheet, x, y}, in device pixels.
  place(shown) {
    const key = `${shown.number}\n${shown.text_colour}\n${shown.background}`;
    let place = this.places.get(key);
    if (!place) this.places.set(key, (place = this._draw(shown)));
    return place;
  }

  _draw(shown) {
    const per_row = 16, index = this.places.size % (per_row * per_row);
    if (index === 0) {
      const sheet = document.createElement("canvas");
      sheet.width = sheet.height = per_row * this.side;
      this.sheets.push(sheet.getContext("2d"));
    }
    const ctx = this.sheets.at(-1), look = this.look;
    const x = (index % per_row) * this.side, y = Math.floor(index / per_row) * this.side;
    ctx.setTransform(this.ratio, 0, 0, this.ratio, x, y);
    ctx.beginPath();
    ctx.arc(look.size / 2, look.size / 2, (look.size - look.border_width) / 2, 0, 2 * Math.PI);
    ctx.fillStyle = shown.background;
    ctx.fill();
    ctx.lineWidth = look.border_width;
    ctx.strokeStyle = look.border_colour;
    ctx.stroke();
    // The shadows lie under the number, the first listed on top, as the
    // page's style draws them (sharp: the outline has no blur).
    ctx.font = look.font;
    ctx.textAlign = "center";
    for (const shadow of look.shadows.slice().reverse()) {
      ctx.fillStyle = shadow.colour;
      ctx.fillText(shown.number, look.size / 2 + shadow.x, look.baseline + shadow.y);
    }
    ctx.fillStyle = shown.text_colour;
    ctx.fillText(shown.number, look.size / 2, look.baseline);
    return {sheet: ctx.canvas, x, y};
  }
}

// The canvas the badges are drawn on. A badge is copied from its picture
// (BadgePictures), which costs a fraction of drawing its disc and number,
// onto whole device pixels, so that it stays sharp at any ratio of device
// pixels (Leaflet would double the canvas on any screen above one, blurring
// an 11 px number at 125 %).
const BadgeCanvas = L.Canvas.extend({
  // options.look: badge_look's; options.badge: as BadgeIcon's.
  onAdd() {
    L.Renderer.prototype.onAdd.call(this);
    this._updatePaths();
  },

  // Leaflet has sized the canvas for the view when it asks its badges to
  // redraw; at any other ratio the canvas is sized again.
  _updatePaths() {
    const ratio = window.devicePixelRatio || 1;
    if (this._pictures?.ratio !== ratio) this._pictures = new BadgePictures(this.options.look, ratio);
    const size = this._bounds.getSize(), origin = this._bounds.min;
    const width = Math.round(ratio * size.x), height = Math.round(ratio * size.y);
    if (this._container.width !== width || this._container.height !== height) {
      this._container.width = width;
      this._container.height = height;
      this._ctx.setTransform(ratio, 0, 0, ratio, -ratio * origin.x, -ratio * origin.y);
    }
    L.Canvas.prototype._updatePaths.call(this);
  },

  // Every picture a drawing copies is made before it: a sheet drawn on
  // between two copies from it would be copied whole for the second.
  _draw() {
    for (const id in this._layers) {
      const layer = this._layers[id];
      if (!layer._empty()) layer._picture = this._pictures.place(this.options.badge(layer.options.index));
    }
    L.Canvas.prototype._draw.call(this);
  },

  _updateBadge(layer) {
    if (!this._drawing || layer._empty()) return;
    const ratio = this._pictures.ratio, side = this._pictures.side;
    const {sheet, x, y} = layer._picture;
    const origin = this._bounds.min, half = this.options.look.size / 2;
    const left = Math.round((layer._point.x - half - origin.x) * ratio) / ratio + origin.x;
    const top = Math.round((layer._point.y - half - origin.y) * ratio) / ratio + origin.y;
    this._ctx.drawImage(sheet, x, y, side, side, left, top, side / ratio, side / ratio);
  },
});

// A badge drawn on a BadgeCanvas (options.renderer) for marker
// options.index. It has no radius, so Leaflet treats it as a marker: a
// click's event, and so its popup, lies at the badge's position.
const CanvasBadge = L.Path.extend({
  options: {interactive: true, bubblingMouseEvents: false, weight: 1},

  initialize(latlng, options) {
    L.setOptions(this, options);
    this._latlng = L.latLng(latlng);
  },

  getLatLng() {
    return this._latlng;
  },

  // A spider moves the badges of one place apart.
  setLatLng(latlng) {
    const old = this._latlng;
    this._latlng = L.latLng(latlng);
    this.redraw();
    return this.fire("move", {oldLatLng: old, latlng: this._latlng});
  },

  _half() {
    return this.options.renderer.options.look.size / 2;
  },

  _project() {
    this._point = this._map.latLngToLayerPoint(this._latlng);
    const half = L.point(this._half(), this._half());
    this._pxBounds = L.bounds(this._point.subtract(half), this._point.add(half));
  },

  _update() {
    if (this._map) this._updatePath();
  },

  _updatePath() {
    this._renderer._updateBadge(this);
  },

  _empty() {
    return !this._renderer._bounds.intersects(this._pxBounds);
  },

  _containsPoint(point) {
    return point.distanceTo(this._point) <= this._half();
  },
});
