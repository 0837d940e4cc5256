// The page's start: the kept edits restored, the whole map drawn, redrawn
// when the window changes; and what the tests and the benchmark call.
restoreEdits();
resize();
fitHome();
draw();
window.addEventListener('resize', () => { resize(); draw(); });

// For the tests and the benchmark: where a record stands on the screen,
// the scale, and the time the last drawing took.
window.plaxitPage = {
  screenOf: (n) => {
    const i = rec.number.indexOf(n);
    const r = top.getBoundingClientRect();
    return [r.left + sx(current[ACROSS][i]), r.top + sy(current[UP][i])];
  },
  scale: () => view.scale,
  home: () => { fitHome(); draw(); return lastDraw; },
  draw: () => { draw(); return lastDraw; },
  pan: (dx, dy) => { view.across += dx / view.scale; view.up += dy / view.scale; draw(); return lastDraw; },
  zoom: (factor) => { zoomAround(width / 2, height / 2, factor); return lastDraw; },
  csv: editsCsv,
  phases: phases,
  command: applyCommand,
};
phases.ready = performance.now();
document.body.dataset.ready = String(phases.ready);
