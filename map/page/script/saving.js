// Saving the edits: a CSV that plaxit-set --csv takes (number and
// fingerprint, then each changed field), offered as a download; then the
// command that applies it, shown and copied.
function editsCsv() {
  const columns = [];
  const rows = [];
  for (let f = 0; f < FIELDS.length; ++f) {
    for (let i = 0; i < count; ++i) if (changedField(f, i)) { columns.push(f); break; }
  }
  for (let i = 0; i < count; ++i) {
    if (!columns.some((f) => changedField(f, i))) continue;
    rows.push([String(rec.number[i]), rec.fingerprint[i]].concat(
      columns.map((f) => (changedField(f, i) ? shortest(current[f][i]) : rec[FIELDS[f]][i]))));
  }
  const header = ['number', 'fingerprint'].concat(columns.map((f) => FIELDS[f]));
  return [header].concat(rows).map((r) => r.join(',') + '\r\n').join('');
}
$('save').addEventListener('click', () => {
  const csv = editsCsv();
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([csv], { type: 'text/csv' }));
  link.download = csvName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  const rows = csv.split('\r\n').length - 2;
  $('saved').hidden = false;
  const objects = rows + (rows === 1 ? ' object' : ' objects');
  $('saved-text').textContent = 'Saved the edits of ' + objects +
    ' as ' + csvName + '. Apply it with the command below, naming the CSV as your browser' +
    ' saved it (in its downloads folder; a repeat may be renamed). It writes the edited' +
    ' copy beside the level and leaves the level as it is.';
  $('command').textContent = applyCommand();
});
$('copy').addEventListener('click', () => {
  const text = $('command').textContent;
  const fallback = () => {
    const range = document.createRange();
    range.selectNodeContents($('command'));
    const s = window.getSelection();
    s.removeAllRanges(); s.addRange(range);
    try { document.execCommand('copy'); } catch (e) { /* the text stays selected */ }
  };
  if (navigator.clipboard) navigator.clipboard.writeText(text).catch(fallback); else fallback();
});
