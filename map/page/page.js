'use strict';
// plaxit-map's page: the level's records drawn on canvases, found, selected
// and dragged, and the moves saved as a CSV that plaxit-set --csv applies.
// The level comes as JSON data; every text of it is shown with textContent.
(function () {
  const phases = { script: performance.now() };
  const data = JSON.parse(document.getElementById('level-data').textContent);
  const rec = data.records;
  const count = rec.number.length;
  phases.parsed = performance.now();
  const FIELDS = ['x', 'y', 'z', 'rx', 'ry', 'rz'];
  const ACROSS = FIELDS.indexOf(data.across);
  const UP = FIELDS.indexOf(data.up);
  const MARK = 4;          // a mark's half size on screen, in pixels
  const GRID_PIXELS = 70;  // the least distance between grid lines
  const LABELS_BELOW = 1500; // numbers are drawn when fewer marks show
  const $ = (id) => document.getElementById(id);

  // ---- numbers ----
  function readStored(text) {
    if (text === 'inf') return Infinity;
    if (text === '-inf') return -Infinity;
    return Math.fround(Number(text));  // "nan" gives NaN
  }
  // The shortest decimal text that reads back as the float32 `value`.
  function shortest(value) {
    if (Number.isNaN(value)) return 'nan';
    if (value === Infinity) return 'inf';
    if (value === -Infinity) return '-inf';
    if (Object.is(value, -0)) return '-0';
    for (let digits = 1; digits <= 9; ++digits) {
      const text = value.toPrecision(digits);
      if (Math.fround(Number(text)) === value) return String(Number(text));
    }
    return String(value);
  }
  // The label of grid line `k`: the line through zero says 0, also where
  // Math.ceil() of a small negative number gave k = -0.
  function gridText(k, step) {
    return shortest(Math.fround(k * step) + 0);
  }
  // A number typed in the panel: the nearest float32, or null.
  function parseTyped(text) {
    const t = text.trim();
    if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(t)) return null;
    const value = Math.fround(Number(t));
    return Number.isFinite(value) ? value : null;
  }

  const original = FIELDS.map((f) => Float32Array.from(rec[f], readStored));
  const current = original.map((a) => new Float32Array(a));
  const originalBits = original.map((a) => new Uint32Array(a.buffer));
  const currentBits = current.map((a) => new Uint32Array(a.buffer));
  const changedField = (f, i) => originalBits[f][i] !== currentBits[f][i];
  const movedInPlane = (i) => changedField(ACROSS, i) || changedField(UP, i);

  // ---- colours ----
  function rgbOf(hex) {
    return [1, 3, 5].map((k) => parseInt(hex.substr(k, 2), 16));
  }
  function lighter(rgb, share) {
    return rgb.map((c) => Math.round(c + (255 - c) * share));
  }
  const palette = data.colours.map(rgbOf);
  const sharedRgb = rgbOf(data.sharedColour);
  function markRgb(i) {
    const rgb = rec.colour[i] < 0 ? sharedRgb : palette[rec.colour[i]];
    return rec.emphasis[i] === 2 ? lighter(rgb, 0.65) : rgb;
  }
  const packed = new Uint32Array(count);  // each mark's colour as canvas pixel
  const little = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  function pack(rgb) {
    return little ? ((255 << 24) | (rgb[2] << 16) | (rgb[1] << 8) | rgb[0]) >>> 0
                  : ((rgb[0] << 24) | (rgb[1] << 16) | (rgb[2] << 8) | 255) >>> 0;
  }
  for (let i = 0; i < count; ++i) packed[i] = pack(markRgb(i));
  const OUTLINE = pack([40, 40, 40]);
  const FAINT_OUTLINE = pack([170, 170, 170]);
  const cssOf = (rgb) => 'rgb(' + rgb.join(',') + ')';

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

  // ---- the view ----
  const plot = $('plot');
  const canvases = ['grid', 'marks', 'over'].map((layer) => {
    const c = document.createElement('canvas');
    c.className = layer;
    plot.insertBefore(c, $('pointer'));
    return c;
  });
  $('canvas').remove();
  const top = canvases[2];
  top.id = 'canvas';
  let width = 0, height = 0;
  const view = { across: data.view.centreAcross, up: data.view.centreUp, scale: data.view.scale };
  const home = { left: data.view.centreAcross - data.view.width / 2 / data.view.scale,
                 right: data.view.centreAcross + data.view.width / 2 / data.view.scale,
                 bottom: data.view.centreUp - data.view.height / 2 / data.view.scale,
                 top: data.view.centreUp + data.view.height / 2 / data.view.scale };
  const sx = (a) => width / 2 + (a - view.across) * view.scale;
  const sy = (u) => height / 2 - (u - view.up) * view.scale;
  const mapAcross = (x) => view.across + (x - width / 2) / view.scale;
  const mapUp = (y) => view.up - (y - height / 2) / view.scale;

  function fitHome() {
    view.across = (home.left + home.right) / 2;
    view.up = (home.bottom + home.top) / 2;
    const pad = 2 * 24;
    view.scale = Math.min(Math.max(width - pad, 50) / (home.right - home.left),
                          Math.max(height - pad, 50) / (home.top - home.bottom));
  }

  function gridStep() {
    const least = GRID_PIXELS / view.scale;
    const power = Math.pow(10, Math.floor(Math.log10(least)));
    for (const m of [1, 2, 5, 10]) if (m * power >= least) return m * power;
    return 10 * power;
  }

  // ---- the spatial index: marks in cells of a grid over the home view;
  // marks outside it (far off) and marks moved on the page kept aside ----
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

  // ---- selection and edits ----
  let selected = new Set();
  const undoStack = [];
  const redoStack = [];
  // An edit: [record index, field index, value before, value after].
  function apply(edits, forward) {
    for (const [i, f, before, after] of edits) current[f][i] = forward ? after : before;
    refreshMoved();
    storeEdits();
    showSelection();
    draw();
  }
  function commit(edits) {
    const real = edits.filter((e) => !Object.is(e[2], e[3]));
    if (!real.length) return;
    undoStack.push(real);
    redoStack.length = 0;
    apply(real, true);
  }
  function undo() { if (undoStack.length) { const e = undoStack.pop(); redoStack.push(e); apply(e, false); } }
  function redo() { if (redoStack.length) { const e = redoStack.pop(); undoStack.push(e); apply(e, true); } }

  // ---- edits kept in the browser across a reload ----
  const storePrefix = 'plaxit-map\n' + data.level + '\n';
  const storeKey = storePrefix + data.key;
  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  function storeEdits() {
    const s = storage();
    if (!s) return;
    const kept = [];
    for (let f = 0; f < FIELDS.length; ++f)
      for (let i = 0; i < count; ++i)
        if (changedField(f, i)) kept.push([i, f, currentBits[f][i]]);
    try {
      if (kept.length) s.setItem(storeKey, JSON.stringify(kept)); else s.removeItem(storeKey);
    } catch (e) { /* storage full or refused: the edits stay on the page */ }
  }
  function restoreEdits() {
    const s = storage();
    if (!s) return;
    try {
      for (let k = s.length - 1; k >= 0; --k) {
        const key = s.key(k);
        if (key && key.startsWith(storePrefix) && key !== storeKey) s.removeItem(key);
      }
      const kept = JSON.parse(s.getItem(storeKey) || '[]');
      const edits = [];
      const bits = new Uint32Array(1), value = new Float32Array(bits.buffer);
      for (const [i, f, b] of kept) {
        if (!(i >= 0 && i < count && f >= 0 && f < FIELDS.length)) continue;
        bits[0] = b;
        edits.push([i, f, current[f][i], value[0]]);
      }
      if (edits.length) { undoStack.push(edits); for (const [i, f, , after] of edits) current[f][i] = after; }
    } catch (e) { /* nothing usable kept */ }
    refreshMoved();
  }

  // ---- drawing ----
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
      ctx.strokeStyle = k === 0 ? '#b0b0b0' : '#e6e6e6';
      ctx.beginPath(); ctx.moveTo(x, 0); ctx.lineTo(x, height); ctx.stroke();
      ctx.fillStyle = '#888';
      ctx.fillText(gridText(k, step), x + 2, 11);
    }
    for (let k = u0; k <= u1; ++k) {
      const y = Math.round(sy(k * step)) + 0.5;
      ctx.strokeStyle = k === 0 ? '#b0b0b0' : '#e6e6e6';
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
      ctx.strokeStyle = 'rgba(214,39,40,0.6)';
      ctx.setLineDash([4, 3]);
      ctx.beginPath(); ctx.moveTo(x0, y0); ctx.lineTo(x1, y1); ctx.stroke();
      ctx.setLineDash([]);
      ctx.fillStyle = cssOf(lighter(markRgb(i), 0.7));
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
    ctx.strokeStyle = '#d62728';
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

  function resize() {
    width = Math.max(1, plot.clientWidth);
    height = Math.max(1, plot.clientHeight);
    for (const c of canvases) { c.width = width; c.height = height; }
  }

  // ---- finding and hitting marks ----
  function hit(x, y) {
    let best = -1, bestDistance = MARK + 3;
    eachMarkIn(x, y, x, y, MARK + 3, (i) => {
      const d = Math.max(Math.abs(sx(current[ACROSS][i]) - x), Math.abs(sy(current[UP][i]) - y));
      if (d <= bestDistance) { best = i; bestDistance = d; }
    });
    return best;
  }

  function zoomAround(x, y, factor) {
    const a = mapAcross(x), u = mapUp(y);
    view.scale = Math.min(1e7, Math.max(1e-7, view.scale * factor));
    view.across = a - (x - width / 2) / view.scale;
    view.up = u + (y - height / 2) / view.scale;
    draw();
  }
  function centreOn(i) {
    view.across = current[ACROSS][i];
    view.up = current[UP][i];
    draw();
  }

  // ---- pointer ----
  let gesture = null;  // {kind: 'pan' | 'move' | 'box', ...}
  let box = null;
  function pointerAt(event) {
    const r = top.getBoundingClientRect();
    return [event.clientX - r.left, event.clientY - r.top];
  }
  function showPointer(x, y) {
    $('pointer').textContent = data.across + ' = ' + shortest(Math.fround(mapAcross(x))) + '  ' +
                               data.up + ' = ' + shortest(Math.fround(mapUp(y)));
  }
  top.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) return;
    const [x, y] = pointerAt(event);
    top.setPointerCapture(event.pointerId);
    const i = hit(x, y);
    if (event.shiftKey) {
      if (i >= 0) {
        if (selected.has(i)) selected.delete(i); else selected.add(i);
        showSelection(); draw();
        gesture = null;
      } else {
        gesture = { kind: 'box' };
        box = { x0: x, y0: y, x1: x, y1: y };
      }
      return;
    }
    if (i >= 0) {
      if (!selected.has(i)) { selected = new Set([i]); showSelection(); draw(); }
      const items = [...selected];
      gesture = { kind: 'move', x, y, grabbed: i, items,
                  start: items.map((k) => [current[ACROSS][k], current[UP][k]]), dragged: false };
    } else {
      gesture = { kind: 'pan', x, y, across: view.across, up: view.up, dragged: false };
    }
  });
  top.addEventListener('pointermove', (event) => {
    const [x, y] = pointerAt(event);
    showPointer(x, y);
    if (!gesture) return;
    if (gesture.kind === 'pan') {
      gesture.dragged = gesture.dragged || Math.abs(x - gesture.x) + Math.abs(y - gesture.y) > 2;
      view.across = gesture.across - (x - gesture.x) / view.scale;
      view.up = gesture.up + (y - gesture.y) / view.scale;
      draw();
    } else if (gesture.kind === 'box') {
      box.x1 = x; box.y1 = y;
      draw();
    } else if (gesture.kind === 'move') {
      if (!gesture.dragged && Math.abs(x - gesture.x) + Math.abs(y - gesture.y) <= 2) return;
      gesture.dragged = true;
      let da = (x - gesture.x) / view.scale, du = -(y - gesture.y) / view.scale;
      if ($('snap').checked && !event.altKey) {
        const step = gridStep();
        const g = gesture.items.indexOf(gesture.grabbed);
        const [a, u] = gesture.start[g];
        da = Math.round((a + da) / step) * step - a;
        du = Math.round((u + du) / step) * step - u;
      }
      gesture.items.forEach((k, n) => {
        current[ACROSS][k] = Math.fround(gesture.start[n][0] + da);
        current[UP][k] = Math.fround(gesture.start[n][1] + du);
      });
      refreshMoved();
      draw();
    }
  });
  function endGesture(event) {
    if (!gesture) return;
    const g = gesture;
    gesture = null;
    if (g.kind === 'pan' && !g.dragged && event.type === 'pointerup') {
      selected = new Set(); showSelection(); draw();
    } else if (g.kind === 'box') {
      const x0 = Math.min(box.x0, box.x1), x1 = Math.max(box.x0, box.x1);
      const y0 = Math.min(box.y0, box.y1), y1 = Math.max(box.y0, box.y1);
      eachMarkIn(x0, y0, x1, y1, 0, (i) => {
        const x = sx(current[ACROSS][i]), y = sy(current[UP][i]);
        if (x >= x0 && x <= x1 && y >= y0 && y <= y1) selected.add(i);
      });
      box = null;
      showSelection(); draw();
    } else if (g.kind === 'move' && g.dragged) {
      const edits = [];
      g.items.forEach((k, n) => {
        edits.push([k, ACROSS, g.start[n][0], current[ACROSS][k]]);
        edits.push([k, UP, g.start[n][1], current[UP][k]]);
        current[ACROSS][k] = g.start[n][0];
        current[UP][k] = g.start[n][1];
      });
      commit(edits);
      refreshMoved(); draw();
    }
  }
  top.addEventListener('pointerup', endGesture);
  top.addEventListener('pointercancel', endGesture);
  top.addEventListener('wheel', (event) => {
    event.preventDefault();
    const [x, y] = pointerAt(event);
    zoomAround(x, y, event.deltaY < 0 ? 1.25 : 1 / 1.25);
  }, { passive: false });

  // ---- keys ----
  document.addEventListener('keydown', (event) => {
    const typing = event.target instanceof HTMLInputElement && event.target.type !== 'checkbox';
    const key = event.key.toLowerCase();
    if ((event.ctrlKey || event.metaKey) && !typing) {
      if (key === 'z' && !event.shiftKey) { undo(); event.preventDefault(); }
      else if (key === 'y' || (key === 'z' && event.shiftKey)) { redo(); event.preventDefault(); }
      return;
    }
    if (typing || !selected.size) return;
    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
    const d = steps[event.key];
    if (!d) return;
    event.preventDefault();
    const step = gridStep();
    const edits = [];
    for (const k of selected) {
      edits.push([k, ACROSS, current[ACROSS][k], Math.fround(current[ACROSS][k] + d[0] * step)]);
      edits.push([k, UP, current[UP][k], Math.fround(current[UP][k] + d[1] * step)]);
    }
    commit(edits);
  });

  // ---- find ----
  let findQuery = null, findMatches = [], findAt = -1;
  $('find').addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    const q = $('find').value.trim();
    if (q !== findQuery) {
      findQuery = q;
      findMatches = [];
      findAt = -1;
      const lower = q.toLowerCase();
      if (/^#?\d+$/.test(q)) {
        const n = Number(q.replace('#', ''));
        for (let i = 0; i < count; ++i) if (rec.number[i] === n) findMatches.push(i);
      }
      if (lower) {
        for (let i = 0; i < count; ++i) {
          if (findMatches.length && findMatches[0] === i && /^#?\d+$/.test(q)) continue;
          if (rec.label[i].toLowerCase().includes(lower) || rec.room[i].toLowerCase().includes(lower) ||
              rec.type[i].toLowerCase().includes(lower)) findMatches.push(i);
        }
      }
    }
    if (!findMatches.length) { $('find-result').textContent = 'no match'; return; }
    findAt = (findAt + 1) % findMatches.length;
    const i = findMatches[findAt];
    $('find-result').textContent = (findAt + 1) + ' of ' + findMatches.length + ': #' + rec.number[i];
    selected = new Set([i]);
    showSelection();
    centreOn(i);
  });

  // ---- the side panel ----
  function quoted(text) {
    if (/^[A-Za-z]:\\|^\\\\/.test(data.path)) return '"' + text + '"';
    return /^[A-Za-z0-9_.\/-]+$/.test(text) ? text : "'" + text.replace(/'/g, "'\\''") + "'";
  }
  const setProgram = /^[A-Za-z]:\\|^\\\\/.test(data.path) ? 'plaxit-set.exe' : 'plaxit-set';
  function setLine(i) {
    return setProgram + ' ' + quoted(data.path) + ' ' + rec.number[i] + ' ' +
      [0, 1, 2].map((f) => FIELDS[f] + '=' + shortest(current[f][i])).join(' ');
  }
  function row(table, name, value, cls) {
    const tr = table.insertRow();
    const th = document.createElement('th');
    th.textContent = name;
    tr.appendChild(th);
    const td = tr.insertCell();
    if (value instanceof Node) td.appendChild(value); else { td.textContent = value; td.className = cls || 't'; }
  }
  function numberInput(i, f) {
    const input = document.createElement('input');
    input.value = shortest(current[f][i]);
    input.setAttribute('aria-label', FIELDS[f] + ' of #' + rec.number[i]);
    input.dataset.field = FIELDS[f];
    input.addEventListener('change', () => {
      const value = parseTyped(input.value);
      if (value === null) { input.classList.add('bad'); return; }
      input.classList.remove('bad');
      commit([[i, f, current[f][i], value]]);
    });
    return input;
  }
  const PANEL_MOST = 50;
  function showSelection() {
    const box = $('records');
    box.textContent = '';
    $('nothing').hidden = selected.size > 0;
    let shownCount = 0;
    for (const i of selected) {
      if (++shownCount > PANEL_MOST) break;
      const div = document.createElement('div');
      div.className = 'record';
      div.dataset.number = rec.number[i];
      const table = document.createElement('table');
      row(table, 'number', '#' + rec.number[i]);
      row(table, 'tag', rec.tag[i]);
      row(table, 'label', rec.label[i]);
      row(table, 'room', rec.room[i]);
      row(table, 'type', rec.type[i]);
      row(table, 'name', rec.name[i]);
      for (const [title, fields] of [['position', [0, 1, 2]], ['rotation', [3, 4, 5]]]) {
        const span = document.createElement('span');
        for (const f of fields) {
          span.append(FIELDS[f] + ' ', numberInput(i, f), ' ');
        }
        row(table, title, span);
      }
      row(table, 'fingerprint', rec.fingerprint[i]);
      row(table, 'plaxit-set', setLine(i), 'line');
      div.appendChild(table);
      box.appendChild(div);
    }
    if (selected.size > PANEL_MOST) {
      const p = document.createElement('p');
      p.textContent = 'and ' + (selected.size - PANEL_MOST) + ' more selected';
      box.appendChild(p);
    }
  }

  // ---- saving ----
  function editsCsv() {
    const columns = [];
    const rows = [];
    for (let f = 0; f < FIELDS.length; ++f) {
      for (let i = 0; i < count; ++i) if (changedField(f, i)) { columns.push(f); break; }
    }
    for (let i = 0; i < count; ++i) {
      if (!columns.some((f) => changedField(f, i))) continue;
      rows.push([String(rec.number[i]), rec.fingerprint[i]].concat(
        columns.map((f) => (changedField(f, i) ? shortest(current[f][i]) : rec[FIELDS[f]][i]))));
    }
    const header = ['number', 'fingerprint'].concat(columns.map((f) => FIELDS[f]));
    return [header].concat(rows).map((r) => r.join(',') + '\r\n').join('');
  }
  const csvName = data.level + '-edits.csv';
  function outputOf(path) { return path + '.plaxed'; }
  function applyCommand() {
    return setProgram + ' --csv ' + quoted(csvName) + ' --as-written -o ' +
           quoted(outputOf(data.path)) + ' ' + quoted(data.path);
  }
  $('save').addEventListener('click', () => {
    const csv = editsCsv();
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([csv], { type: 'text/csv' }));
    link.download = csvName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    const rows = csv.split('\r\n').length - 2;
    $('saved').hidden = false;
    const objects = rows + (rows === 1 ? ' object' : ' objects');
    $('saved-text').textContent = 'Saved the edits of ' + objects +
      ' as ' + csvName + '. Apply it with the command below, naming the CSV as your browser' +
      ' saved it (in its downloads folder; a repeat may be renamed). It writes the edited' +
      ' copy beside the level and leaves the level as it is.';
    $('command').textContent = applyCommand();
  });
  $('copy').addEventListener('click', () => {
    const text = $('command').textContent;
    const fallback = () => {
      const range = document.createRange();
      range.selectNodeContents($('command'));
      const s = window.getSelection();
      s.removeAllRanges(); s.addRange(range);
      try { document.execCommand('copy'); } catch (e) { /* the text stays selected */ }
    };
    if (navigator.clipboard) navigator.clipboard.writeText(text).catch(fallback); else fallback();
  });

  // ---- buttons, legend, notes ----
  $('zoom-in').addEventListener('click', () => zoomAround(width / 2, height / 2, 1.5));
  $('zoom-out').addEventListener('click', () => zoomAround(width / 2, height / 2, 1 / 1.5));
  $('fit').addEventListener('click', () => { fitHome(); draw(); });
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);

  $('title').textContent = data.title;
  $('subtitle').textContent = data.subtitle.replace(/ Hover over a mark to see its object\.$/, '') +
    ' Drag empty space to pan, the wheel to zoom.';
  function legendItem(rgb, text, square) {
    const li = document.createElement('li');
    const sw = document.createElement('span');
    sw.className = 'swatch';
    sw.style.background = cssOf(rgb);
    if (!square) sw.style.borderRadius = '50%';
    const t = document.createElement('span');
    t.className = 't';
    t.textContent = text;
    li.append(sw, t);
    $('legend').appendChild(li);
  }
  data.rooms.forEach((room, k) => legendItem(palette[k], room, true));
  if (data.rooms.length === data.colours.length) legendItem(sharedRgb, data.otherRooms, true);
  legendItem([255, 255, 255], 'round: MODL, square: OBJE', false);
  if (data.faintMeaning) legendItem(lighter(sharedRgb, 0.65), 'pale: ' + data.faintMeaning, false);
  legendItem(lighter(sharedRgb, 0.7), 'pale with a dashed line: where an object moved on this page stood', false);
  for (const note of data.notes) {
    const li = document.createElement('li');
    li.className = 't';
    li.textContent = note;
    $('notes').appendChild(li);
  }

  restoreEdits();
  resize();
  fitHome();
  draw();
  window.addEventListener('resize', () => { resize(); draw(); });

  // For the tests and the benchmark: where a record stands on the screen,
  // the scale, and the time the last drawing took.
  window.plaxitPage = {
    screenOf: (n) => {
      const i = rec.number.indexOf(n);
      const r = top.getBoundingClientRect();
      return [r.left + sx(current[ACROSS][i]), r.top + sy(current[UP][i])];
    },
    scale: () => view.scale,
    home: () => { fitHome(); draw(); return lastDraw; },
    draw: () => { draw(); return lastDraw; },
    pan: (dx, dy) => { view.across += dx / view.scale; view.up += dy / view.scale; draw(); return lastDraw; },
    zoom: (factor) => { zoomAround(width / 2, height / 2, factor); return lastDraw; },
    csv: editsCsv,
    phases: phases,
    command: applyCommand,
  };
  phases.ready = performance.now();
  document.body.dataset.ready = String(phases.ready);
})();
