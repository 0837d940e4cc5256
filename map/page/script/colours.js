// The colours the page draws in: the rooms' colours, the shared one and
// their faint forms, the highlight and the grid's, all as plaxit-map gives
// them (data.colours); each mark's colour packed as a canvas pixel.
function rgbOf(hex) {
  return [1, 3, 5].map((k) => parseInt(hex.substr(k, 2), 16));
}
const cssOf = (rgb) => 'rgb(' + rgb.join(',') + ')';
const palette = data.colours.rooms.map(rgbOf);
const faintPalette = data.colours.faintRooms.map(rgbOf);
const sharedRgb = rgbOf(data.colours.shared);
const faintSharedRgb = rgbOf(data.colours.faintShared);
const highlightRgb = rgbOf(data.colours.highlight);
function markRgb(i) {
  const faint = rec.emphasis[i] === 2;
  if (rec.colour[i] < 0) return faint ? faintSharedRgb : sharedRgb;
  return (faint ? faintPalette : palette)[rec.colour[i]];
}
// Where a mark moved on this page stood: its colour 70% of the way to
// white, paler than a faint mark (the page's own: the map draws arrows).
function ghostOf(rgb) {
  return rgb.map((c) => Math.round(c + (255 - c) * 0.7));
}
const packed = new Uint32Array(count);  // each mark's colour as canvas pixel
const little = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
function pack(rgb) {
  return little ? ((255 << 24) | (rgb[2] << 16) | (rgb[1] << 8) | rgb[0]) >>> 0
                : ((rgb[0] << 24) | (rgb[1] << 16) | (rgb[2] << 8) | 255) >>> 0;
}
for (let i = 0; i < count; ++i) packed[i] = pack(markRgb(i));
const OUTLINE = pack([40, 40, 40]);
const FAINT_OUTLINE = pack([170, 170, 170]);
