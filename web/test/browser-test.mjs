// The browser build's end-to-end test: Debian's Chromium, headless, driven through the DevTools
// protocol (playwright-core, pointed at the system's chromium), plays the page as a person
// would on a phone: it boots to the top screen, a touch opens the shop (and starts the sound)
// and the back key (Escape, and the browser's back) returns, the tab goes out of sight (the
// game saves to IndexedDB) and a reload shows the same gold, items and heroes, the first
// dungeon starts and a battle is drawn, and the login reached our ranking server on loopback (a page of another
// origin, which the server does not list, gets no answer and the game still starts). A phone
// turned on its side and back re-lays the play area; a browser without WebAssembly gets a
// clear message; one whose IndexedDB refuses gets a banner and still plays; a ranking server
// that accepts and never answers is given up at the connect deadline; the web app manifest and
// its icons are served and valid.
// Every step writes a screenshot; a failing step names itself. Figures are printed, not
// asserted: time from page load to the top screen, bytes transferred on the first load
// (compressed) and on a reload, and the engine benchmark's frame cost in the browser and
// natively on the same machine (with --frame-bench).
//
//   node web/test/browser-test.mjs --site build-web/site --out DIR --server-bin PATH
//        [--chromium PATH] [--modules DIR] [--frame-bench NATIVE_BENCH]
import { spawn, spawnSync } from 'node:child_process';
import net from 'node:net';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { StaticSite } from './static-site.mjs';

const options = parseArguments(process.argv.slice(2));
const require = createRequire(path.join(path.resolve(options.modules), 'node_modules') + '/');
const { chromium } = require('playwright-core');

const TOP = 'DungeonSelectScene';
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true,
                hasTouch: true };
const LANDSCAPE = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };
// Chromium's own connections are refused by a closed network: none are made.
const CHROMIUM_FLAGS = ['--disable-background-networking', '--disable-component-update',
                        '--disable-sync', '--no-first-run', '--disable-quic',
                        '--autoplay-policy=user-gesture-required'];

function parseArguments(args) {
  const found = { chromium: process.env.SABLECREST_CHROMIUM || '', modules: '.' };
  for (let i = 0; i < args.length; i += 2) {
    const name = args[i].replace(/^--/, '');
    found[name.replace(/-(\w)/g, (_, c) => c.toUpperCase())] = args[i + 1];
  }
  for (const needed of ['site', 'out', 'serverBin']) {
    if (!found[needed]) {
      console.error(`browser-test: --${needed.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase())} ` +
                    'is needed');
      process.exit(2);
    }
  }
  return found;
}

// The ranking server on loopback, letting in only the given page origin.
async function startRankingServer(origin, folder) {
  const log = fs.openSync(path.join(folder, 'server.log'), 'w');
  const server = spawn(options.serverBin,
                       ['--listen', '127.0.0.1:0', '--db', path.join(folder, 'ranking.db'),
                        '--allow-origin', origin],
                       { stdio: ['ignore', 'pipe', log] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /listening on (\S+)/.exec(text);
      if (match) {
        resolve(match[1]);
      }
    });
    server.on('exit', (code) => reject(new Error(`the ranking server ended (${code}); ` +
                                                 `its log: ${folder}/server.log`)));
    setTimeout(() => reject(new Error('the ranking server did not start in 20 s')), 20000);
  });
  return { url, stop: () => server.kill('SIGTERM'), log: path.join(folder, 'server.log') };
}

class Steps {
  constructor(out) {
    this.out = out;
    this.count = 0;
    this.failed = 0;
    this.figures = [];
  }

  async run(name, page, body) {
    this.count += 1;
    const shot = path.join(this.out, String(this.count).padStart(2, '0') + '-' +
                           name.replace(/[^a-z0-9]+/gi, '-').toLowerCase() + '.png');
    const started = Date.now();
    try {
      await body();
      await page.screenshot({ path: shot });
      console.log(`ok ${this.count} - ${name} (${Date.now() - started} ms; ${shot})`);
      return true;
    } catch (error) {
      this.failed += 1;
      await page.screenshot({ path: shot }).catch(() => {});
      console.log(`not ok ${this.count} - ${name}: ${error.message} (screenshot: ${shot})`);
      return false;
    }
  }

  figure(text) {
    this.figures.push(text);
    console.log('figure: ' + text);
  }
}

