// Where the plane is on the screen: the canvases of the plot, the view's
// centre and scale, the whole map's home view, the grid step, zooming and
// centring.
const GRID_PIXELS = 70;  // the least distance between grid lines

const plot = $('plot');
const canvases = ['grid', 'marks', 'over'].map((layer) => {
  const c = document.createElement('canvas');
  c.className = layer;
  plot.insertBefore(c, $('pointer'));
  return c;
});
$('canvas').remove();
const top = canvases[2];
top.id = 'canvas';
let width = 0, height = 0;
const view = { across: data.view.centreAcross, up: data.view.centreUp, scale: data.view.scale };
const home = { left: data.view.centreAcross - data.view.width / 2 / data.view.scale,
               right: data.view.centreAcross + data.view.width / 2 / data.view.scale,
               bottom: data.view.centreUp - data.view.height / 2 / data.view.scale,
               top: data.view.centreUp + data.view.height / 2 / data.view.scale };
// Where a point of the plane falls on the screen; the marks are grouped
// by the same sums.
const sx = (a) => (width / 2 - view.across * view.scale) + a * view.scale;
const sy = (u) => (height / 2 + view.up * view.scale) - u * view.scale;
const mapAcross = (x) => view.across + (x - width / 2) / view.scale;
const mapUp = (y) => view.up - (y - height / 2) / view.scale;
// The scales the view keeps within: from the whole map seen small to a
// millionth of it across the plot.
const homeScale = () => Math.min(width / (home.right - home.left), height / (home.top - home.bottom));
const scaleWithin = (scale) => Math.min(homeScale() * 1e6, Math.max(homeScale() / 1e3, scale));

function fitHome() {
  view.across = (home.left + home.right) / 2;
  view.up = (home.bottom + home.top) / 2;
  const pad = 2 * 24;
  view.scale = Math.min(Math.max(width - pad, 50) / (home.right - home.left),
                        Math.max(height - pad, 50) / (home.top - home.bottom));
}

function gridStep() {
  const least = GRID_PIXELS / view.scale;
  const power = Math.pow(10, Math.floor(Math.log10(least)));
  for (const m of [1, 2, 5, 10]) if (m * power >= least) return m * power;
  return 10 * power;
}

function zoomAround(x, y, factor) {
  const a = mapAcross(x), u = mapUp(y);
  view.scale = scaleWithin(view.scale * factor);
  view.across = a - (x - width / 2) / view.scale;
  view.up = u + (y - height / 2) / view.scale;
  draw();
}
function centreOn(i) {
  view.across = current[ACROSS][i];
  view.up = current[UP][i];
}

function resize() {
  width = Math.max(1, plot.clientWidth);
  height = Math.max(1, plot.clientHeight);
  for (const c of canvases) { c.width = width; c.height = height; }
}

$('zoom-in').addEventListener('click', () => zoomAround(width / 2, height / 2, 1.5));
$('zoom-out').addEventListener('click', () => zoomAround(width / 2, height / 2, 1 / 1.5));
$('fit').addEventListener('click', () => { fitHome(); draw(); });
