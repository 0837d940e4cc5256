// Numbers as the page reads, shows and takes them: each object's numbers
// are float32 values, shown and saved as the shortest text that reads back
// as the same float.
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
// A number typed in the panel, as text: a finite number, or null.
function parseNumber(text) {
  const t = text.trim();
  if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(t)) return null;
  const value = Number(t);
  return Number.isFinite(value) ? value : null;
}
// A value typed in the panel: the nearest float32, or null.
function parseTyped(text) {
  const value = parseNumber(text);
  if (value === null) return null;
  const rounded = Math.fround(value);
  return Number.isFinite(rounded) ? rounded : null;
}
// `value` moved by `by`, as plaxit-set's FIELD+=VALUE moves it: the stored
// float plus the amount, rounded once to the nearest float; null beyond a
// float.
function moved(value, by) {
  const result = Math.fround(value + by);
  return Number.isFinite(result) ? result : null;
}
