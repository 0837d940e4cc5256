// Drawing the plot on its three canvases: the grid with its labels; the
// marks, painted pixel by pixel from a stencil of each shape; and over
// them far-off wedges, where moved marks stood, numbers, the selection and
// the box being drawn.
const MARK = 4;             // a mark's half size on screen, in pixels
const LABELS_BELOW = 1500;  // numbers are drawn when fewer marks show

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
let offsets = null;  // each stencil's cells as offsets in the buffer
function drawMarks(ctx, shown) {
  if (!pixels || pixels.width !== width || pixels.height !== height) {
    pixels = ctx.createImageData(width, height);
    offsets = STENCILS.map((st) => {
      const o = new Int32Array(st.length / 3);
      for (let k = 0; k < o.length; ++k) o[k] = st[3 * k + 1] * width + st[3 * k];
      return o;
    });
  }
  const buffer = new Uint32Array(pixels.data.buffer);
  buffer.fill(0);
  for (const i of shown) {
    if (isFar[i] && !moved[i] && offScreen(i)) continue;
    const x = Math.round(sx(current[ACROSS][i])), y = Math.round(sy(current[UP][i]));
    const st = STENCILS[rec.square[i]];
    const fill = packed[i], edge = rec.emphasis[i] === 2 ? FAINT_OUTLINE : OUTLINE;
    if (x >= MARK && y >= MARK && x < width - MARK && y < height - MARK) {
      // Wholly inside: no cell needs a check.
      const o = offsets[rec.square[i]], at = y * width + x;
      for (let k = 0; k < o.length; ++k) buffer[at + o[k]] = st[3 * k + 2] ? edge : fill;
      continue;
    }
    for (let k = 0; k < st.length; k += 3) {
      const px = x + st[k], py = y + st[k + 1];
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      buffer[py * width + px] = st[k + 2] ? edge : fill;
    }
  }
  ctx.putImageData(pixels, 0, 0);
}
function offScreen(i) {
  const x = sx(current[ACROSS][i]), y = sy(current[UP][i]);
  return x < 0 || y < 0 || x > width || y > height;
}

function drawOver(ctx, shown) {
  ctx.clearRect(0, 0, width, height);
  // Far-off marks out of sight: a wedge on the border, pointing their way.
  for (const i of farOff) {
    if (moved[i] || !offScreen(i)) continue;
    const x = sx(current[ACROSS][i]), y = sy(current[UP][i]);
    const ex = Math.min(width - 12, Math.max(12, x)), ey = Math.min(height - 12, Math.max(12, y));
    const angle = Math.atan2(y - ey, x - ex);
    ctx.save(); ctx.translate(ex, ey); ctx.rotate(angle);
    ctx.fillStyle = cssOf(markRgb(i)); ctx.strokeStyle = '#333';
    ctx.beginPath(); ctx.moveTo(8, 0); ctx.lineTo(-6, -6); ctx.lineTo(-6, 6); ctx.closePath();
    ctx.fill(); ctx.stroke(); ctx.restore();
  }
  // Moved marks: a faint ghost where they stood and a line to them.
  ctx.lineWidth = 1;
  for (const i of movedList) {
    const x0 = sx(original[ACROSS][i]), y0 = sy(original[UP][i]);
    const x1 = sx(current[ACROSS][i]), y1 = sy(current[UP][i]);
    ctx.strokeStyle = 'rgba(' + highlightRgb.join(',') + ',0.6)';
    ctx.setLineDash([4, 3]);
    ctx.beginPath(); ctx.moveTo(x0, y0); ctx.lineTo(x1, y1); ctx.stroke();
    ctx.setLineDash([]);
    ctx.fillStyle = cssOf(ghostOf(markRgb(i)));
    ctx.strokeStyle = '#bbb';
    ctx.beginPath();
    if (rec.square[i]) ctx.rect(x0 - MARK, y0 - MARK, 2 * MARK, 2 * MARK);
    else ctx.arc(x0, y0, MARK, 0, 2 * Math.PI);
    ctx.fill(); ctx.stroke();
  }
  if (shown.length < LABELS_BELOW) {
    ctx.font = '10px sans-serif';
    ctx.fillStyle = '#333';
    for (const i of shown) {
      if (offScreen(i)) continue;
      ctx.fillText(String(rec.number[i]), sx(current[ACROSS][i]) + MARK + 2, sy(current[UP][i]) - MARK);
    }
  }
  ctx.lineWidth = 2;
  ctx.strokeStyle = data.colours.highlight;
  for (const i of selected) {
    ctx.beginPath();
    ctx.arc(sx(current[ACROSS][i]), sy(current[UP][i]), MARK + 4, 0, 2 * Math.PI);
    ctx.stroke();
  }
  if (box) {
    ctx.lineWidth = 1;
    ctx.strokeStyle = '#1f77b4';
    ctx.setLineDash([5, 3]);
    ctx.strokeRect(Math.min(box.x0, box.x1), Math.min(box.y0, box.y1),
                   Math.abs(box.x1 - box.x0), Math.abs(box.y1 - box.y0));
    ctx.setLineDash([]);
  }
}

function draw() {
  const started = performance.now();
  const shown = [];
  eachMarkIn(0, 0, width, height, MARK + 1, (i) => shown.push(i));
  drawGrid(canvases[0].getContext('2d'));
  drawMarks(canvases[1].getContext('2d'), shown);
  drawOver(canvases[2].getContext('2d'), shown);
  lastDraw = performance.now() - started;
}
