// The maze game in a page: its start screen, P for the maze (and the first sound), the hero walked with D, the reticle
// under the pointer (also in a resized page, which keeps the letterbox), and a screenshot whose
// walls are green where the screen text has them.
import {withPage, expect} from './browser.mjs';

const COLUMNS = 80, ROWS = 24;

// The column of the hero's head (an "O" over its body's "|") in the screen text, or -1.
function heroColumn(text) {
  const lines = text.split('\n');
  for (let y = 0; y + 1 < lines.length; y++) {
    const x = lines[y].indexOf('O');
    if (x >= 0 && lines[y + 1][x] === '|') return x;
  }
  return -1;
}

function cellAt(text, x, y) {
  return (text.split('\n')[y] || '')[x];
}

// A page pixel inside cell (x, y) of the canvas as it is shown, a quarter of a cell from its top-left
// corner: objects stand on the nearest whole cell, so the middle would be a tie.
async function cellPoint(page, x, y) {
  const r = await page.eval(`(() => { const r = document.getElementById('zelkor-canvas').getBoundingClientRect();
                                      return [r.left, r.top, r.width, r.height]; })()`);
  return [r[0] + (x + 0.25) * r[2] / COLUMNS, r[1] + (y + 0.25) * r[3] / ROWS];
}

// Moves the pointer over the empty cell nearest to (x, y) (walls hide the reticle) and waits for the
// reticle to stand there.
async function pointAt(page, wantX, wantY, what) {
  const lines = (await page.screenText()).split('\n');
  let x = -1, y = -1;
  for (let d = 0; x < 0 && d < COLUMNS; d++) {
    for (let yy = Math.max(3, wantY - d); x < 0 && yy <= Math.min(ROWS - 1, wantY + d); yy++) {
      for (let xx = Math.max(0, wantX - d); xx <= Math.min(COLUMNS - 1, wantX + d); xx++) {
        if (lines[yy][xx] === ' ') { x = xx; y = yy; break; }
      }
    }
  }
  expect(x >= 0, 'an empty cell to point at');
  const [px, py] = await cellPoint(page, x, y);
  await page.send('Input.dispatchMouseEvent', {type: 'mouseMoved', x: px, y: py});
  await page.waitFor(`the reticle at ${x},${y} ${what}`,
                     `window.zelkor.screenText().split('\\n')[${y}][${x}] === '+'`);
}

async function letterbox(page) {
  return page.eval(`(() => { const c = document.getElementById('zelkor-canvas'), r = c.getBoundingClientRect();
                            return {left: r.left, top: r.top, width: r.width, height: r.height,
                                    pixelsWide: c.width, pixelsHigh: c.height,
                                    pageWidth: innerWidth, pageHeight: innerHeight}; })()`);
}

// Per cell of the screen text, whether the screenshot shows green in it (any pixel clearly green).
async function greenCells(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.eval(`(async () => {
    const image = new Image();
    image.src = 'data:image/png;base64,${png}';
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width; c.height = image.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const pixels = ctx.getImageData(0, 0, c.width, c.height).data;
    const r = document.getElementById('zelkor-canvas').getBoundingClientRect();
    const scale = image.width / innerWidth;
    const green = [];
    for (let y = 0; y < ${ROWS}; y++) {
      let row = '';
      for (let x = 0; x < ${COLUMNS}; x++) {
        let found = false;
        const x0 = Math.ceil((r.left + x * r.width / ${COLUMNS}) * scale) + 1;
        const x1 = Math.floor((r.left + (x + 1) * r.width / ${COLUMNS}) * scale) - 1;
        const y0 = Math.ceil((r.top + y * r.height / ${ROWS}) * scale) + 1;
        const y1 = Math.floor((r.top + (y + 1) * r.height / ${ROWS}) * scale) - 1;
        for (let py = y0; py < y1 && !found; py++) {
          for (let px = x0; px < x1 && !found; px++) {
            const i = (py * c.width + px) * 4;
            found = pixels[i + 1] > 100 && pixels[i + 1] > pixels[i] + 60 && pixels[i + 1] > pixels[i + 2] + 60;
          }
        }
        row += found ? 'g' : '.';
      }
      green.push(row);
    }
    return green;
  })()`);
}

