// The page's data: the level as plaxit-map gives it (map/page_data.h says
// what it holds), every object of it, read into typed arrays. Every text
// of it is shown with textContent, never as HTML. Every fact the page
// shares with the programs (the fields, the colours, the path, whether the
// level is an edited copy) comes from it, never from a copy in the script.
const phases = { script: performance.now() };
const $ = (id) => document.getElementById(id);
const data = JSON.parse($('level-data').textContent);
const little = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;

// The bytes of a base64 text.
function bytesOf(base64) {
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(base64);
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}
// Little-endian unsigned numbers of `width` bytes (1, 2 or 4) in `bytes`.
function wordsOf(bytes, width) {
  if (width === 1) return bytes;
  const Words = width === 2 ? Uint16Array : Uint32Array;
  const n = bytes.length / width;
  if (little && bytes.byteOffset % width === 0) return new Words(bytes.buffer, bytes.byteOffset, n);
  const words = new Words(n);
  for (let i = 0; i < n; ++i) {
    let v = 0;
    for (let k = width - 1; k >= 0; --k) v = v * 256 + bytes[i * width + k];
    words[i] = v;
  }
  return words;
}

const objects = data.objects;
const count = objects.count;
// Each object's offset: the steps from the one before, added up.
const offsets = new Uint32Array(count);
(function () {
  const steps = wordsOf(bytesOf(objects.offsetSteps), objects.offsetWidth);
  for (let i = 0, at = 0; i < count; ++i) { at += steps[i]; offsets[i] = at; }
})();
const flags = bytesOf(objects.flags);
const colourIndex = bytesOf(objects.colour);
const SQUARE = 1, STRONG = 2, FAINT = 4, DRAWN = 8;
const isDrawn = (i) => (flags[i] & DRAWN) !== 0;
// The number plaxit-list shows and plaxit-set takes: objects come in order.
const numberOf = (i) => i + 1;
// The number of the object that object i stands inside, or 0.
const insideOf = new Int32Array(count);
for (const [n, m] of objects.inside) insideOf[n - 1] = m;
const fingerprintBytes = objects.fingerprints.bytes !== undefined
  ? bytesOf(objects.fingerprints.bytes) : null;
function fingerprintOf(i) {
  const column = objects.fingerprints;
  if (!fingerprintBytes) return column.texts.substr(i * column.length, column.length).trim();
  let text = column.prefix;
  for (let k = 6 * i; k < 6 * i + 6; ++k) text += (fingerprintBytes[k] + 256).toString(16).slice(1);
  return text;
}
// A column of values (map/page_columns.h): its values, and each object's
// index into them, or null where there is a value for each object.
const columnOf = (column, values) =>
  ({ values, of: column.of === undefined ? null : wordsOf(bytesOf(column.of), column.width) });
// The text columns.
const TEXT_COLUMNS = ['tag', 'label', 'room', 'type', 'name'];
const textColumns = {};
for (const key of TEXT_COLUMNS) textColumns[key] = columnOf(objects[key], objects[key].values);
function textOf(key, i) {
  const column = textColumns[key];
  return column.values[column.of ? column.of[i] : i];
}
// The object whose tag stands at `offset`, or -1: offsets grow with the
// number.
function objectAt(offset) {
  let low = 0, high = count - 1;
  while (low <= high) {
    const mid = (low + high) >> 1;
    if (offsets[mid] === offset) return mid;
    if (offsets[mid] < offset) low = mid + 1; else high = mid - 1;
  }
  return -1;
}
phases.parsed = performance.now();

// The number fields by name, in the order a record stores them; the
// script names a field by its index here.
const FIELDS = data.fields.map((field) => field.name);
// The indices of the fields of `kind` ('position', 'rotation'), in order.
const fieldsOf = (kind) => FIELDS.flatMap((name, f) => (data.fields[f].kind === kind ? [f] : []));
// The kinds, in the order of their first field.
const KINDS = [...new Set(data.fields.map((field) => field.kind))];
// The fields drawn across the plot and up it.
const ACROSS = FIELDS.indexOf(data.across);
const UP = FIELDS.indexOf(data.up);
