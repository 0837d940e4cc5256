// The texts around the plot: the title with the count of objects the page
// holds, the subtitle with the page's own hint, the legend of colours and
// shapes, and the map's notes.
$('title').textContent = data.level + ': ' + count + (count === 1 ? ' object' : ' objects');
$('subtitle').textContent = data.subtitle.replace(/ Hover over a mark to see its object\.$/, '') +
  ' Drag a box to select (Shift adds); drag with the right button, or with Space held, to pan;' +
  ' the wheel zooms.';
function legendItem(rgb, text, square) {
  const li = document.createElement('li');
  const sw = document.createElement('span');
  sw.className = 'swatch';
  sw.style.background = cssOf(rgb);
  if (!square) sw.style.borderRadius = '50%';
  const t = document.createElement('span');
  t.className = 't';
  t.textContent = text;
  li.append(sw, t);
  $('legend').appendChild(li);
}
data.rooms.forEach((room, k) => legendItem(palette[k], room, true));
if (data.rooms.length === palette.length) legendItem(sharedRgb, data.otherRooms, true);
legendItem([255, 255, 255], 'round: MODL, square: OBJE', false);
if (data.faintMeaning) legendItem(faintSharedRgb, 'pale: ' + data.faintMeaning, false);
legendItem([255, 255, 255], '\u00d7N: N objects fall together at this zoom; click for their list,' +
  ' zoom in to part them', false);
legendItem(highlightRgb, 'red corner: edited on this page', true);
legendItem(ghostOf(sharedRgb), 'pale with a dashed line: where an object moved on this page stood', false);
for (const note of data.notes) {
  const li = document.createElement('li');
  li.className = 't';
  li.textContent = note;
  $('notes').appendChild(li);
}