await withPage(async (page) => {
  await page.load('index.html');
  await page.waitFor('the start screen', `window.zelkor.screenText().includes('P - play')`);
  expect((await page.screenText()).includes('find the way out of the maze'), 'the start screen shows its line');

  // The start screen's music waits for the first key, as browsers want; then it plays.
  expect((await page.eval('window.zelkor.playing()')) === 0, 'nothing plays before a key');
  await page.tap('x');
  await page.waitFor('the music after the first key', 'window.zelkor.playing() > 0');
  await page.tap('p');
  await page.waitFor('the maze', `window.zelkor.screenText().includes('Health')`);
  let text = await page.screenText();
  expect(text.includes('#'), 'the maze shows its walls:\n' + text);
  const start = heroColumn(text);
  expect(start >= 0, 'the hero is on the screen:\n' + text);

  // Three taps, each waited for: a tap walks one cell, and the hero's cooldown must pass between.
  for (let n = 1; n <= 3; n++) {
    await page.tap('d');
    await page.waitFor(`the hero ${n} cells on`,
                       `(${heroColumn.toString()})(window.zelkor.screenText()) === ${start + n}`);
  }
  await page.steps(10);
  expect(heroColumn(await page.screenText()) === start + 3, 'three taps walk the hero three cells');

  // A held key keeps the hero walking; the page losing the focus lets it go.
  await page.keyDown('KeyD', 'd', 68, 'd');
  await page.waitFor('the held key to walk the hero',
                     `(${heroColumn.toString()})(window.zelkor.screenText()) >= ${start + 4}`);
  await page.eval(`window.dispatchEvent(new Event('blur'))`);
  await page.steps(3);
  const stopped = heroColumn(await page.screenText());
  await page.steps(30);
  expect(heroColumn(await page.screenText()) === stopped, 'the hero stops when the page loses the focus');
  expect(stopped < start + 8, 'the hero stopped before the wall did it');
  await page.keyUp('KeyD', 'd', 68);

  // The reticle stands in the cell under the pointer; a click there shoots at it.
  await pointAt(page, 40, 12, 'in the page as loaded');
  await pointAt(page, 70, 20, 'after a move');

  // The screenshot shows green exactly where the walls are (well inside their cells).
  text = await page.screenText();
  const green = await greenCells(page);
  let walls = 0;
  const lines = text.split('\n');
  for (let y = 3; y < ROWS; y++) {
    for (let x = 0; x < COLUMNS; x++) {
      const ch = lines[y][x];
      if (ch === '#') {
        walls++;
        expect(green[y][x] === 'g', `the wall at ${x},${y} is green in the screenshot:\n${green.join('\n')}`);
      } else if (ch === ' ') {
        expect(green[y][x] === '.', `the empty cell at ${x},${y} is not green:\n${green.join('\n')}`);
      }
    }
  }
  expect(walls > 100, 'the screen has walls to compare');

  // A wider page: the picture keeps its proportions, centred, and the pointer still lands on its cell.
  await page.send('Emulation.setDeviceMetricsOverride', {width: 1400, height: 600, deviceScaleFactor: 1, mobile: false});
  await page.waitFor('the letterbox to follow the resize',
                     `document.getElementById('zelkor-canvas').getBoundingClientRect().height === 600`);
  const box = await letterbox(page);
  // The configured picture (the canvas's own pixels) keeps its proportions.
  expect(Math.abs(box.width / box.height - box.pixelsWide / box.pixelsHigh) < 0.01,
         'the picture keeps its proportions: ' + JSON.stringify(box));
  expect(Math.abs(box.left - (box.pageWidth - box.width) / 2) <= 1 && box.top === 0,
         'the picture is centred: ' + JSON.stringify(box));
  await pointAt(page, 10, 22, 'in the resized page');
  await pointAt(page, 79, 3, 'at the right edge of the resized page');
});
