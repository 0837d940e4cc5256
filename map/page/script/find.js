// Find: a record by its number, or by a part of its label, room or type;
// each Enter selects the next match and centres on it.
let findQuery = null, findMatches = [], findAt = -1;
$('find').addEventListener('keydown', (event) => {
  if (event.key !== 'Enter') return;
  event.preventDefault();
  const q = $('find').value.trim();
  if (q !== findQuery) {
    findQuery = q;
    findMatches = [];
    findAt = -1;
    const lower = q.toLowerCase();
    if (/^#?\d+$/.test(q)) {
      const n = Number(q.replace('#', ''));
      for (let i = 0; i < count; ++i) if (rec.number[i] === n) findMatches.push(i);
    }
    if (lower) {
      for (let i = 0; i < count; ++i) {
        if (findMatches.length && findMatches[0] === i && /^#?\d+$/.test(q)) continue;
        if (rec.label[i].toLowerCase().includes(lower) || rec.room[i].toLowerCase().includes(lower) ||
            rec.type[i].toLowerCase().includes(lower)) findMatches.push(i);
      }
    }
  }
  if (!findMatches.length) { $('find-result').textContent = 'no match'; return; }
  findAt = (findAt + 1) % findMatches.length;
  const i = findMatches[findAt];
  $('find-result').textContent = (findAt + 1) + ' of ' + findMatches.length + ': #' + rec.number[i];
  selected = new Set([i]);
  showSelection();
  centreOn(i);
});