// The page's calls to the ranking server as the browser saw them: the addresses whose answer
// the page could read, and those that failed (unreachable, or kept from it by CORS).
function watchRankingCalls(page, base) {
  const calls = { answered: [], failed: [] };
  page.on('requestfinished', async (request) => {
    if (request.url().startsWith(base)) {
      const response = await request.response();
      (response && response.status() === 200 ? calls.answered : calls.failed).push(request.url());
    }
  });
  page.on('requestfailed', (request) => {
    if (request.url().startsWith(base)) {
      calls.failed.push(request.url());
    }
  });
  return calls;
}

function probe(page) {
  return page.evaluate(() => (window.sablecrest && window.sablecrest.started
    ? window.sablecrest.probe() : null));
}

// Waits until the running screen is kind (and has stayed so for a moment); answers it.
async function waitForScreen(page, kind, seconds = 60) {
  const deadline = Date.now() + seconds * 1000;
  let last = null;
  let since = 0;
  while (Date.now() < deadline) {
    const errors = await page.evaluate(() => (window.sablecrest ? window.sablecrest.errors : []));
    const fatal = errors.find((e) => !/IndexedDB/.test(e));
    if (fatal) {
      throw new Error('the page reports: ' + fatal);
    }
    const seen = await probe(page);
    const matches = seen && (typeof kind === 'string' ? seen.scene === kind : kind.test(seen.scene));
    if (matches) {
      since = since || Date.now();
      if (Date.now() - since >= 400) {
        return seen;
      }
    } else {
      since = 0;
    }
    last = seen;
    await page.waitForTimeout(100);
  }
  throw new Error(`the screen did not become ${kind} in ${seconds} s (it shows ` +
                  `${last ? last.scene || 'a transition' : 'nothing yet'})`);
}

// Taps the button named name with a finger, where it is drawn.
async function tap(page, name) {
  const seen = await probe(page);
  const target = seen && seen.targets.find((t) => t.name === name);
  if (!target) {
    throw new Error(`no button "${name}" on ${seen ? seen.scene : 'the page'} (buttons: ` +
                    `${seen ? seen.targets.map((t) => t.name || t.text).join(', ') : ''})`);
  }
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const x = box.x + (target.x * box.width) / seen.pixels[0];
  const y = box.y + (target.y * box.height) / seen.pixels[1];
  await page.touchscreen.tap(x, y);
}

// Answers every dialog the game opens with its first button until none is left.
async function answerDialogs(page, seconds = 10) {
  const deadline = Date.now() + seconds * 1000;
  let quiet = 0;
  while (Date.now() < deadline && quiet < 10) {
    const seen = await probe(page);
    const inDialog = seen && seen.targets.length > 0 && seen.targets.length <= 3 &&
      seen.targets.every((t) => !/^(menu_|party_|dungeon_|shop_|gacha_)/.test(t.name));
    if (inDialog) {
      await tap(page, seen.targets[0].name);
      quiet = 0;
      await page.waitForTimeout(500);
    } else {
      quiet += 1;
      await page.waitForTimeout(100);
    }
  }
}

// What the top screen shows of the progress: gold, gems, items ("500 0 2/150") and the party
// (each hero's level, HP and name); the ad banner's text is left out.
function progressOf(seen) {
  const match = /^(\d+) (\d+) (\d+\/\d+) (.*?) Shop /.exec(seen.text);
  if (!match) {
    throw new Error('the top screen shows no gold and items: ' + seen.text.slice(0, 80));
  }
  const party = match[4].match(/Lv\.\d+ HP \d+ \S+|Empty/g) || [];
  return { gold: Number(match[1]), gems: Number(match[2]), items: match[3], party };
}

// What a phone does when the player switches away: the page goes out of sight (the game saves),
// then comes back. Answers once the save reached IndexedDB.
async function hideAndShow(page) {
  const before = await page.evaluate(() => window.sablecrest.saves);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction((n) => window.sablecrest.saves > n, before, { timeout: 10000 });
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// The canvas's drawing size and the game's layout of the play area on it.
async function screenGeometry(page) {
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  });
  const seen = await probe(page);
  return { canvas, pixels: seen.pixels, fill: seen.fill, area: seen.area };
}

