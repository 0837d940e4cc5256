// Find: every object the page holds, by its number or by a part of its
// label, room, type or name, in any case. Enter (or Next) selects the next
// match and brings it into view, Shift+Enter (or Previous) the one before;
// Select all selects every match. Each distinct text is looked at once.
let findQuery = null, findMatches = [], findAt = -1;
const FIND_COLUMNS = ['label', 'room', 'type', 'name'];
function matchesOf(q) {
  const found = [];
  if (!q) return found;
  const number = /^#?\d+$/.test(q) ? Number(q.replace('#', '')) : 0;
  if (number >= 1 && number <= count) found.push(number - 1);
  const lower = q.toLowerCase();
  // Each column's values that hold the query, then the objects that have one.
  const hits = FIND_COLUMNS.map((key) => {
    const column = textColumns[key];
    const hit = new Uint8Array(column.values.length);
    let any = false;
    column.values.forEach((text, t) => { if (text.toLowerCase().includes(lower)) { hit[t] = 1; any = true; } });
    return any ? [hit, column.of] : null;
  }).filter((h) => h);
  for (let i = 0; i < count; ++i) {
    if (i === found[0]) continue;
    for (const [hit, of] of hits) if (hit[of ? of[i] : i]) { found.push(i); break; }
  }
  return found;
}
function refreshMatches() {
  const q = $('find').value.trim();
  if (q === findQuery) return;
  findQuery = q;
  findMatches = matchesOf(q);
  findAt = -1;
}
// Shows object i centred, zoomed in (up to 2^16 times) until its mark is
// its own, unless all that share it stand on the very same spot.
function bringIntoView(i) {
  if (!isDrawn(i)) { draw(); return; }
  centreOn(i);
  const a = current[ACROSS][i], u = current[UP][i];
  for (let k = 0; k < 16 && view.scale < scaleWithin(view.scale * 2); ++k) {
    buildMarks();
    const m = markOf(i);
    if (m < 0 || marks.size[m] === 1 ||
        membersOf(m).every((o) => current[ACROSS][o] === a && current[UP][o] === u)) break;
    view.scale *= 2;
  }
  draw();
}
function describe(i) {
  let text = '#' + numberOf(i) + ' ' + textOf('label', i);
  if (insideOf[i]) text += ' (inside #' + insideOf[i] + ', not drawn)';
  else if (!isDrawn(i)) text += ' (not drawn: its position is no finite number)';
  return text;
}
function findStep(by) {
  refreshMatches();
  if (!findQuery) { $('find-result').textContent = ''; return; }
  if (!findMatches.length) { $('find-result').textContent = 'no match'; return; }
  findAt = ((findAt < 0 && by < 0 ? 0 : findAt) + by + findMatches.length) % findMatches.length;
  const i = findMatches[findAt];
  $('find-result').textContent = (findAt + 1) + ' of ' + findMatches.length + ': ' + describe(i);
  selected = new Set([i]);
  selectionChanged(false);
  bringIntoView(i);
}
$('find').addEventListener('keydown', (event) => {
  if (event.key !== 'Enter') return;
  event.preventDefault();
  findStep(event.shiftKey ? -1 : 1);
});
$('find-next').addEventListener('click', () => findStep(1));
$('find-previous').addEventListener('click', () => findStep(-1));
$('find-all').addEventListener('click', () => {
  refreshMatches();
  if (!findMatches.length) { $('find-result').textContent = findQuery ? 'no match' : ''; return; }
  selected = new Set(findMatches);
  $('find-result').textContent = 'all ' + findMatches.length + ' selected';
  selectionChanged();
});
