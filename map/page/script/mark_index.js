// Finding marks fast: the marks in cells of a grid over the home view,
// the marks outside it (far off) and the marks moved on the page kept
// aside; and the mark under the pointer.
const CELLS = 256;
const cellAcross = (home.right - home.left) / CELLS;
const cellUp = (home.top - home.bottom) / CELLS;
const cellStart = new Int32Array(CELLS * CELLS + 1);
const cellItems = new Int32Array(count);
const farOff = [];
(function buildIndex() {
  const cellOf = new Int32Array(count);
  for (let i = 0; i < count; ++i) {
    const a = original[ACROSS][i], u = original[UP][i];
    if (a < home.left || a > home.right || u < home.bottom || u > home.top) {
      cellOf[i] = -1;
      farOff.push(i);
      continue;
    }
    const cx = Math.min(CELLS - 1, Math.floor((a - home.left) / cellAcross));
    const cy = Math.min(CELLS - 1, Math.floor((u - home.bottom) / cellUp));
    cellOf[i] = cy * CELLS + cx;
    cellStart[cellOf[i] + 1]++;
  }
  for (let c = 0; c < CELLS * CELLS; ++c) cellStart[c + 1] += cellStart[c];
  const fill = cellStart.slice(0, CELLS * CELLS);
  for (let i = 0; i < count; ++i) if (cellOf[i] >= 0) cellItems[fill[cellOf[i]]++] = i;
})();
phases.indexed = performance.now();
const moved = new Uint8Array(count);
let movedList = [];
function refreshMoved() {
  movedList = [];
  for (let i = 0; i < count; ++i) {
    moved[i] = movedInPlane(i) ? 1 : 0;
    if (moved[i]) movedList.push(i);
  }
}
const isFar = new Uint8Array(count);
for (const i of farOff) isFar[i] = 1;

// Calls `visit(i)` for every mark that may stand within `margin` pixels
// of the screen rectangle [x0, x1] x [y0, y1], where it stands now.
function eachMarkIn(x0, y0, x1, y1, margin, visit) {
  const left = mapAcross(x0 - margin), right = mapAcross(x1 + margin);
  const topUp = mapUp(y0 - margin), bottomUp = mapUp(y1 + margin);
  const c0 = Math.max(0, Math.floor((left - home.left) / cellAcross));
  const c1 = Math.min(CELLS - 1, Math.floor((right - home.left) / cellAcross));
  const r0 = Math.max(0, Math.floor((bottomUp - home.bottom) / cellUp));
  const r1 = Math.min(CELLS - 1, Math.floor((topUp - home.bottom) / cellUp));
  for (let r = r0; r <= r1; ++r) {
    for (let c = c0; c <= c1; ++c) {
      const cell = r * CELLS + c;
      for (let k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
        const i = cellItems[k];
        if (!moved[i]) visit(i);
      }
    }
  }
  for (const i of farOff) if (!moved[i]) visit(i);
  for (const i of movedList) visit(i);
}

function hit(x, y) {
  let best = -1, bestDistance = MARK + 3;
  eachMarkIn(x, y, x, y, MARK + 3, (i) => {
    const d = Math.max(Math.abs(sx(current[ACROSS][i]) - x), Math.abs(sy(current[UP][i]) - y));
    if (d <= bestDistance) { best = i; bestDistance = d; }
  });
  return best;
}
