// The plaxit-set commands the page shows: one that sets a record's
// position, and one that applies the saved CSV, writing the edited copy
// to the output plaxit-map named (data.output). Each word is quoted for
// the shell of the system the level is on.
const onWindows = /^[A-Za-z]:\\|^\\\\/.test(data.path);
function quoted(text) {
  if (onWindows) return '"' + text + '"';
  return /^[A-Za-z0-9_.\/-]+$/.test(text) ? text : "'" + text.replace(/'/g, "'\\''") + "'";
}
const setProgram = onWindows ? 'plaxit-set.exe' : 'plaxit-set';
function setLine(i) {
  return setProgram + ' ' + quoted(data.path) + ' ' + rec.number[i] + ' ' +
    fieldsOf('position').map((f) => FIELDS[f] + '=' + shortest(current[f][i])).join(' ');
}
// The name the saved CSV is offered under.
const csvName = data.level + '-edits.csv';
function applyCommand() {
  return setProgram + ' --csv ' + quoted(csvName) + ' --as-written -o ' +
         quoted(data.output) + ' ' + quoted(data.path);
}