// Waits until the canvas and the game both have the drawing size; answers the geometry.
async function waitForGeometry(page, size, seconds = 10) {
  const deadline = Date.now() + seconds * 1000;
  let geometry = null;
  while (Date.now() < deadline) {
    geometry = await screenGeometry(page);
    if (String(geometry.canvas) === String(size) && String(geometry.pixels) === String(size)) {
      return geometry;
    }
    await page.waitForTimeout(100);
  }
  throw new Error(`the drawing did not become ${size.join(' x ')} in ${seconds} s: ` +
                  JSON.stringify(geometry));
}

function expectGeometry(geometry, size, fill, how) {
  if (String(geometry.canvas) !== String(size) || String(geometry.pixels) !== String(size)) {
    throw new Error(`${how}: the canvas is ${geometry.canvas}, the game draws ${geometry.pixels}, ` +
                    `not ${size}`);
  }
  if (geometry.fill !== fill) {
    throw new Error(`${how}: the play area ${fill ? 'does not fill' : 'fills'} the screen`);
  }
}

// A server that accepts connections and never answers. Each request it was sent: how long
// after it arrived the browser closed its connection (null while open).
async function startSilentServer() {
  const requests = [];
  const sockets = new Set();
  const server = net.createServer((socket) => {
    sockets.add(socket);
    let request = null;
    socket.on('data', (bytes) => {
      if (!request) {
        request = { line: String(bytes).split('\r\n')[0], arrived: Date.now(), closedAfter: null };
        requests.push(request);
      }
    });
    socket.on('close', () => {
      sockets.delete(socket);
      if (request) {
        request.closedAfter = Date.now() - request.arrived;
      }
    });
    socket.on('error', () => {});
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    stop() {
      sockets.forEach((socket) => socket.destroy());
      server.close();
    },
  };
}

async function main() {
  fs.mkdirSync(options.out, { recursive: true });
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'sablecrest-browser-'));
  const site = new StaticSite(path.resolve(options.site));
  const origin = await site.listen();
  const other = new StaticSite(path.resolve(options.site));
  const otherOrigin = await other.listen();
  const ranking = await startRankingServer(origin, scratch);
  const launch = { headless: true, args: CHROMIUM_FLAGS };
  if (options.chromium) {
    launch.executablePath = options.chromium;
  }
  const browser = await chromium.launch(launch);
  const steps = new Steps(options.out);
  try {
    await phoneRun(browser, steps, site, origin, ranking);
    await landscapeRun(browser, steps, origin);
    await foreignOriginRun(browser, steps, otherOrigin, ranking);
    await noWebAssemblyRun(browser, steps, origin);
    await noStorageRun(browser, steps, origin);
    await manifestRun(browser, steps, origin);
    await frameCost(steps, origin);
  } finally {
    await browser.close();
    ranking.stop();
    site.close();
    other.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`browser-test: ${steps.count - steps.failed} of ${steps.count} steps passed`);
  process.exit(steps.failed ? 1 : 0);
}

