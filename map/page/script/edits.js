// The records' numbers as read and as edited, the selection that edits
// act on, and each edit as one step to undo and redo.
const original = FIELDS.map((f) => Float32Array.from(rec[f], readStored));
const current = original.map((a) => new Float32Array(a));
const originalBits = original.map((a) => new Uint32Array(a.buffer));
const currentBits = current.map((a) => new Uint32Array(a.buffer));
const changedField = (f, i) => originalBits[f][i] !== currentBits[f][i];
const movedInPlane = (i) => changedField(ACROSS, i) || changedField(UP, i);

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
$('undo').addEventListener('click', undo);
$('redo').addEventListener('click', redo);
