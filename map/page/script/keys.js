// Keys: Ctrl+Z and Ctrl+Y undo and redo, the arrow keys move the selection
// one grid step, Space held makes a drag pan, Escape closes the list of a
// shared mark.
const typingIn = (target) =>
  (target instanceof HTMLInputElement && target.type !== 'checkbox') ||
  target instanceof HTMLTextAreaElement;
document.addEventListener('keydown', (event) => {
  const typing = typingIn(event.target);
  const key = event.key.toLowerCase();
  if (event.key === 'Escape' && !$('pick').hidden) { closePick(); event.preventDefault(); return; }
  if ((event.ctrlKey || event.metaKey) && !typing) {
    if (key === 'z' && !event.shiftKey) { undo(); event.preventDefault(); }
    else if (key === 'y' || (key === 'z' && event.shiftKey)) { redo(); event.preventDefault(); }
    return;
  }
  if (typing) return;
  if (event.key === ' ' && event.target === document.body) { spaceHeld = true; event.preventDefault(); return; }
  const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
  const d = steps[event.key];
  if (!d || !selected.size) return;
  event.preventDefault();
  moveSelection([[ACROSS, d[0] * gridStep()], [UP, d[1] * gridStep()]]);
});
document.addEventListener('keyup', (event) => { if (event.key === ' ') spaceHeld = false; });
window.addEventListener('blur', () => { spaceHeld = false; });
// Moves every selected object that can move by each [field, amount] as
// one step to undo; returns how many could not (inside another, or a
// result beyond a float).
function moveSelection(amounts) {
  const edits = [];
  let refused = 0;
  for (const k of selected) {
    if (!editable(k)) { ++refused; continue; }
    const step = [];
    for (const [f, by] of amounts) {
      if (by === 0) continue;
      const value = moved(current[f][k], by);
      if (value === null) { step.length = 0; ++refused; break; }
      step.push(editTo(k, f, value));
    }
    edits.push(...step);
  }
  commit(edits);
  return refused;
}
