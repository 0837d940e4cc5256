// The objects' numbers as read and as edited, the selection that edits act
// on, and each edit as one step to undo and redo. Numbers are kept as the
// level's bits, so that an undo gives back the very bytes (a NaN too).
// The bits of each number field, as the level holds them; the same memory
// read as floats.
const originalBits = objects.numbers.map((field) => {
  const column = columnOf(field, wordsOf(bytesOf(field.values), 4));
  if (!column.of) return column.values;
  const bits = new Uint32Array(count);
  for (let i = 0; i < count; ++i) bits[i] = column.values[column.of[i]];
  return bits;
});
const currentBits = originalBits.map((bits) => bits.slice());
const original = originalBits.map((bits) => new Float32Array(bits.buffer, bits.byteOffset, count));
const current = currentBits.map((bits) => new Float32Array(bits.buffer, bits.byteOffset, count));
const bitsScratch = new Float32Array(1);
const bitsView = new Uint32Array(bitsScratch.buffer);
// The bits of the float32 `value` (never a NaN: the page makes none).
function bitsOf(value) {
  bitsScratch[0] = value;
  return bitsView[0];
}
function setBits(f, i, bits) { currentBits[f][i] = bits; }
const changedField = (f, i) => originalBits[f][i] !== currentBits[f][i];
const movedInPlane = (i) => changedField(ACROSS, i) || changedField(UP, i);
const isEdited = (i) => FIELDS.some((name, f) => changedField(f, i));
// The objects that differ from the level now, and those moved in the plane.
const editedSet = new Set();
const movedSet = new Set();
function noteEdited(i) {
  if (isEdited(i)) editedSet.add(i); else editedSet.delete(i);
  if (isDrawn(i) && movedInPlane(i)) movedSet.add(i); else movedSet.delete(i);
}
// Objects that can be edited: those inside another have letters of it for
// numbers.
const editable = (i) => insideOf[i] === 0;

let selected = new Set();
const undoStack = [];
const redoStack = [];
// An edit: [object index, field index, bits before, bits after].
function apply(edits, forward) {
  for (const [i, f, before, after] of edits) setBits(f, i, forward ? after : before);
  for (const [i] of edits) noteEdited(i);
  editsChanged();
}
function commit(edits) {
  const real = edits.filter((e) => e[2] !== e[3]);
  if (!real.length) return;
  undoStack.push(real);
  redoStack.length = 0;
  apply(real, true);
}
// An edit of object i's field f to the float `value`.
const editTo = (i, f, value) => [i, f, currentBits[f][i], bitsOf(value)];
function undo() { if (undoStack.length) { const e = undoStack.pop(); redoStack.push(e); apply(e, false); } }
function redo() { if (redoStack.length) { const e = redoStack.pop(); undoStack.push(e); apply(e, true); } }
$('undo').addEventListener('click', undo);
$('redo').addEventListener('click', redo);
