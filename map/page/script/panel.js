// The side panel: how many objects are selected, a move of them all by
// exact amounts, and each selected object's texts, its numbers as fields
// in rows (x / y / z, rx / ry / rz) to type in, its fingerprint and the
// plaxit-set command that sets it. The panel is built anew only when the
// selection changes: an edit updates its fields in place, so that Tab goes
// on to the next field and every typed value stays.
const PANEL_MOST = 50;
let fieldCount = 0;
function row(table, name, value, cls) {
  const tr = table.insertRow();
  const th = document.createElement('th');
  th.textContent = name;
  tr.appendChild(th);
  const td = tr.insertCell();
  td.textContent = value;
  td.className = cls || 't';
  return td;
}
// A labelled field for a number; `onValue(text)` takes what was typed.
function numberField(name, onValue) {
  const label = document.createElement('label');
  const input = document.createElement('input');
  input.id = 'field-' + (++fieldCount);
  input.autocomplete = 'off';
  input.spellcheck = false;
  label.htmlFor = input.id;
  label.textContent = name;
  input.addEventListener('change', () => onValue(input));
  return [label, input];
}
function valueField(i, f) {
  const [label, input] = numberField(FIELDS[f], () => {
    const value = parseTyped(input.value);
    if (value === null) { input.classList.add('bad'); return; }
    input.classList.remove('bad');
    commit([editTo(i, f, value)]);
  });
  input.dataset.field = FIELDS[f];
  input.dataset.object = i;
  input.disabled = !editable(i);
  return [label, input];
}
// Puts the object's value in each field, but for one that holds text the
// user is typing.
function refreshPanel() {
  for (const input of $('records').querySelectorAll('input[data-field]')) {
    const i = Number(input.dataset.object), f = FIELDS.indexOf(input.dataset.field);
    const text = shortest(current[f][i]);
    if (input === document.activeElement && input.value !== input.dataset.shown) continue;
    input.value = text;
    input.dataset.shown = text;
    input.classList.remove('bad');
  }
  for (const line of $('records').querySelectorAll('.line[data-object]')) {
    line.textContent = setLine(Number(line.dataset.object));
  }
}
function setLine(i) {
  const line = commandLine(SHELLS[0], 'plaxit-set', setWords([i], () => fieldsOf('position')));
  return line === null ? 'no command: ' + pathProblem : line;
}
function card(i) {
  const div = document.createElement('div');
  div.className = 'record';
  div.dataset.number = numberOf(i);
  div.setAttribute('role', 'group');
  div.setAttribute('aria-label', '#' + numberOf(i) + ' ' + textOf('label', i));
  const table = document.createElement('table');
  row(table, 'number', '#' + numberOf(i));
  row(table, 'tag', textOf('tag', i));
  row(table, 'label', textOf('label', i));
  row(table, 'room', textOf('room', i));
  row(table, 'type', textOf('type', i));
  row(table, 'name', textOf('name', i));
  row(table, 'offset', String(offsets[i]));
  row(table, 'fingerprint', fingerprintOf(i));
  if (insideOf[i]) row(table, 'inside', '#' + insideOf[i] + ': its numbers are bytes of that object; not edited here');
  div.appendChild(table);
  const fields = document.createElement('div');
  fields.className = 'fields';
  for (const kind of KINDS) {
    const name = document.createElement('span');
    name.className = 'kind';
    name.textContent = kind;
    fields.appendChild(name);
    for (const f of fieldsOf(kind)) fields.append(...valueField(i, f));
  }
  div.appendChild(fields);
  const line = document.createElement('div');
  line.className = 'line';
  line.dataset.object = i;
  div.appendChild(line);
  return div;
}
// Shows the selection anew; draws it unless `redraw` is false.
function selectionChanged(redraw = true) {
  const records = $('records');
  records.textContent = '';
  $('nothing').hidden = selected.size > 0;
  $('move-by').hidden = selected.size === 0;
  $('selection-count').textContent = selected.size ? selected.size + ' selected' +
    (selected.size > PANEL_MOST ? ', the first ' + PANEL_MOST + ' shown' : '') : '';
  let shown = 0;
  for (const i of selected) {
    if (++shown > PANEL_MOST) break;
    records.appendChild(card(i));
  }
  refreshPanel();
  $('selection').scrollIntoView({ block: 'nearest' });
  if (redraw) draw();
}
// The move of the whole selection by exact amounts.
const moveFields = fieldsOf('position').map((f) => {
  const [label, input] = numberField('\u0394' + FIELDS[f], () => {
    input.classList.toggle('bad', input.value.trim() !== '' && parseNumber(input.value) === null);
  });
  input.dataset.by = FIELDS[f];
  return [f, label, input];
});
(function () {
  const name = document.createElement('span');
  name.className = 'kind';
  name.textContent = 'move by';
  $('move-fields').append(name, ...moveFields.flatMap(([, label, input]) => [label, input]));
})();
$('move').addEventListener('click', () => {
  const amounts = [];
  for (const [f, , input] of moveFields) {
    const text = input.value.trim();
    const by = text === '' ? 0 : parseNumber(text);
    if (by === null) { input.classList.add('bad'); return; }
    amounts.push([f, by]);
  }
  const refused = moveSelection(amounts);
  $('move-result').textContent = refused ? refused + ' not moved (inside another, or beyond a float)' : '';
});
// After every edit, undo and redo: kept, shown, drawn.
function editsChanged() {
  const kept = storeEdits();
  refreshPanel();
  $('edit-count').textContent = editedSet.size
    ? editedSet.size + (editedSet.size === 1 ? ' object' : ' objects') + ' edited' +
      (kept ? '' : ', not kept by the browser (its storage is full or refused): save them ' +
                   'before you leave the page')
    : '';
  draw();
}
