// Keys: Ctrl+Z and Ctrl+Y undo and redo, the arrow keys move the selection
// one grid step.
document.addEventListener('keydown', (event) => {
  const typing = event.target instanceof HTMLInputElement && event.target.type !== 'checkbox';
  const key = event.key.toLowerCase();
  if ((event.ctrlKey || event.metaKey) && !typing) {
    if (key === 'z' && !event.shiftKey) { undo(); event.preventDefault(); }
    else if (key === 'y' || (key === 'z' && event.shiftKey)) { redo(); event.preventDefault(); }
    return;
  }
  if (typing || !selected.size) return;
  const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };
  const d = steps[event.key];
  if (!d) return;
  event.preventDefault();
  const step = gridStep();
  const edits = [];
  for (const k of selected) {
    edits.push([k, ACROSS, current[ACROSS][k], Math.fround(current[ACROSS][k] + d[0] * step)]);
    edits.push([k, UP, current[UP][k], Math.fround(current[UP][k] + d[1] * step)]);
  }
  commit(edits);
});
