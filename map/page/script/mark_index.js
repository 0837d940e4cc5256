// Finding the drawn objects in a part of the plane fast: the objects where
// the level has them, in cells of a grid over the home view, each with its
// position beside it (so that a drawing reads memory in order); those
// outside it (far off) and those moved on the page kept aside.
const CELLS = Math.max(16, Math.min(1024, Math.round(Math.sqrt(count / 8))));
const cellAcross = (home.right - home.left) / CELLS;
const cellUp = (home.top - home.bottom) / CELLS;
const cellStart = new Int32Array(CELLS * CELLS + 1);
let cellItems = null, itemAcross = null, itemUp = null;
const farOff = [];
(function buildIndex() {
  const cellOf = new Int32Array(count);
  let inCells = 0;
  const across = original[ACROSS], up = original[UP];
  for (let i = 0; i < count; ++i) {
    cellOf[i] = -1;
    if (!isDrawn(i)) continue;
    const a = across[i], u = up[i];
    if (a < home.left || a > home.right || u < home.bottom || u > home.top) {
      farOff.push(i);
      continue;
    }
    const cx = Math.min(CELLS - 1, Math.floor((a - home.left) / cellAcross));
    const cy = Math.min(CELLS - 1, Math.floor((u - home.bottom) / cellUp));
    cellOf[i] = cy * CELLS + cx;
    cellStart[cellOf[i] + 1]++;
    ++inCells;
  }
  for (let c = 0; c < CELLS * CELLS; ++c) cellStart[c + 1] += cellStart[c];
  cellItems = new Int32Array(inCells);
  itemAcross = new Float32Array(inCells);
  itemUp = new Float32Array(inCells);
  const fill = cellStart.slice(0, CELLS * CELLS);
  for (let i = 0; i < count; ++i) {
    if (cellOf[i] < 0) continue;
    const k = fill[cellOf[i]]++;
    cellItems[k] = i; itemAcross[k] = across[i]; itemUp[k] = up[i];
  }
})();
const isFar = new Uint8Array(count);
for (const i of farOff) isFar[i] = 1;
phases.indexed = performance.now();

// Calls `visit(i)` for every drawn object that may stand in the plane's
// rectangle [left, right] x [bottom, top], where it stands now: each
// once, those moved on the page last.
function eachObjectIn(left, right, bottom, top, visit) {
  const c0 = Math.max(0, Math.floor((left - home.left) / cellAcross));
  const c1 = Math.min(CELLS - 1, Math.floor((right - home.left) / cellAcross));
  const r0 = Math.max(0, Math.floor((bottom - home.bottom) / cellUp));
  const r1 = Math.min(CELLS - 1, Math.floor((top - home.bottom) / cellUp));
  const anyMoved = movedSet.size > 0;
  for (let r = r0; r <= r1; ++r) {
    const from = cellStart[r * CELLS + c0], to = cellStart[r * CELLS + c1 + 1];
    for (let k = from; k < to; ++k) {
      const i = cellItems[k];
      if (!anyMoved || !movedSet.has(i)) visit(i);
    }
  }
  for (const i of farOff) if (!anyMoved || !movedSet.has(i)) visit(i);
  for (const i of movedSet) visit(i);
}
// The same for a rectangle of the screen, `margin` pixels wider each way.
function eachObjectOnScreen(x0, y0, x1, y1, margin, visit) {
  eachObjectIn(mapAcross(x0 - margin), mapAcross(x1 + margin), mapUp(y1 + margin),
               mapUp(y0 - margin), visit);
}
