// The list of a shared mark's objects, shown where it was clicked: each
// object a button that selects it (Shift adds it), and one that selects
// them all. Escape or a click elsewhere closes it.
const PICK_MOST = 100;  // objects listed; Select all takes every one
function summaryOf(i) {
  const parts = [textOf('label', i), textOf('type', i), textOf('room', i)].filter((t) => t);
  return '#' + numberOf(i) + '  ' + parts.join(', ');
}
function closePick() {
  $('pick').hidden = true;
  $('pick-list').textContent = '';
}
function showPick(members, x, y) {
  const list = $('pick-list');
  list.textContent = '';
  $('pick-title').textContent = members.length + ' objects here';
  for (const i of members.slice(0, PICK_MOST)) {
    const li = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 't';
    button.textContent = summaryOf(i);
    button.dataset.number = numberOf(i);
    button.addEventListener('click', (event) => {
      if (event.shiftKey) selected.add(i); else selected = new Set([i]);
      closePick();
      selectionChanged();
    });
    li.appendChild(button);
    list.appendChild(li);
  }
  $('pick-more').textContent = members.length > PICK_MOST
    ? 'and ' + (members.length - PICK_MOST) + ' more: Select all takes them, Find picks one' : '';
  $('pick-all').textContent = 'Select all ' + members.length;
  $('pick-all').onclick = () => {
    selected = new Set(members);
    closePick();
    selectionChanged();
  };
  const pick = $('pick');
  pick.hidden = false;
  const r = plot.getBoundingClientRect();
  pick.style.left = Math.max(0, Math.min(x + 12, r.width - pick.offsetWidth - 4)) + 'px';
  pick.style.top = Math.max(0, Math.min(y + 12, r.height - pick.offsetHeight - 4)) + 'px';
  const first = list.querySelector('button');
  if (first) first.focus();
}
$('pick-close').addEventListener('click', closePick);
