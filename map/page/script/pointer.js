// The pointer on the plot, as map editors take it: a click selects a mark
// (Shift adds or drops it), a click on a shared mark lists its objects; a
// drag on a mark moves the selection, or the mark's objects when none of
// them is selected; a drag on empty space draws a box that selects what
// it holds (Shift adds to the selection); a drag with the middle or right
// button, or with Space held, pans; the wheel zooms. With Snap to grid on,
// a drag puts the grabbed mark on the grid along each axis it moved along,
// and leaves the other as it was; Alt frees it.
let gesture = null;  // {kind: 'pan' | 'move' | 'box', ...}
let box = null;
let spaceHeld = false;
function pointerAt(event) {
  const r = top.getBoundingClientRect();
  return [event.clientX - r.left, event.clientY - r.top];
}
function showPointer(x, y) {
  $('pointer').textContent = data.across + ' = ' + shortest(Math.fround(mapAcross(x))) + '  ' +
                             data.up + ' = ' + shortest(Math.fround(mapUp(y)));
}
const dragged = (g, x, y) => g.dragged || Math.abs(x - g.x) + Math.abs(y - g.y) > 2;
top.addEventListener('pointerdown', (event) => {
  const [x, y] = pointerAt(event);
  top.setPointerCapture(event.pointerId);
  closePick();
  if (event.button === 1 || event.button === 2 || (event.button === 0 && spaceHeld)) {
    gesture = { kind: 'pan', x, y, across: view.across, up: view.up, dragged: false };
    event.preventDefault();
    return;
  }
  if (event.button !== 0) return;
  const under = marksAt(x, y);
  if (!under.length) {
    gesture = { kind: 'box', x, y, adding: event.shiftKey, dragged: false };
    box = { x0: x, y0: y, x1: x, y1: y };
    return;
  }
  const m = under[0];
  const members = membersOf(m);
  gesture = { kind: 'move', x, y, mark: m, members, shift: event.shiftKey, dragged: false,
              holdsSelected: members.some((i) => selected.has(i)) };
});
// Starts moving: the selection when the mark holds a selected object, its
// own objects otherwise (which become the selection).
function startMove(g) {
  if (!g.holdsSelected || g.shift) {
    if (g.shift) for (const i of g.members) selected.add(i); else selected = new Set(g.members);
    selectionChanged();
  }
  g.items = [...selected].filter((i) => isDrawn(i) && editable(i));
  g.start = g.items.map((k) => [current[ACROSS][k], current[UP][k]]);
  const grabbed = g.members.find((i) => selected.has(i));
  g.grabbed = [current[ACROSS][grabbed], current[UP][grabbed]];
}
top.addEventListener('pointermove', (event) => {
  const [x, y] = pointerAt(event);
  showPointer(x, y);
  const g = gesture;
  if (!g) return;
  if (!dragged(g, x, y)) return;
  const first = !g.dragged;
  g.dragged = true;
  if (g.kind === 'pan') {
    view.across = g.across - (x - g.x) / view.scale;
    view.up = g.up + (y - g.y) / view.scale;
    draw();
  } else if (g.kind === 'box') {
    box.x1 = x; box.y1 = y;
    draw();
  } else if (g.kind === 'move') {
    if (first) startMove(g);
    let da = (x - g.x) / view.scale, du = -(y - g.y) / view.scale;
    if ($('snap').checked && !event.altKey) {
      const step = gridStep();
      const [a, u] = g.grabbed;
      if (x !== g.x) da = Math.round((a + da) / step) * step - a;
      if (y !== g.y) du = Math.round((u + du) / step) * step - u;
    }
    g.items.forEach((k, n) => {
      if (x !== g.x) current[ACROSS][k] = Math.fround(g.start[n][0] + da);
      if (y !== g.y) current[UP][k] = Math.fround(g.start[n][1] + du);
      noteEdited(k);
    });
    draw();
  }
});
function endGesture(event) {
  const g = gesture;
  if (!g) return;
  gesture = null;
  const [x, y] = pointerAt(event);
  const click = !g.dragged && event.type === 'pointerup';
  if (g.kind === 'box') {
    const x0 = Math.min(box.x0, box.x1), x1 = Math.max(box.x0, box.x1);
    const y0 = Math.min(box.y0, box.y1), y1 = Math.max(box.y0, box.y1);
    box = null;
    if (!g.adding) selected = new Set();
    if (g.dragged) {
      eachObjectOnScreen(x0, y0, x1, y1, 0, (i) => {
        const px = sx(current[ACROSS][i]), py = sy(current[UP][i]);
        if (px >= x0 && px <= x1 && py >= y0 && py <= y1) selected.add(i);
      });
    }
    selectionChanged();
  } else if (g.kind === 'move' && click) {
    if (g.members.length > 1 && !g.shift) {
      showPick(g.members, x, y);
    } else if (g.shift) {
      const all = g.members.every((i) => selected.has(i));
      for (const i of g.members) if (all) selected.delete(i); else selected.add(i);
      selectionChanged();
    } else {
      selected = new Set(g.members);
      selectionChanged();
    }
  } else if (g.kind === 'move' && g.dragged) {
    const edits = [];
    g.items.forEach((k, n) => {
      for (const [f, start] of [[ACROSS, g.start[n][0]], [UP, g.start[n][1]]]) {
        const after = currentBits[f][k];
        setBits(f, k, bitsOf(start));
        edits.push([k, f, currentBits[f][k], after]);
      }
      noteEdited(k);
    });
    commit(edits);
    draw();
  } else {
    draw();
  }
}
top.addEventListener('pointerup', endGesture);
top.addEventListener('pointercancel', endGesture);
top.addEventListener('contextmenu', (event) => event.preventDefault());
top.addEventListener('wheel', (event) => {
  event.preventDefault();
  const [x, y] = pointerAt(event);
  zoomAround(x, y, event.deltaY < 0 ? 1.25 : 1 / 1.25);
}, { passive: false });