async function phoneRun(browser, steps, site, origin, ranking) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push('page error: ' + e.message));
  const address = `${origin}/?ranking=${encodeURIComponent(ranking.url)}`;
  const calls = watchRankingCalls(page, ranking.url);

  await steps.run('boot to the top screen', page, async () => {
    // The data comes over the network, not from a cache of an earlier run.
    const loadStart = Date.now();
    await page.goto(address);
    progressOf(await waitForScreen(page, TOP, 90));
    steps.figure(`page load to the top screen: ${Date.now() - loadStart} ms (first load)`);
    steps.figure(`first load transferred: ${(site.takeBytes() / 1048576).toFixed(2)} MB ` +
                 '(gzip where it pays)');
    const storage = await page.evaluate(() => window.sablecrest.storage);
    if (storage !== 'indexeddb') {
      throw new Error('the writable folder is not in IndexedDB: ' + storage);
    }
  });

  await steps.run('a touch opens the shop', page, async () => {
    await tap(page, 'menu_shop');
    await waitForScreen(page, 'ShopTopScene', 20);
    const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext
      ? Module.SDL2.audioContext.state : 'none'));
    if (audio !== 'running') {
      throw new Error('the sound did not start with the first touch: ' + audio);
    }
  });

  await steps.run('Escape is the back key', page, async () => {
    await page.keyboard.press('Escape');
    await waitForScreen(page, TOP, 20);
  });

  await steps.run("the browser's back is the back key", page, async () => {
    await tap(page, 'menu_shop');
    await waitForScreen(page, 'ShopTopScene', 20);
    await page.goBack({ timeout: 5000 }).catch(() => null); // same document: no navigation
    await waitForScreen(page, TOP, 20);
    if (!page.url().startsWith(origin)) {
      throw new Error('the page left for ' + page.url());
    }
  });

  await steps.run('turned on its side and back, the canvas follows and the play area is laid out again',
                  page, async () => {
    // Upright, the play area fills the screen and is cropped; on its side the whole of it
    // shows, centred; upright again, as before. A finger still reaches the buttons sideways.
    const upright = await screenGeometry(page);
    expectGeometry(upright, [720, 1280], true, 'upright');
    await page.setViewportSize({ width: PHONE.viewport.height, height: PHONE.viewport.width });
    const sideways = await waitForGeometry(page, [1280, 720]);
    expectGeometry(sideways, [1280, 720], false, 'on its side');
    const [x, y, w, h] = sideways.area;
    if (h !== 720 || !(x > 0) || Math.abs(x + w / 2 - 640) > 1) {
      throw new Error('on its side the play area is not whole and centred: ' + sideways.area);
    }
    await tap(page, 'menu_shop');
    await waitForScreen(page, 'ShopTopScene', 20);
    await page.screenshot({ path: path.join(steps.out, 'rotated-shop.png') });
    await page.keyboard.press('Escape');
    await waitForScreen(page, TOP, 20);
    await page.setViewportSize(PHONE.viewport);
    const back = await waitForGeometry(page, [720, 1280]);
    if (JSON.stringify(back.area) !== JSON.stringify(upright.area)) {
      throw new Error(`upright again the play area is ${back.area}, before ${upright.area}`);
    }
  });

  await steps.run('a reload keeps the progress', page, async () => {
    // The new game's hero (a name and HP drawn at random), gold and items: a lost save would
    // start another new game.
    await hideAndShow(page);
    const before = progressOf(await waitForScreen(page, TOP, 20));
    site.takeBytes();
    const loadStart = Date.now();
    await page.reload();
    const after = progressOf(await waitForScreen(page, TOP, 60));
    steps.figure(`page load to the top screen: ${Date.now() - loadStart} ms (reload)`);
    steps.figure(`reload transferred: ${(site.takeBytes() / 1024).toFixed(1)} KB`);
    if (JSON.stringify(after) !== JSON.stringify(before)) {
      throw new Error(`after the reload ${JSON.stringify(after)}, before it ` +
                      JSON.stringify(before));
    }
  });

  await steps.run('the first dungeon starts and a battle is drawn', page, async () => {
    await tap(page, 'dungeon_0');
    await waitForScreen(page, 'DungeonFloorSelectScene', 20);
    await tap(page, 'start_0');
    await waitForScreen(page, /Battle/, 30);
    await page.waitForTimeout(1500);
  });

  await steps.run('the login reached the ranking server', page, async () => {
    const log = fs.readFileSync(ranking.log, 'utf8');
    const logins = log.split('\n').filter((line) => / POST \/login 200 /.test(line));
    if (logins.length === 0) {
      throw new Error('no answered login in the server log: ' + log.slice(-400));
    }
    if (!calls.answered.some((u) => u.endsWith('/login'))) {
      throw new Error('the page never read a login answer (failed: ' +
                      calls.failed.join(', ') + ')');
    }
  });
  if (steps.failed) {
    console.log('browser-test: the page said:\n  ' + consoleLines.slice(-30).join('\n  '));
  }
  await context.close();
}

async function landscapeRun(browser, steps, origin) {
  const context = await browser.newContext(LANDSCAPE);
  const page = await context.newPage();
  await steps.run('a landscape browser shows the whole play area', page, async () => {
    await page.goto(origin + '/');
    await waitForScreen(page, TOP, 90);
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height];
    });
    if (size[0] !== 1280 || size[1] !== 720) {
      throw new Error('the canvas does not fill the window: ' + size.join(' x '));
    }
  });
  await context.close();
}

