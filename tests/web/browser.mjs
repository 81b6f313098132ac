// Drives the site in a headless Chromium over its DevTools protocol, with node's own WebSocket: a
// static server for the site on 127.0.0.1, a fresh browser profile, and a page to load, type into,
// click, read and photograph. Every wait is for a condition, with a generous timeout.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const SITE = process.env.ZK_SITE;
const CHROMIUM = process.env.ZK_CHROMIUM || 'chromium';
// The machine may be loaded: conditions get long to come true, never a fixed time.
export const TIMEOUT = 120000;

export function fail(message) {
  console.error('FAIL: ' + message);
  process.exit(1);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, check, timeout = TIMEOUT) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await check();
      if (last) return last;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error('timed out waiting for ' + what + (last ? ' (last: ' + last + ')' : ''));
    await sleep(100);
  }
}

// The static server: python's, on a port of its choosing, bound to 127.0.0.1.
async function serve(folder) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                       {stdio: ['ignore', 'pipe', 'pipe']});
  let out = '';
  server.stdout.on('data', (d) => { out += d; });
  server.stderr.on('data', () => {});
  const port = await until('the web server', () => {
    const m = /port (\d+)/.exec(out);
    return m && Number(m[1]);
  });
  return {server, port};
}

async function startChromium(width, height) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zk-chromium-'));
  const args = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
                '--disable-extensions', '--mute-audio', '--autoplay-policy=user-gesture-required',
                '--remote-debugging-port=0', '--user-data-dir=' + profile,
                `--window-size=${width},${height}`, 'about:blank'];
  const browser = spawn(CHROMIUM, args, {stdio: ['ignore', 'ignore', 'pipe']});
  let err = '';
  browser.stderr.on('data', (d) => { err += d; });
  const port = await until('Chromium\'s DevTools port', () => {
    const m = /DevTools listening on ws:\/\/127\.0\.0\.1:(\d+)\//.exec(err);
    return m && Number(m[1]);
  });
  return {browser, port, profile};
}

class Page {
  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.waiting = new Map();
    this.console = [];
    ws.addEventListener('message', (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.waiting.has(msg.id)) {
        const {resolve, reject} = this.waiting.get(msg.id);
        this.waiting.delete(msg.id);
        if (msg.error) reject(new Error(msg.error.message));
        else resolve(msg.result);
      } else if (msg.method === 'Runtime.consoleAPICalled') {
        this.console.push(msg.params.args.map((a) => a.value).join(' '));
      } else if (msg.method === 'Runtime.exceptionThrown') {
        this.console.push('exception: ' + JSON.stringify(msg.params.exceptionDetails.exception?.description));
      }
    });
  }

  send(method, params = {}) {
    const id = this.next++;
    this.ws.send(JSON.stringify({id, method, params}));
    return new Promise((resolve, reject) => this.waiting.set(id, {resolve, reject}));
  }

  async eval(expression) {
    const r = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || 'exception');
    return r.result.value;
  }

  // Waits until the expression is true in the page; returns its value.
  waitFor(what, expression, timeout = TIMEOUT) {
    return until(what, () => this.eval(expression), timeout);
  }

  screenText() { return this.eval('window.zelkor.screenText()'); }
  // Writes the game's files to IndexedDB now; true once they are there.
  persist() { return this.eval('window.zelkor.persist()'); }
  step() { return this.eval('window.zelkor.step()'); }

  // Waits until the game has run a few more steps than now: whatever was sent has been read.
  async steps(count = 3) {
    const from = await this.step();
    await this.waitFor(`${count} steps`, `window.zelkor.step() >= ${from + count} || window.zelkor.step() < ${from}`);
  }

  async open(page) {
    await this.send('Page.navigate', {url: `http://127.0.0.1:${this.sitePort}/${page}`});
  }

  async load(page) {
    await this.open(page);
    await this.waitFor(page + ' to run', 'window.zelkor && window.zelkor.step() > 2');
  }

  async keyDown(code, key, vk, text) {
    await this.send('Input.dispatchKeyEvent', {type: text ? 'keyDown' : 'rawKeyDown', code, key,
                                               windowsVirtualKeyCode: vk, text});
  }

  async keyUp(code, key, vk) {
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', code, key, windowsVirtualKeyCode: vk});
  }

  // A tap of a letter key, as a player's: down (typing it) and up.
  async tap(letter) {
    const upper = letter.toUpperCase();
    await this.keyDown('Key' + upper, letter, upper.charCodeAt(0), letter);
    await this.keyUp('Key' + upper, letter, upper.charCodeAt(0));
  }

  async click(x, y, button = 'left') {
    await this.send('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
    await this.send('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button, clickCount: 1});
    await this.send('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button, clickCount: 1});
  }

  async screenshot() {
    const r = await this.send('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(r.data, 'base64');
  }
}

// Opens a browser on the site and hands a page to body; everything is stopped afterwards, whatever
// happens. Exits with status 1 (and the page's console) when body throws.
export async function withPage(body, {width = 1024, height = 768, site = SITE} = {}) {
  if (!site || !fs.existsSync(site)) fail('no site at ' + site);
  const {server, port: sitePort} = await serve(site);
  let chromium;
  let page;
  let status = 0;
  try {
    chromium = await startChromium(width, height);
    const target = await until('a page target', async () => {
      const list = await (await fetch(`http://127.0.0.1:${chromium.port}/json/list`)).json();
      return list.find((t) => t.type === 'page');
    });
    const ws = new WebSocket(target.webSocketDebuggerUrl);
    await new Promise((resolve, reject) => {
      ws.addEventListener('open', resolve);
      ws.addEventListener('error', reject);
    });
    page = new Page(ws);
    page.sitePort = sitePort;
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await body(page);
    ws.close();
  } catch (e) {
    console.error('FAIL: ' + (e && e.stack || e));
    if (page) console.error('page console:\n  ' + page.console.slice(-40).join('\n  '));
    status = 1;
  } finally {
    if (chromium) {
      chromium.browser.kill();
      await new Promise((resolve) => chromium.browser.exitCode !== null ? resolve() : chromium.browser.on('exit', resolve));
      // The browser's helper processes may still be writing to the profile as they go.
      await until('the profile to be removed', () => {
        fs.rmSync(chromium.profile, {recursive: true, force: true});
        return true;
      }, 30000).catch(() => console.warn('left behind: ' + chromium.profile));
    }
    server.kill();
  }
  process.exit(status);
}

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}
