// Drawing the plot on its three canvases: the grid with its labels; the
// marks, painted pixel by pixel from a stencil of each shape; and over
// them far-off wedges, where moved objects stood, the corner flag of each
// edited object, the labels (a shared mark's count, the numbers) where
// they overlap no other label or mark, the selection and the box being
// drawn.
const MARK = 4;               // a mark's half size on screen, in pixels
const LABELS_MOST = 4000;     // marks beyond these get no number label
const LABELS_MISSED = 500;    // labels that found no room, in a row, end the search
const LABEL_CELL = 4;         // the grid of the screen that labels take

// Pixel stencils of the two shapes: [dx, dy, is outline].
function stencil(square) {
  const cells = [];
  for (let dy = -MARK; dy <= MARK; ++dy) {
    for (let dx = -MARK; dx <= MARK; ++dx) {
      const d = square ? Math.max(Math.abs(dx), Math.abs(dy)) : Math.sqrt(dx * dx + dy * dy);
      if (d > MARK + 0.3) continue;
      cells.push(dx, dy, d > MARK - 1 + 0.3 ? 1 : 0);
    }
  }
  return cells;
}
const STENCILS = [stencil(false), stencil(true)];

let lastDraw = 0;
function drawGrid(ctx) {
  ctx.clearRect(0, 0, width, height);
  const step = gridStep();
  ctx.font = '11px sans-serif';
  ctx.lineWidth = 1;
  const a0 = Math.ceil(mapAcross(0) / step), a1 = Math.floor(mapAcross(width) / step);
  const u0 = Math.ceil(mapUp(height) / step), u1 = Math.floor(mapUp(0) / step);
  for (let k = a0; k <= a1; ++k) {
    const x = Math.round(sx(k * step)) + 0.5;
    ctx.strokeStyle = k === 0 ? data.colours.zero : data.colours.grid;
    ctx.beginPath(); ctx.moveTo(x, 0); ctx.lineTo(x, height); ctx.stroke();
    ctx.fillStyle = '#888';
    ctx.fillText(gridText(k, step), x + 2, 11);
  }
  for (let k = u0; k <= u1; ++k) {
    const y = Math.round(sy(k * step)) + 0.5;
    ctx.strokeStyle = k === 0 ? data.colours.zero : data.colours.grid;
    ctx.beginPath(); ctx.moveTo(0, y); ctx.lineTo(width, y); ctx.stroke();
    ctx.fillStyle = '#888';
    ctx.fillText(gridText(k, step), 2, y - 2);
  }
  $('scale-line').style.width = Math.round(step * view.scale) + 'px';
  $('scale-text').textContent = shortest(Math.fround(step)) + ' (grid step)';
}

let pixels = null;
let stencilOffsets = null;  // each stencil's cells as offsets in the buffer
function drawMarks(ctx) {
  if (!pixels || pixels.width !== width || pixels.height !== height) {
    pixels = ctx.createImageData(width, height);
    stencilOffsets = STENCILS.map((st) => {
      const o = new Int32Array(st.length / 3);
      for (let k = 0; k < o.length; ++k) o[k] = st[3 * k + 1] * width + st[3 * k];
      return o;
    });
  }
  const buffer = new Uint32Array(pixels.data.buffer);
  buffer.fill(0);
  // Shared marks last, so that a pile shows over the marks around it.
  for (let pass = 0; pass < 2; ++pass) {
    for (let m = 0; m < marks.count; ++m) {
      if ((marks.size[m] > 1) !== (pass === 1)) continue;
      paintMark(buffer, m);
    }
  }
  ctx.putImageData(pixels, 0, 0);
}
// Paints mark m into `buffer`, but for a far-off object out of sight (its
// wedge on the border stands for it).
function paintMark(buffer, m) {
  const i = marks.first[m];
  if (isFar[i] && !movedSet.has(i) && offScreen(i)) return;
  const x = Math.round(marks.x[m]), y = Math.round(marks.y[m]);
  const shape = flags[i] & SQUARE;
  const st = STENCILS[shape];
  const fill = pixelOf(i), edge = (flags[i] & FAINT) ? FAINT_OUTLINE : OUTLINE;
  if (x >= MARK && y >= MARK && x < width - MARK && y < height - MARK) {
    // Wholly inside: no cell needs a check.
    const o = stencilOffsets[shape], at = y * width + x;
    for (let k = 0; k < o.length; ++k) buffer[at + o[k]] = st[3 * k + 2] ? edge : fill;
    return;
  }
  for (let k = 0; k < st.length; k += 3) {
    const px = x + st[k], py = y + st[k + 1];
    if (px < 0 || py < 0 || px >= width || py >= height) continue;
    buffer[py * width + px] = st[k + 2] ? edge : fill;
  }
}
function offScreen(i) {
  const x = sx(current[ACROSS][i]), y = sy(current[UP][i]);
  return x < 0 || y < 0 || x > width || y > height;
}

