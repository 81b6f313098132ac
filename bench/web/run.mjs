// Prints the browser build's figures: milliseconds a frame for the redraw benchmark's frames in the
// browser backend and in xterm.js (canvas and WebGL renderers) with the ratio, the site's size raw and
// gzipped, and the time from navigation to the maze's first frame.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {withPage} from '../../tests/web/browser.mjs';

const SITE = process.env.ZK_SITE, BENCH_SITE = process.env.ZK_BENCH_SITE;

function siteSize() {
  const kinds = {};
  for (const name of fs.readdirSync(SITE)) {
    const data = fs.readFileSync(path.join(SITE, name));
    const kind = path.extname(name).slice(1);
    kinds[kind] = kinds[kind] || {raw: 0, gzip: 0};
    kinds[kind].raw += data.length;
    kinds[kind].gzip += zlib.gzipSync(data, {level: 9}).length;
  }
  console.log('site ' + SITE + ' (all pages):');
  let raw = 0, gzip = 0;
  for (const [kind, size] of Object.entries(kinds)) {
    console.log(`  ${kind.padEnd(5)} ${(size.raw / 1024).toFixed(0).padStart(6)} KiB  gzipped ${(size.gzip / 1024).toFixed(0).padStart(6)} KiB`);
    raw += size.raw;
    gzip += size.gzip;
  }
  console.log(`  total ${(raw / 1024).toFixed(0).padStart(6)} KiB  gzipped ${(gzip / 1024).toFixed(0).padStart(6)} KiB`);
  const maze = ['zelkor.wasm', 'zelkor.js', 'zelkor.data', 'index.html', 'zelkor-page.js']
      .map((f) => fs.readFileSync(path.join(SITE, f)));
  console.log(`  the maze page alone: ${(maze.reduce((a, d) => a + d.length, 0) / 1024).toFixed(0)} KiB, gzipped ` +
              `${(maze.reduce((a, d) => a + zlib.gzipSync(d, {level: 9}).length, 0) / 1024).toFixed(0)} KiB`);
}

siteSize();

// One server for both folders (their parent, the build folder).
const ROOT = path.dirname(SITE);
const under = (folder, page) => path.relative(ROOT, folder) + '/' + page;

await withPage(async (page) => {
  const times = [];
  await page.send('Network.enable');
  await page.send('Network.setCacheDisabled', {cacheDisabled: true});
  for (let i = 0; i < 5; i++) {
    await page.open(under(SITE, 'zelkor-page.js'));
    const start = Date.now();
    await page.open(under(SITE, 'index.html'));
    await page.waitFor('the first frame', `window.zelkor && window.zelkor.screenText().trim().length > 0`);
    times.push(Date.now() - start);
  }
  times.sort((a, b) => a - b);
  console.log(`time to the maze's first frame (navigation to screen text, cache off, 5 loads): median ` +
              `${times[2]} ms (min ${times[0]}, max ${times[4]})`);

  await page.open(under(BENCH_SITE, 'bench.html'));
  const result = await page.waitFor('the benchmark', 'window.zkBench && window.zkBench.done && window.zkBench', 3600000);
  console.log('ms a frame, every cell random (ours 60 frames after 5; xterm.js 5 after 2 at 80x24, 3 after 1 at 160x48, 2 after 1 at 240x96; canvas flushed after each):');
  console.log('  size      browser backend  xterm.js canvas  xterm.js WebGL  ratio (ours / xterm.js best)');
  for (const size of ['80x24', '160x48', '240x96']) {
    const ours = result.ours[size], x = result.xterm[size];
    const best = Math.min(...[x.canvas, x.webgl].filter((v) => v !== null));
    const show = (v) => (v === null ? 'n/a' : v.toFixed(2)).padStart(15);
    console.log(`  ${size.padEnd(8)}${show(ours)}  ${show(x.canvas)} ${show(x.webgl)}  ${(ours / best).toFixed(2)}`);
  }
}, {site: ROOT});
