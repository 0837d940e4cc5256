// The page's start: the kept edits restored, the whole map drawn, redrawn
// when the window changes; and what the tests and the benchmark read.
restoreEdits();
resize();
fitHome();
selectionChanged(false);
editsChanged();
window.addEventListener('resize', () => { resize(); draw(); });

// For the tests and the benchmark: where an object stands on the screen,
// the scale, the labels drawn, the time the last drawing took; and steps
// of the view to time.
window.plaxitPage = {
  screenOf: (n) => {
    const i = n - 1;
    const r = top.getBoundingClientRect();
    return [r.left + sx(current[ACROSS][i]), r.top + sy(current[UP][i])];
  },
  scale: () => view.scale,
  marks: () => marks.count,
  labels: () => labelBoxes.map((b) => b.slice()),
  home: () => { fitHome(); draw(); return lastDraw; },
  draw: () => { draw(); return lastDraw; },
  pan: (dx, dy) => { view.across += dx / view.scale; view.up += dy / view.scale; draw(); return lastDraw; },
  zoom: (factor) => { zoomAround(width / 2, height / 2, factor); return lastDraw; },
  csv: editsCsv,
  phases: phases,
};
phases.ready = performance.now();
document.body.dataset.ready = String(phases.ready);
