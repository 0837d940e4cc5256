// Saving the edits: a CSV that plaxit-set --csv takes (number and
// fingerprint, then each changed field), offered as a download under a
// name of its own each time; then a dialog over the map says what was
// saved, the name the browser was asked for, and the command that applies
// the edits, with a copy button for each shell. For a few objects the
// command carries the edits itself, each object with its fingerprint, so
// no file has to be found; for more it names the CSV.
const ARGUMENT_OBJECTS_MOST = 20;
function editsCsv() {
  const list = [...editedSet].sort((a, b) => a - b);
  const columns = FIELDS.flatMap((name, f) => (list.some((i) => changedField(f, i)) ? [f] : []));
  const rows = list.map((i) => [String(numberOf(i)), fingerprintOf(i)].concat(
    columns.map((f) => shortest(current[f][i]))));
  const header = ['number', 'fingerprint'].concat(columns.map((f) => FIELDS[f]));
  return [header].concat(rows).map((r) => r.join(',') + '\r\n').join('');
}
// The level's name with only letters, digits, . _ and - kept, so that a
// browser saves the CSV under the very name asked.
const csvBase = (data.level.replace(/[^\p{L}\p{N}._-]/gu, '_').replace(/^\./, '_') || 'level') +
                '-edits-';
// A name not given before on this page: the level's, the time, and a
// count where two saves fall in one second.
const usedCsvNames = new Set();
function newCsvName() {
  const d = new Date(), two = (n) => String(n).padStart(2, '0');
  const stamp = d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
                two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  let name = csvBase + stamp + '.csv';
  for (let k = 2; usedCsvNames.has(name); ++k) name = csvBase + stamp + '-' + k + '.csv';
  usedCsvNames.add(name);
  return name;
}
function commandBlock(shell, line) {
  const div = document.createElement('div');
  div.className = 'command';
  const h = document.createElement('h3');
  h.textContent = SHELL_NAMES[shell];
  const pre = document.createElement('pre');
  pre.textContent = line;
  pre.dataset.shell = shell;
  const copy = document.createElement('button');
  copy.type = 'button';
  copy.textContent = 'Copy';
  copy.setAttribute('aria-label', 'Copy the ' + SHELL_NAMES[shell] + ' command');
  const done = document.createElement('span');
  done.className = 'copied';
  done.setAttribute('aria-live', 'polite');
  copy.addEventListener('click', () => copyText(pre, done));
  div.append(h, pre, copy, done);
  return div;
}
function copyText(pre, done) {
  const fallback = () => {
    const range = document.createRange();
    range.selectNodeContents(pre);
    const s = window.getSelection();
    s.removeAllRanges(); s.addRange(range);
    let ok = false;
    try { ok = document.execCommand('copy'); } catch (e) { /* the text stays selected */ }
    done.textContent = ok ? 'Copied.' : 'Selected: copy it with Ctrl+C.';
  };
  if (navigator.clipboard) {
    navigator.clipboard.writeText(pre.textContent).then(() => { done.textContent = 'Copied.'; }, fallback);
  } else {
    fallback();
  }
}
function say(id, text) { $(id).textContent = text; $(id).hidden = !text; }
$('save').addEventListener('click', () => {
  const list = [...editedSet].sort((a, b) => a - b);
  const commands = $('commands');
  commands.textContent = '';
  if (!list.length) {
    say('saved-text', 'There is nothing to save: no object differs from the level.');
    $('saved-file').hidden = true;
    say('saved-chain', '');
    $('saved').showModal();
    return;
  }
  const name = newCsvName();
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([editsCsv()], { type: 'text/csv' }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  const objectsText = list.length + (list.length === 1 ? ' object' : ' objects');
  const byArguments = list.length <= ARGUMENT_OBJECTS_MOST;
  const words = byArguments ? setWords(list, changedFields) : csvWords(name);
  say('saved-text', 'Saved the edits of ' + objectsText + '. ' + (pathProblem
    ? 'No command can apply them: ' + pathProblem + '. Rename the level and make its page anew.'
    : (byArguments ? 'This command carries the edits itself, each object with its fingerprint, so ' +
                     'it runs from any folder where plaxit-set is found'
                   : 'This command applies the CSV') +
      (data.copyOf ? '; it adds them to this edited copy, ' + data.path + '.'
                   : '; it writes the edited copy, ' + data.output + ', and leaves the level as it is.')));
  $('saved-file').hidden = false;
  $('saved-name').textContent = name;
  $('saved-where').textContent = (byArguments
    ? ' (plaxit-set --csv takes it too). ' : ', the name the command gives. ') +
    'No page can know the folder it went to (your downloads folder, most often) or whether ' +
    'the browser renamed it: run the command there, or put the CSV\'s path in place of its name.';
  if (!pathProblem) {
    for (const shell of SHELLS) {
      const line = commandLine(shell, 'plaxit-set', words);
      if (line !== null) commands.appendChild(commandBlock(shell, line));
    }
    if (!commands.childNodes.length) say('saved-text', $('saved-text').textContent +
      ' No shell here can be given its words.');
  }
  const copyPage = commandLine(SHELLS[0], 'plaxit-map', ['--html', data.output]);
  say('saved-chain', data.copyOf || pathProblem ? '' :
    'When ' + data.output + ' already holds other changes, plaxit-set refuses and writes ' +
    'nothing rather than drop them. Then make the page of that edited copy' +
    (copyPage ? ' (' + copyPage + ')' : '') + ', make these edits there and run its command: ' +
    'it adds them to the copy.');
  $('saved').showModal();
});
$('saved-close').addEventListener('click', () => $('saved').close());