// The screen as cells that labels and marks take, so that no label is
// drawn over another or over a mark.
let taken = new Uint8Array(0), takenColumns = 0, takenRows = 0;
let labelBoxes = [];  // [x, y, width, height] of each label drawn, for the tests
function clearTaken() {
  takenColumns = Math.ceil(width / LABEL_CELL) + 1;
  takenRows = Math.ceil(height / LABEL_CELL) + 1;
  if (taken.length < takenColumns * takenRows) taken = new Uint8Array(takenColumns * takenRows);
  taken.fill(0, 0, takenColumns * takenRows);
  labelBoxes = [];
}
// Takes the cells of the box [x0, x1) x [y0, y1) if none is taken (with
// `check`), or in any case; returns whether it took them.
function take(x0, y0, x1, y1, check) {
  const c0 = Math.max(0, Math.floor(x0 / LABEL_CELL)), c1 = Math.min(takenColumns - 1, Math.floor((x1 - 1) / LABEL_CELL));
  const r0 = Math.max(0, Math.floor(y0 / LABEL_CELL)), r1 = Math.min(takenRows - 1, Math.floor((y1 - 1) / LABEL_CELL));
  if (check) {
    if (x0 < 0 || y0 < 0 || x1 > width || y1 > height) return false;
    for (let r = r0; r <= r1; ++r)
      for (let c = c0; c <= c1; ++c) if (taken[r * takenColumns + c]) return false;
  }
  for (let r = r0; r <= r1; ++r)
    for (let c = c0; c <= c1; ++c) taken[r * takenColumns + c] = 1;
  return true;
}
// The fonts of the labels, and the widths of their characters, measured
// once: a label holds digits, after a sign at most.
const FONTS = { count: 'bold 10px sans-serif', number: '10px sans-serif' };
const labelWidths = {};
function labelWidth(ctx, font, text) {
  const key = font + text[0];
  if (!labelWidths[key]) {
    labelWidths[key] = [ctx.measureText(text[0]).width, ctx.measureText('0').width];
  }
  const [head, digit] = labelWidths[key];
  return Math.ceil(head + digit * (text.length - 1)) + 1;
}
// Draws `text` beside the mark at (x, y), right of it or left, where it
// overlaps nothing drawn before.
function placeLabel(ctx, font, text, x, y) {
  const w = labelWidth(ctx, font, text), h = 11;
  for (let place = 0; place < 3; ++place) {
    const lx = place === 1 ? x - MARK - 2 - w : x + MARK + 2;
    const ly = place === 2 ? y + MARK + h : y - MARK - 1;
    if (take(lx, ly - h + 2, lx + w, ly + 2, true)) {
      ctx.fillText(text, lx, ly);
      labelBoxes.push([lx, ly - h + 2, w, h]);
      return true;
    }
  }
  return false;
}

