// The texts around the plot: the title, the subtitle with the page's own
// hint, the legend of colours and shapes, and the map's notes.
$('title').textContent = data.title;
$('subtitle').textContent = data.subtitle.replace(/ Hover over a mark to see its object\.$/, '') +
  ' Drag empty space to pan, the wheel to zoom.';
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
legendItem(ghostOf(sharedRgb), 'pale with a dashed line: where an object moved on this page stood', false);
for (const note of data.notes) {
  const li = document.createElement('li');
  li.className = 't';
  li.textContent = note;
  $('notes').appendChild(li);
}
