// The colours the page draws in: the rooms' colours, the shared one and
// their faint forms, the highlight and the grid's, all as plaxit-map gives
// them (data.colours); each object's colour packed as a canvas pixel.
function rgbOf(hex) {
  return [1, 3, 5].map((k) => parseInt(hex.substr(k, 2), 16));
}
const cssOf = (rgb) => 'rgb(' + rgb.join(',') + ')';
const palette = data.colours.rooms.map(rgbOf);
const faintPalette = data.colours.faintRooms.map(rgbOf);
const sharedRgb = rgbOf(data.colours.shared);
const faintSharedRgb = rgbOf(data.colours.faintShared);
const highlightRgb = rgbOf(data.colours.highlight);
const SHARED = 255;  // the colour index of the rooms that share one
function markRgb(i) {
  const faint = (flags[i] & FAINT) !== 0;
  if (colourIndex[i] === SHARED) return faint ? faintSharedRgb : sharedRgb;
  return (faint ? faintPalette : palette)[colourIndex[i]];
}
// Where a mark moved on this page stood: its colour 70% of the way to
// white, paler than a faint mark (the page's own: the map draws arrows).
function ghostOf(rgb) {
  return rgb.map((c) => Math.round(c + (255 - c) * 0.7));
}
function pack(rgb) {
  return little ? ((255 << 24) | (rgb[2] << 16) | (rgb[1] << 8) | rgb[0]) >>> 0
                : ((rgb[0] << 24) | (rgb[1] << 16) | (rgb[2] << 8) | 255) >>> 0;
}
// Each room colour and its faint form as pixels, by colour index and
// emphasis: an object's pixel is packedColours[faint][index].
const packedColours = [false, true].map((faint) => {
  const table = new Uint32Array(256);
  (faint ? faintPalette : palette).forEach((rgb, k) => { table[k] = pack(rgb); });
  table[SHARED] = pack(faint ? faintSharedRgb : sharedRgb);
  return table;
});
const pixelOf = (i) => packedColours[(flags[i] & FAINT) ? 1 : 0][colourIndex[i]];
const OUTLINE = pack([40, 40, 40]);
const FAINT_OUTLINE = pack([170, 170, 170]);