async function foreignOriginRun(browser, steps, otherOrigin, ranking) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await steps.run('a page of an unlisted origin gets no ranking answer and still starts', page,
                  async () => {
    const calls = watchRankingCalls(page, ranking.url);
    await page.goto(`${otherOrigin}/?ranking=${encodeURIComponent(ranking.url)}`);
    await waitForScreen(page, TOP, 90);
    if (calls.answered.length > 0) {
      throw new Error('the page read answers the server keeps from it: ' + calls.answered);
    }
    if (!calls.failed.some((u) => u.endsWith('/login'))) {
      throw new Error('the page made no login call');
    }
  });
  await context.close();
}

// A browser without WebAssembly: a clear message instead of the game, and nothing big
// downloaded for nothing.
async function noWebAssemblyRun(browser, steps, origin) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => { delete globalThis.WebAssembly; });
  const page = await context.newPage();
  const asked = [];
  page.on('request', (request) => asked.push(new URL(request.url()).pathname));
  await steps.run('without WebAssembly the page says what is missing', page, async () => {
    await page.goto(origin + '/');
    await page.waitForSelector('#message:not([hidden])', { timeout: 10000 });
    const text = await page.textContent('#message');
    if (!/WebAssembly/.test(text)) {
      throw new Error('the message does not name WebAssembly: ' + text);
    }
    if (await page.isVisible('#loading')) {
      throw new Error('the loading bar still shows under the message');
    }
    const big = asked.filter((p) => /\.(wasm|data)$|sablecrest(-data)?\.js$/.test(p));
    if (big.length) {
      throw new Error('the game was downloaded anyway: ' + big.join(', '));
    }
  });
  await context.close();
}

// A browser whose IndexedDB refuses to open (a private window): a banner says progress will
// not last, and the game starts and plays. The same page's ranking server accepts and never
// answers: the login is given up at the connect deadline (5 s in content/settings.json), its
// connection closed, long before the whole time-out (15 s).
async function noStorageRun(browser, steps, origin) {
  const silent = await startSilentServer();
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    IDBFactory.prototype.open = function () {
      throw new DOMException('storage is not allowed here', 'InvalidStateError');
    };
  });
  const page = await context.newPage();
  await steps.run('with IndexedDB refused a banner shows and the game still starts', page,
                  async () => {
    await page.goto(`${origin}/?ranking=${encodeURIComponent(silent.url)}`);
    await waitForScreen(page, TOP, 90);
    const storage = await page.evaluate(() => window.sablecrest.storage);
    if (storage !== 'memory') {
      throw new Error('the writable folder is said to be in ' + storage);
    }
    const banner = await page.evaluate(() => {
      const m = document.getElementById('message');
      return m.hidden ? null : { text: m.textContent, banner: m.classList.contains('banner') };
    });
    if (!banner || !banner.banner || !/progress/i.test(banner.text)) {
      throw new Error('no storage banner: ' + JSON.stringify(banner));
    }
    await tap(page, 'menu_shop');
    await waitForScreen(page, 'ShopTopScene', 20);
  });
  await steps.run('a server that accepts and never answers is given up at the connect deadline',
                  page, async () => {
    const login = () => silent.requests.find((r) => / \/login /.test(r.line));
    const deadline = Date.now() + 25000;
    while (Date.now() < deadline && !(login() && login().closedAfter !== null)) {
      await page.waitForTimeout(200);
    }
    const sent = login();
    if (!sent) {
      throw new Error('the game sent no login to the ranking server (requests: ' +
                      silent.requests.map((r) => r.line).join(', ') + ')');
    }
    if (sent.closedAfter === null) {
      throw new Error(`the login's connection was still open ${Date.now() - sent.arrived} ms ` +
                      'after it was sent');
    }
    if (sent.closedAfter < 4000 || sent.closedAfter > 10000) {
      throw new Error(`the login's connection was closed after ${sent.closedAfter} ms, not at ` +
                      'the 5 s connect deadline');
    }
    const seen = await probe(page);
    if (!seen || !seen.scene) {
      throw new Error('the game stopped after the time-out');
    }
  });
  silent.stop();
  await context.close();
}

