// The plaxit-set commands the page shows, each word quoted for the shell
// it is shown for: POSIX sh for a level on a POSIX path; cmd and
// PowerShell for one on a Windows path. None can run anything but
// plaxit-set with its words, whatever the level is called:
//   sh: a word of plain characters as it is, any other in '...', with '
//     as '\'';
//   cmd: in "...", which keeps & | < > ^ ( ) ! and spaces; each % outside
//     the quotes as ^%, so that no %NAME% is expanded; backslashes before
//     a closing quote doubled, as programs read them; a word with " can
//     be given no way (Windows names hold none);
//   PowerShell: in '...', which keeps $ ` " and the rest, with each of the
//     quotes it takes as ' (' and U+2018 to U+201B) doubled.
// A word with a control or bidirectional character gets no command: it
// could not be shown as it would run.
const onWindows = /^[A-Za-z]:[\\/]|^\\\\/.test(data.path);
const SHELLS = onWindows ? ['cmd', 'powershell'] : ['sh'];
const SHELL_NAMES = { sh: 'sh, bash, zsh', cmd: 'Command Prompt (cmd)', powershell: 'PowerShell' };
const PROGRAM_PREFIX = { sh: '', cmd: '', powershell: '.\\' };
const PROGRAM_SUFFIX = { sh: '', cmd: '.exe', powershell: '.exe' };
const UNSHOWABLE = /[\u0000-\u001f\u007f-\u009f\u061c\u200e\u200f\u2028-\u202e\u2066-\u2069]/;
const quoters = {
  sh: (word) => (/^[A-Za-z0-9_.\/:=@%+,-]+$/.test(word) ? word
                 : "'" + word.replace(/'/g, "'\\''") + "'"),
  cmd: (word) => {
    if (word.includes('"')) return null;
    if (/^[A-Za-z0-9_.\\\/:=@+-]+$/.test(word)) return word;
    return word.split('%').map((part) => (part ? '"' + part.replace(/(\\+)$/, '$1$1') + '"' : ''))
      .join('^%');
  },
  powershell: (word) => (/^[A-Za-z0-9_.\\\/:=+-]+$/.test(word) ? word
                         : "'" + word.replace(/['\u2018\u2019\u201a\u201b]/g, '$&$&') + "'"),
};
// The command line of `program` with `words` for `shell`, or null when a
// word cannot be given to it.
function commandLine(shell, program, words) {
  if (words.some((word) => UNSHOWABLE.test(word))) return null;
  const quoted = words.map(quoters[shell]);
  if (quoted.some((word) => word === null)) return null;
  return [PROGRAM_PREFIX[shell] + program + PROGRAM_SUFFIX[shell]].concat(quoted).join(' ');
}
// Why no command can name the level, or ''.
const pathProblem = !data.pathIsText
  ? 'its path holds bytes that are not UTF-8, which no command on this page can give'
  : UNSHOWABLE.test(data.path) || (onWindows && data.path.includes('"'))
    ? 'its path holds a character that no command can show as it runs' : '';
// The words that name the level: an edited copy is edited again in place
// (--again names the level it was made from); any other level's edited
// copy is written beside it, through plaxit-set's guard of earlier changes.
const levelWords = data.copyOf ? ['--again', data.copyOf] : [data.path];
// An object and the fingerprint it must still have, as plaxit-set takes it.
const objectWord = (i) => numberOf(i) + '@' + fingerprintOf(i);
const changes = (i, fields) =>
  fields.map((f) => FIELDS[f] + '=' + shortest(current[f][i]));
// The words that set object i's `fields` as they stand now.
function setWords(list, fieldsFor) {
  const words = [];
  for (const i of list) words.push(objectWord(i), ...changes(i, fieldsFor(i)));
  return levelWords.concat(words);
}
const changedFields = (i) => FIELDS.flatMap((name, f) => (changedField(f, i) ? [f] : []));
// The words that apply the saved CSV `name`.
const csvWords = (name) =>
  (data.copyOf ? ['--again'] : []).concat(['--csv', name, '--as-written', data.copyOf || data.path]);
