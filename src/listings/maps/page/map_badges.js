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

// A picture of a badge showing `shown` (as BadgeIcon's badge gives it), at
// `ratio` device pixels a pixel.
function badge_picture(look, shown, ratio) {
  const picture = document.createElement("canvas");
  picture.width = picture.height = Math.ceil(look.size * ratio);
  const ctx = picture.getContext("2d");
  ctx.scale(ratio, ratio);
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
  return picture;
}

// The canvas the badges are drawn on. A badge is copied from a picture made
// once for each number and colours the page shows, which costs a fraction
// of drawing its disc and number, and onto whole device pixels, so that it
// stays sharp at any ratio of device pixels (Leaflet would double the
// canvas on any screen above one, blurring an 11 px number at 125 %).
const BadgeCanvas = L.Canvas.extend({
  // options.look: badge_look's; options.badge: as BadgeIcon's.
  initialize(options) {
    L.Canvas.prototype.initialize.call(this, options);
    this._pictures = new Map();
    this._ratio = 0;
  },

  onAdd() {
    L.Renderer.prototype.onAdd.call(this);
    this._updatePaths();
  },

  // Leaflet has sized the canvas for the view when it asks its badges to
  // redraw; at any other ratio the canvas is sized again.
  _updatePaths() {
    const ratio = window.devicePixelRatio || 1;
    if (ratio !== this._ratio) this._pictures.clear();
    this._ratio = ratio;
    const size = this._bounds.getSize(), origin = this._bounds.min;
    const width = Math.round(ratio * size.x), height = Math.round(ratio * size.y);
    if (this._container.width !== width || this._container.height !== height) {
      this._container.width = width;
      this._container.height = height;
      this._ctx.setTransform(ratio, 0, 0, ratio, -ratio * origin.x, -ratio * origin.y);
    }
    L.Canvas.prototype._updatePaths.call(this);
  },

  _updateBadge(layer) {
    if (!this._drawing || layer._empty()) return;
    const {look, badge} = this.options;
    const shown = badge(layer.options.index);
    const key = `${shown.number}\n${shown.text_colour}\n${shown.background}`;
    let picture = this._pictures.get(key);
    if (!picture) this._pictures.set(key, (picture = badge_picture(look, shown, this._ratio)));
    const ratio = this._ratio, origin = this._bounds.min, half = look.size / 2;
    const x = Math.round((layer._point.x - half - origin.x) * ratio) / ratio + origin.x;
    const y = Math.round((layer._point.y - half - origin.y) * ratio) / ratio + origin.y;
    this._ctx.drawImage(picture, x, y, picture.width / ratio, picture.height / ratio);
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
