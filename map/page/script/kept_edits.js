// Edits kept in the browser across a reload, each by its object's offset
// and fingerprint and the field's name, never by a place in a list; under
// the level's full path and its content key, so that a page of another
// level (another folder, the same name) never sees them, one of the same
// level in another plane finds them again, and one of the level after it
// changed knows them as stale: shown, with an offer to drop them, never
// applied and never dropped unasked. No page removes another's edits.
const storePrefix = 'plaxit-map edits\n' + data.path + '\n';
const storeKey = storePrefix + data.key;
function storage() {
  try { return window.localStorage; } catch (e) { return null; }
}
// Returns whether the edits are kept: where the browser refuses them (its
// storage full), what it kept before goes too, so that a reload never
// brings back values edited since, and the page says they are not kept.
function storeEdits() {
  const s = storage();
  if (!s) return false;
  const kept = [];
  for (const i of editedSet) {
    for (let f = 0; f < FIELDS.length; ++f) {
      if (changedField(f, i)) kept.push([offsets[i], fingerprintOf(i), FIELDS[f], currentBits[f][i]]);
    }
  }
  try {
    if (kept.length) s.setItem(storeKey, JSON.stringify({ when: Date.now(), edits: kept }));
    else s.removeItem(storeKey);
    return true;
  } catch (e) {
    try { s.removeItem(storeKey); } catch (e2) { /* nothing kept to remove */ }
    return false;
  }
}
// The kept entries of this level's path under other content keys. A key
// holds no line break, so an entry whose rest after the prefix holds one
// is another level's, whose path begins with this one's and a line break.
function staleKeys() {
  const s = storage(), keys = [];
  if (!s) return keys;
  for (let k = 0; k < s.length; ++k) {
    const key = s.key(k);
    if (key && key.startsWith(storePrefix) && key !== storeKey &&
        !key.includes('\n', storePrefix.length)) keys.push(key);
  }
  return keys;
}
function keptEntry(key) {
  try {
    const entry = JSON.parse(storage().getItem(key));
    return entry && Array.isArray(entry.edits) ? entry : null;
  } catch (e) { return null; }
}
function showStale() {
  const keys = staleKeys();
  let edits = 0, latest = 0;
  const objectsOf = new Set();
  for (const key of keys) {
    const entry = keptEntry(key);
    if (!entry) continue;
    edits += entry.edits.length;
    for (const [offset] of entry.edits) objectsOf.add(offset);
    latest = Math.max(latest, Number(entry.when) || 0);
  }
  $('stale').hidden = edits === 0;
  if (!edits) return;
  $('stale-text').textContent = edits + (edits === 1 ? ' edit' : ' edits') + ' of ' +
    objectsOf.size + (objectsOf.size === 1 ? ' object' : ' objects') + ', made on this page' +
    (latest ? ' (last on ' + new Date(latest).toLocaleString() + ')' : '') +
    ' before the level changed, are kept but not shown: they may no longer fit it.';
}
$('drop-stale').addEventListener('click', () => {
  const s = storage();
  for (const key of staleKeys()) { try { s.removeItem(key); } catch (e) { /* kept */ } }
  showStale();
});
// Puts back this level's kept edits as one step to undo.
function restoreEdits() {
  const s = storage();
  if (!s) return;
  const entry = keptEntry(storeKey);
  const edits = [];
  for (const [offset, fingerprint, name, bits] of entry ? entry.edits : []) {
    const i = objectAt(offset), f = FIELDS.indexOf(name);
    if (i < 0 || f < 0 || fingerprintOf(i) !== fingerprint || !editable(i) ||
        !Number.isInteger(bits)) continue;
    edits.push([i, f, currentBits[f][i], bits >>> 0]);
  }
  if (edits.length) {
    undoStack.push(edits);
    for (const [i, f, , after] of edits) setBits(f, i, after);
    for (const [i] of edits) noteEdited(i);
  }
  showStale();
}