// The web app manifest, as Chromium reads it for adding the page to a home screen, and its
// icons: served, without errors, each a picture of its stated size.
async function manifestRun(browser, steps, origin) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => { delete globalThis.WebAssembly; }); // the page alone
  const page = await context.newPage();
  await steps.run('the web app manifest and its icons are served and valid', page, async () => {
    await page.goto(origin + '/');
    const cdp = await context.newCDPSession(page);
    const { url, errors, data } = await cdp.send('Page.getAppManifest');
    if (!url || !data) {
      throw new Error('Chromium found no manifest for the page');
    }
    if (errors.length) {
      throw new Error('the manifest has errors: ' + errors.map((e) => e.message).join('; '));
    }
    const manifest = JSON.parse(data);
    for (const field of ['name', 'short_name', 'start_url', 'display', 'icons']) {
      if (!manifest[field]) {
        throw new Error('the manifest has no ' + field);
      }
    }
    const icons = await page.evaluate(async ({ base, list }) => {
      const found = [];
      for (const icon of list) {
        const answer = await fetch(new URL(icon.src, base));
        const picture = answer.ok ? await createImageBitmap(await answer.blob()) : null;
        found.push({ src: icon.src, sizes: icon.sizes, status: answer.status,
                     type: answer.headers.get('content-type'),
                     size: picture ? `${picture.width}x${picture.height}` : null });
      }
      return found;
    }, { base: url, list: manifest.icons });
    const wanted = ['192x192', '512x512'];
    for (const size of wanted) {
      if (!icons.some((i) => i.size === size && i.sizes === size)) {
        throw new Error(`no ${size} icon: ` + JSON.stringify(icons));
      }
    }
    const wrong = icons.filter((i) => i.status !== 200 || i.type !== 'image/png' || i.size !== i.sizes);
    if (wrong.length) {
      throw new Error('icons not served as stated: ' + JSON.stringify(wrong));
    }
    // The screenshot shows the icons as a home screen would.
    await page.evaluate((list) => {
      document.body.innerHTML = list.map((i) => `<img src="${i.src}" style="width:96px;margin:12px">`)
        .join('');
      document.body.style.background = '#3a5a40';
    }, manifest.icons);
    await page.waitForFunction(() => [...document.images].every((i) => i.complete));
  });
  await context.close();
}

// The engine benchmark's frame on GL, in Chromium (WebGL) and natively (SDL's offscreen GL)
// one after the other: a figure, not a pass or fail of its own. Natively Mesa's llvmpipe
// draws; Chromium's WebGL is put on the same llvmpipe through ANGLE's GL ES back end, so the
// ratio is what the browser build adds (WebAssembly, WebGL, the GPU process) and not one
// software rasteriser against another. Where that back end cannot start, Chromium's own
// choice (SwiftShader) draws, and the figure says so.
const SAME_RASTERISER = ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist'];

async function frameCost(steps, origin) {
  if (!options.frameBench) {
    return;
  }
  const launch = { headless: true, args: [...CHROMIUM_FLAGS, ...SAME_RASTERISER] };
  if (options.chromium) {
    launch.executablePath = options.chromium;
  }
  const browser = await chromium.launch(launch);
  const page = await browser.newPage({ viewport: { width: 400, height: 700 } });
  await steps.run('the frame benchmark runs in the browser', page, async () => {
    await page.goto(origin + '/bench.html');
    const webgl = await page.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'an unnamed WebGL';
    });
    await page.waitForFunction(() => window.frameBench, null, { timeout: 120000 });
    const browserLine = await page.evaluate(() => window.frameBench);
    const native = spawnSync(options.frameBench, [], {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
      encoding: 'utf8', timeout: 120000,
    });
    const nativeLines = (native.stdout || '').trim().split('\n');
    const ms = (line) => Number((/([\d.]+) ms a frame/.exec(line || '') || [])[1]);
    const inBrowser = ms(browserLine);
    const natively = ms(nativeLines[nativeLines.length - 1]);
    steps.figure(`frame cost in Chromium (WebGL by ${webgl}): ` +
                 browserLine.replace('frame-bench: ', ''));
    if (natively > 0) {
      steps.figure('frame cost native (' + nativeLines[0].replace('frame-bench: ', '') + '): ' +
                   nativeLines[nativeLines.length - 1].replace('frame-bench: ', ''));
      steps.figure(`frame cost, browser / native: ${(inBrowser / natively).toFixed(2)}`);
    } else {
      steps.figure('frame cost native: not measured (' + (native.stdout || native.stderr) + ')');
    }
    if (!(inBrowser > 0)) {
      throw new Error('the benchmark printed no figure: ' + browserLine);
    }
  });
  await browser.close();
}

main().catch((error) => {
  console.error('browser-test: ' + error.message);
  process.exit(1);
});
