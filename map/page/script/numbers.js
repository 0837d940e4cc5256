// Numbers as the page reads, shows and takes them: each record's numbers
// are float32 values, given and saved as the shortest text that reads back
// as the same float.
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
