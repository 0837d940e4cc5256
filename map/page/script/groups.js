// The marks of the current view: the objects in sight grouped by where
// they fall on the screen. Objects that fall in one square of SPOT pixels
// share one mark, drawn where the first of them (by number) stands, with
// their count; the squares are fixed to the plane, so a pan keeps the
// groups and a zoom in parts them. Building the marks visits only the
// objects in sight, in typed arrays, once a drawing; a mark's objects are
// looked up when asked for.
const SPOT = 6;
const MARGIN = 8;  // pixels beyond the plot whose marks reach into it
// The marks, each in arrays by its place in the drawing; there are never
// more marks than squares on the screen.
const marks = {
  count: 0,
  first: new Int32Array(0),   // the object drawn: the lowest number
  size: new Int32Array(0),    // how many objects share the mark
  spot: new Int32Array(0),    // its square of the screen
  x: new Float64Array(0),
  y: new Float64Array(0),
};
let spotColumns = 0, spotRows = 0, spotLeft = 0, spotTop = 0;
let spotOf = new Int32Array(0);  // each square of the screen: its mark, or -1

// The square of the screen point (x, y), or -1 outside the squares.
function spotAt(x, y) {
  const c = Math.floor((x - spotLeft) / SPOT), r = Math.floor((y - spotTop) / SPOT);
  return c < 0 || r < 0 || c >= spotColumns || r >= spotRows ? -1 : r * spotColumns + c;
}
// Adds object i, at (x, y) on the screen, to the mark of its square.
function addToMarks(i, x, y) {
  if (!(x >= -MARGIN && x < width + MARGIN && y >= -MARGIN && y < height + MARGIN)) return;
  const s = ((y - spotTop) / SPOT | 0) * spotColumns + ((x - spotLeft) / SPOT | 0);
  const m = spotOf[s];
  if (m < 0) {
    const n = marks.count++;
    spotOf[s] = n;
    marks.first[n] = i; marks.size[n] = 1; marks.spot[n] = s;
    marks.x[n] = x; marks.y[n] = y;
    return;
  }
  marks.size[m]++;
  if (i < marks.first[m]) { marks.first[m] = i; marks.x[m] = x; marks.y[m] = y; }
}
function buildMarks() {
  // Squares fixed to the plane: their left edge is where an odd multiple
  // of half SPOT pixels from the plane's origin falls, left of the margin
  // (so that objects at round numbers, 0 most of all, sit in the middle of
  // a square, not on its edge).
  const originX = width / 2 - view.across * view.scale + SPOT / 2;
  const originY = height / 2 + view.up * view.scale + SPOT / 2;
  spotLeft = -MARGIN - (((-MARGIN - originX) % SPOT) + SPOT) % SPOT;
  spotTop = -MARGIN - (((-MARGIN - originY) % SPOT) + SPOT) % SPOT;
  spotColumns = Math.ceil((width + MARGIN - spotLeft) / SPOT) + 1;
  spotRows = Math.ceil((height + MARGIN - spotTop) / SPOT) + 1;
  const spots = spotColumns * spotRows;
  if (spotOf.length < spots) {
    spotOf = new Int32Array(spots);
    for (const key of ['first', 'size', 'spot']) marks[key] = new Int32Array(spots);
    for (const key of ['x', 'y']) marks[key] = new Float64Array(spots);
  }
  spotOf.fill(-1, 0, spots);
  marks.count = 0;
  const across = current[ACROSS], up = current[UP];
  const scale = view.scale, cx = width / 2 - view.across * scale, cy = height / 2 + view.up * scale;
  // The cells of the index that the screen and its margin overlap.
  const left = mapAcross(-MARGIN), right = mapAcross(width + MARGIN);
  const bottom = mapUp(height + MARGIN), topUp = mapUp(-MARGIN);
  const c0 = Math.max(0, Math.floor((left - home.left) / cellAcross));
  const c1 = Math.min(CELLS - 1, Math.floor((right - home.left) / cellAcross));
  const r0 = Math.max(0, Math.floor((bottom - home.bottom) / cellUp));
  const r1 = Math.min(CELLS - 1, Math.floor((topUp - home.bottom) / cellUp));
  const anyMoved = movedSet.size > 0;
  for (let r = r0; r <= r1; ++r) {
    const to = cellStart[r * CELLS + c1 + 1];
    for (let k = cellStart[r * CELLS + c0]; k < to; ++k) {
      const i = cellItems[k];
      if (anyMoved && movedSet.has(i)) continue;
      addToMarks(i, cx + itemAcross[k] * scale, cy - itemUp[k] * scale);
    }
  }
  for (const i of farOff) {
    if (!anyMoved || !movedSet.has(i)) addToMarks(i, cx + across[i] * scale, cy - up[i] * scale);
  }
  for (const i of movedSet) addToMarks(i, cx + across[i] * scale, cy - up[i] * scale);
}
// The objects of mark m, by number: those that fall in its square.
function membersOf(m) {
  const s = marks.spot[m];
  const x0 = spotLeft + (s % spotColumns) * SPOT, y0 = spotTop + Math.floor(s / spotColumns) * SPOT;
  const members = [];
  eachObjectOnScreen(x0, y0, x0 + SPOT, y0 + SPOT, 1, (i) => {
    if (spotAt(sx(current[ACROSS][i]), sy(current[UP][i])) === s) members.push(i);
  });
  return members.sort((a, b) => a - b);
}
// The mark that object i is part of in the current view, or -1.
function markOf(i) {
  if (!isDrawn(i)) return -1;
  const s = spotAt(sx(current[ACROSS][i]), sy(current[UP][i]));
  return s < 0 ? -1 : spotOf[s];
}
// The marks under the screen point (x, y), nearest first.
function marksAt(x, y) {
  const found = [];
  const reach = MARK + 2;
  for (let r = Math.floor((y - reach - spotTop) / SPOT); r <= Math.floor((y + reach - spotTop) / SPOT); ++r) {
    for (let c = Math.floor((x - reach - spotLeft) / SPOT); c <= Math.floor((x + reach - spotLeft) / SPOT); ++c) {
      if (r < 0 || c < 0 || r >= spotRows || c >= spotColumns) continue;
      const m = spotOf[r * spotColumns + c];
      if (m < 0) continue;
      const d = Math.max(Math.abs(marks.x[m] - x), Math.abs(marks.y[m] - y));
      if (d <= reach) found.push([d, m]);
    }
  }
  return found.sort((a, b) => a[0] - b[0] || a[1] - b[1]).map((e) => e[1]);
}
