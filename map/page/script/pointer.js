// The pointer on the plot: a drag on empty space pans, a click selects, a
// shift-click adds or drops a mark, a box drawn with shift selects many,
// a drag of a selected mark moves the selection (snapped to the grid unless
// Alt is held), the wheel zooms.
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