// Far-off objects out of sight: a wedge on the border, pointing their way.
function drawWedges(ctx) {
  for (const i of farOff) {
    if (movedSet.has(i) || !offScreen(i)) continue;
    const x = sx(current[ACROSS][i]), y = sy(current[UP][i]);
    const ex = Math.min(width - 12, Math.max(12, x)), ey = Math.min(height - 12, Math.max(12, y));
    const angle = Math.atan2(y - ey, x - ex);
    ctx.save(); ctx.translate(ex, ey); ctx.rotate(angle);
    ctx.fillStyle = cssOf(markRgb(i)); ctx.strokeStyle = '#333';
    ctx.beginPath(); ctx.moveTo(8, 0); ctx.lineTo(-6, -6); ctx.lineTo(-6, 6); ctx.closePath();
    ctx.fill(); ctx.stroke(); ctx.restore();
  }
}
// Objects moved in the plane: a pale ghost where they stood and a dashed
// line to them; each kind in one path, however many.
function drawGhosts(ctx) {
  const lines = new Path2D(), outlines = new Path2D(), fills = new Map();
  for (const i of movedSet) {
    const x0 = sx(original[ACROSS][i]), y0 = sy(original[UP][i]);
    const x1 = sx(current[ACROSS][i]), y1 = sy(current[UP][i]);
    if (Math.max(x0, x1) < 0 || Math.min(x0, x1) > width || Math.max(y0, y1) < 0 ||
        Math.min(y0, y1) > height) continue;
    lines.moveTo(x0, y0); lines.lineTo(x1, y1);
    const colour = cssOf(ghostOf(markRgb(i)));
    if (!fills.has(colour)) fills.set(colour, new Path2D());
    const ghost = new Path2D();
    if (flags[i] & SQUARE) ghost.rect(x0 - MARK, y0 - MARK, 2 * MARK, 2 * MARK);
    else ghost.arc(x0, y0, MARK, 0, 2 * Math.PI);
    fills.get(colour).addPath(ghost);
    outlines.addPath(ghost);
  }
  ctx.lineWidth = 1;
  ctx.strokeStyle = 'rgba(' + highlightRgb.join(',') + ',0.6)';
  ctx.setLineDash([4, 3]);
  ctx.stroke(lines);
  ctx.setLineDash([]);
  for (const [colour, path] of fills) { ctx.fillStyle = colour; ctx.fill(path); }
  ctx.strokeStyle = '#bbb';
  ctx.stroke(outlines);
}
// Each edited object, moved or not: a flag on its mark's upper right, whose
// cells no label takes.
function drawFlags(ctx) {
  const path = new Path2D();
  for (const i of editedSet) {
    const m = markOf(i);
    if (m < 0) continue;
    const x = marks.x[m], y = marks.y[m];
    path.moveTo(x + 1, y - MARK - 5); path.lineTo(x + MARK + 5, y - MARK - 5);
    path.lineTo(x + MARK + 5, y - 1); path.closePath();
    take(x + 1, y - MARK - 5, x + MARK + 6, y, false);
  }
  ctx.fillStyle = data.colours.highlight;
  ctx.fill(path);
}
// The counts of shared marks, the largest first, then the numbers of the
// others, each where it overlaps nothing drawn.
function drawLabels(ctx) {
  ctx.font = FONTS.count;
  ctx.fillStyle = data.colours.highlight;
  // Each shared mark as a number that sorts by size (2^21 marks at most).
  const order = new Float64Array(marks.count);
  let shared = 0;
  for (let m = 0; m < marks.count; ++m) {
    if (marks.size[m] > 1) order[shared++] = (count - marks.size[m]) * 2097152 + m;
  }
  const largest = order.subarray(0, shared).sort();
  for (let k = 0, missed = 0; k < shared && k < LABELS_MOST && missed < LABELS_MISSED; ++k) {
    const m = largest[k] % 2097152;
    missed = placeLabel(ctx, 'count', '\u00d7' + marks.size[m], marks.x[m], marks.y[m]) ? 0 : missed + 1;
  }
  if (marks.count > LABELS_MOST) return;
  ctx.font = FONTS.number;
  ctx.fillStyle = '#333';
  for (let m = 0, missed = 0; m < marks.count && missed < LABELS_MISSED; ++m) {
    if (marks.size[m] > 1) continue;
    const i = marks.first[m];
    missed = placeLabel(ctx, 'number', String(numberOf(i)), marks.x[m], marks.y[m]) ? 0 : missed + 1;
  }
}
// A ring around each mark that holds a selected object.
function drawRings(ctx) {
  const path = new Path2D(), ringed = new Uint8Array(marks.count);
  for (const i of selected) {
    const m = markOf(i);
    if (m < 0 || ringed[m]) continue;
    ringed[m] = 1;
    path.moveTo(marks.x[m] + MARK + 4, marks.y[m]);
    path.arc(marks.x[m], marks.y[m], MARK + 4, 0, 2 * Math.PI);
  }
  ctx.lineWidth = 2;
  ctx.strokeStyle = data.colours.highlight;
  ctx.stroke(path);
}
function drawOver(ctx) {
  ctx.clearRect(0, 0, width, height);
  drawWedges(ctx);
  drawGhosts(ctx);
  // Labels go where nothing else is: the marks and the flags take their
  // cells first.
  clearTaken();
  for (let m = 0; m < marks.count; ++m) {
    take(marks.x[m] - MARK, marks.y[m] - MARK, marks.x[m] + MARK + 1, marks.y[m] + MARK + 1, false);
  }
  drawFlags(ctx);
  drawLabels(ctx);
  drawRings(ctx);
  if (box) {
    ctx.lineWidth = 1;
    ctx.strokeStyle = '#1f77b4';
    ctx.setLineDash([5, 3]);
    ctx.strokeRect(Math.min(box.x0, box.x1), Math.min(box.y0, box.y1),
                   Math.abs(box.x1 - box.x0), Math.abs(box.y1 - box.y0));
    ctx.setLineDash([]);
  }
}

const contexts = canvases.map((c) => c.getContext('2d'));
function draw() {
  const started = performance.now();
  buildMarks();
  drawGrid(contexts[0]);
  drawMarks(contexts[1]);
  drawOver(contexts[2]);
  lastDraw = performance.now() - started;
}
