// Edits kept in the browser across a reload: under the level's name and
// its content key, so that edits made on one level never reach another of
// the same name; a level's older keys are dropped.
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
