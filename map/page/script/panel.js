// The side panel: each selected record's texts, its numbers as fields to
// type in, its fingerprint and the plaxit-set command that sets it.
function row(table, name, value, cls) {
  const tr = table.insertRow();
  const th = document.createElement('th');
  th.textContent = name;
  tr.appendChild(th);
  const td = tr.insertCell();
  if (value instanceof Node) td.appendChild(value); else { td.textContent = value; td.className = cls || 't'; }
}
function numberInput(i, f) {
  const input = document.createElement('input');
  input.value = shortest(current[f][i]);
  input.setAttribute('aria-label', FIELDS[f] + ' of #' + rec.number[i]);
  input.dataset.field = FIELDS[f];
  input.addEventListener('change', () => {
    const value = parseTyped(input.value);
    if (value === null) { input.classList.add('bad'); return; }
    input.classList.remove('bad');
    commit([[i, f, current[f][i], value]]);
  });
  return input;
}
const PANEL_MOST = 50;
function showSelection() {
  const box = $('records');
  box.textContent = '';
  $('nothing').hidden = selected.size > 0;
  let shownCount = 0;
  for (const i of selected) {
    if (++shownCount > PANEL_MOST) break;
    const div = document.createElement('div');
    div.className = 'record';
    div.dataset.number = rec.number[i];
    const table = document.createElement('table');
    row(table, 'number', '#' + rec.number[i]);
    row(table, 'tag', rec.tag[i]);
    row(table, 'label', rec.label[i]);
    row(table, 'room', rec.room[i]);
    row(table, 'type', rec.type[i]);
    row(table, 'name', rec.name[i]);
    for (const kind of KINDS) {
      const span = document.createElement('span');
      for (const f of fieldsOf(kind)) {
        span.append(FIELDS[f] + ' ', numberInput(i, f), ' ');
      }
      row(table, kind, span);
    }
    row(table, 'fingerprint', rec.fingerprint[i]);
    row(table, 'plaxit-set', setLine(i), 'line');
    div.appendChild(table);
    box.appendChild(div);
  }
  if (selected.size > PANEL_MOST) {
    const p = document.createElement('p');
    p.textContent = 'and ' + (selected.size - PANEL_MOST) + ' more selected';
    box.appendChild(p);
  }
}
