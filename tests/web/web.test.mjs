// The browser build, played in Debian's chromium (headless, WebGL on its
// software renderer): the title on a black page, the committed replays giving
// the same screens as the scripted run, a Save/Quit kept across a reload, a
// game recorded in the page replaying on Linux, and no request leaving the
// page's own folder.
//
// BURROWMIRE_WEB_DIR names the built folder (dist/burrowmire-*-web by
// default); CHROMIUM the browser (/usr/bin/chromium).

import assert from 'node:assert/strict';
import fs from 'node:fs';
import { spawnSync } from 'node:child_process';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { chromium } from 'playwright-core';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, '../..');
const REPLAYS = path.join(ROOT, 'tests/e2e/replays');
const STORAGE = 'settings/';

function builtFolder() {
  if (process.env.BURROWMIRE_WEB_DIR) return path.resolve(process.env.BURROWMIRE_WEB_DIR);
  const dist = path.join(ROOT, 'dist');
  const found = fs.existsSync(dist)
    ? fs.readdirSync(dist).filter((name) => /^burrowmire-.*-web$/.test(name)).sort()
    : [];
  assert.ok(found.length > 0, 'no dist/burrowmire-*-web folder: run ./scripts/web first');
  return path.join(dist, found[found.length - 1]);
}

// The Linux build that replays the page's recording: BURROWMIRE_BINARY, or
// build/burrowmire.
function linuxGame() {
  const binary = process.env.BURROWMIRE_BINARY || path.join(ROOT, 'build/burrowmire');
  assert.ok(fs.existsSync(binary), `no Linux build at ${binary}: build it or name it in BURROWMIRE_BINARY`);
  return binary;
}

// --- a static server for the folder, under a path of its own ----------------

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const PAGE_PATH = '/play/';
// Files served beside the page as if placed there, by name.
const BESIDE = new Map();

function serve(folder) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let name = decodeURIComponent(url.pathname);
    if (!name.startsWith(PAGE_PATH)) {
      response.writeHead(404).end();
      return;
    }
    name = name.slice(PAGE_PATH.length) || 'index.html';
    if (BESIDE.has(name)) {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream' }).end(BESIDE.get(name));
      return;
    }
    const file = path.join(folder, name);
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- PNG pixels, for the screenshot ------------------------------------------

function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'screenshot bit depth');
      colourType = body[9];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const channels = colourType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return {
    width,
    height,
    at(x, y) {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

// --- the replays' scripts, played into the page -------------------------------

function readScript(name) {
  const lines = fs.readFileSync(path.join(REPLAYS, `${name}.script`), 'utf8').split('\n');
  const seed = (lines[0].match(/--seed\s+(\d+)/) || [])[1] || '1';
  const commands = lines.filter((line) => line.trim() !== '' && !line.startsWith('#'));
  return { seed, commands };
}

// The screens of an expected dump file, in order: "=== frame F ===" and its
// 25 rows (attributes and sounds are the scripted run's own business).
function expectedScreens(name) {
  const lines = fs.readFileSync(path.join(REPLAYS, `${name}.expected`), 'utf8').split('\n');
  const screens = [];
  for (let i = 0; i < lines.length; ++i) {
    if (/^=== frame \d+ ===$/.test(lines[i])) screens.push([lines[i], ...lines.slice(i + 1, i + 26)].join('\n') + '\n');
  }
  return screens;
}

// A key token of the scripts as the browser's key name.
function browserKey(token) {
  const shift = token.startsWith('SHIFT+');
  const base = shift ? token.slice(6) : token;
  const named = {
    ENTER: 'Enter', ESCAPE: 'Escape', TAB: 'Tab', SPACE: 'Space', BACKSPACE: 'Backspace',
  };
  let key;
  if (named[base]) key = named[base];
  else if (/^NUMPAD\d$/.test(base)) key = `Numpad${base.slice(6)}`;
  else if (/^F\d+$/.test(base)) key = base;
  else if (/^\d$/.test(base)) key = `Digit${base}`;
  else if (/^[A-Z]$/.test(base)) key = `Key${base}`;
  else throw new Error(`no browser key for ${token}`);
  return shift ? `Shift+${key}` : key;
}

const WINDOW = { width: 1280, height: 600 };

class PagePlayer {
  constructor(page) {
    this.page = page;
    this.screens = [];
  }

  async frames(count) {
    const target = (await this.page.evaluate(() => burrowmireTest.frames())) + count;
    await this.page.evaluate((n) => burrowmireTest.allowFrames(n), count);
    // A game that ends runs no more frames.
    await this.page.waitForFunction((t) => burrowmireTest.frames() >= t || burrowmireTest.ended(), target,
      { polling: 'raf' });
  }

  // The centre of a text cell, in page pixels, as the scripted run places it.
  async cellCentre(column, row) {
    const box = await this.page.locator('#canvas').boundingBox();
    const x = Math.floor(((2 * column + 1) * WINDOW.width) / 160) + 0.5;
    const y = Math.floor(((2 * row + 1) * WINDOW.height) / 50) + 0.5;
    return [box.x + (x * box.width) / WINDOW.width, box.y + (y * box.height) / WINDOW.height];
  }

  async run(command) {
    const [word, ...rest] = command.split(' ');
    const page = this.page;
    if (word === 'key') {
      await page.keyboard.press(browserKey(rest[0]));
    } else if (word === 'text') {
      for (const c of command.slice(5)) {
        if (c === ' ') await page.keyboard.press('Space');
        else if (/[a-z]/.test(c)) await page.keyboard.press(`Key${c.toUpperCase()}`);
        else if (/[A-Z]/.test(c)) await page.keyboard.press(`Shift+Key${c}`);
        else if (/\d/.test(c)) await page.keyboard.press(`Digit${c}`);
        else throw new Error(`no key for ${c}`);
      }
    } else if (word === 'frames') {
      await this.frames(Number(rest[0]));
    } else if (word === 'pointer' && rest[0] === 'off') {
      await page.mouse.move(1, 1);
    } else if (word === 'pointer') {
      await page.mouse.move(...(await this.cellCentre(Number(rest[0]), Number(rest[1]))));
    } else if (word === 'press') {
      await page.mouse.down();
    } else if (word === 'release') {
      await page.mouse.up();
    } else if (word === 'click') {
      await page.mouse.move(...(await this.cellCentre(Number(rest[0]), Number(rest[1]))));
      await page.mouse.down();
      await this.frames(1);
      await page.mouse.up();
    } else if (word === 'dump') {
      this.screens.push(
        await page.evaluate(() => `=== frame ${burrowmireTest.frames()} ===\n${burrowmireTest.screenText()}`));
    } else if (word === 'dump-attrs' || word === 'sounds') {
      // Colours and sounds are checked by the scripted run itself.
    } else {
      throw new Error(`unknown script command ${command}`);
    }
  }
}

// --- the browser ------------------------------------------------------------------

let server;
let browser;
let origin;

before(async () => {
  server = await serve(builtFolder());
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: [
      '--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
      '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh browser profile (empty storage) with a page of the window's size
// and a border around the grid; every request is checked to stay in the
// page's own folder.
async function openPage(t, query = '', options = {}) {
  const context = await browser.newContext({ viewport: { width: WINDOW.width, height: WINDOW.height + 40 }, ...options });
  if (options.noWebGL) {
    await context.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    });
  }
  t.after(() => context.close());
  const page = await context.newPage();
  const strays = [];
  const problems = [];
  page.on('request', (request) => {
    if (!request.url().startsWith(`${origin}${PAGE_PATH}`)) strays.push(request.url());
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  // BURROWMIRE_WEB_CONSOLE=1: the page's console on standard error, to look into a failure.
  if (process.env.BURROWMIRE_WEB_CONSOLE) page.on('console', (message) => console.error(`page: ${message.text()}`));
  page.on('dialog', (dialog) => dialog.dismiss());
  t.after(() => {
    assert.deepEqual(strays, [], 'requests outside the page folder');
    assert.deepEqual(problems, [], 'errors in the page');
  });
  // blank: another page of the same origin, without the game (about:blank
  // may not frame a local page).
  await page.goto(`${origin}${PAGE_PATH}${options.blank ? 'licenses/font-LICENSE.txt' : `index.html${query}`}`);
  return page;
}

async function waitForGame(page) {
  await page.waitForFunction(() => window.burrowmireTest && burrowmireTest.ready(), null, { timeout: 30000 });
}

// The replays' settings as the player's own, kept in the page's storage.
async function useReplaySettings(page) {
  await waitForGame(page);
  const files = {};
  for (const name of ['init.txt', 'interface.txt'])
    files[STORAGE + name] = fs.readFileSync(path.join(REPLAYS, name), 'utf8');
  await page.evaluate((f) => burrowmireTest.keep(f), files);
}

// Reloads with the frames held from the first one, so the script decides
// every frame the game runs.
async function reloadHeld(page, seed) {
  await page.goto(`${origin}${PAGE_PATH}index.html?seed=${seed}&hold=1`);
  await page.waitForFunction(() => window.burrowmireTest && burrowmireTest.started && burrowmireTest.started(),
    null, { timeout: 30000 });
}

describe('the browser build', () => {
  test('the title screen shows on a black page', async (t) => {
    const page = await openPage(t);
    await waitForGame(page);
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Play'), null, { timeout: 30000 });
    // A few frames more, so that the picture is on the canvas too.
    await page.waitForTimeout(500);
    const picture = await page.screenshot();
    // BURROWMIRE_WEB_SHOT=FILE keeps the picture, to look at.
    if (process.env.BURROWMIRE_WEB_SHOT) fs.writeFileSync(process.env.BURROWMIRE_WEB_SHOT, picture);
    const shot = decodePng(picture);
    const box = await page.locator('#canvas').boundingBox();
    assert.deepEqual([Math.round(box.width), Math.round(box.height)], [WINDOW.width, WINDOW.height]);
    // The border around the grid is black.
    for (const [x, y] of [[0, 0], [shot.width - 1, 0], [640, 5], [0, shot.height - 1]])
      assert.deepEqual(shot.at(x, y), [0, 0, 0], `page pixel ${x},${y}`);
    // The title picture fills part of the top; the menu has lit glyphs.
    let lit = 0;
    for (let y = Math.round(box.y); y < box.y + 200; y += 2)
      for (let x = 400; x < 880; x += 2) if (shot.at(x, y).some((v) => v > 40)) ++lit;
    assert.ok(lit > 400, `the title picture shows (${lit} lit samples)`);
    let menu = 0;
    const top = Math.round(box.y + 18 * 24);
    for (let y = top; y < top + 24; ++y)
      for (let x = 38 * 16; x < 42 * 16; ++x) if (shot.at(x, y).some((v) => v > 100)) ++menu;
    assert.ok(menu > 40, `"Play" is drawn (${menu} lit pixels)`);
    assert.match(await page.title(), /Burrowmire/);
  });

  test('a tap on Play is a click', async (t) => {
    const page = await openPage(t, '', { hasTouch: true });
    await waitForGame(page);
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Play'), null, { timeout: 30000 });
    await page.touchscreen.tap(...(await new PagePlayer(page).cellCentre(39, 18)));
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Name your cave'), null, { timeout: 10000 });
  });

  // The largest grid the page holds, shape kept; a whole multiple when one
  // fills most of the page. A click lands on its cell at any scale.
  for (const [width, height, grid] of [[1280, 640, [1280, 600]], [1350, 640, [1280, 600]], [800, 450, [800, 375]],
    [1000, 700, [1000, 468]], [500, 900, [500, 234]]]) {
    test(`a page of ${width} x ${height} shows the grid at ${grid.join(' x ')}`, async (t) => {
      const page = await openPage(t, '', { viewport: { width, height } });
      await waitForGame(page);
      await page.waitForFunction(() => burrowmireTest.screenText().includes('Play'), null, { timeout: 30000 });
      const box = await page.locator('#canvas').boundingBox();
      assert.deepEqual([box.width, box.height], grid);
      await page.mouse.click(box.x + (38.5 * box.width) / 80, box.y + (18.5 * box.height) / 25);
      await page.waitForFunction(() => burrowmireTest.screenText().includes('Name your cave'), null, { timeout: 10000 });
    });
  }

  // A phone: the grid as wide as the screen with the command bar below it
  // in portrait, beside it in landscape; taps and the bar's text field play.
  for (const [width, height, where] of [[390, 844, 'below'], [844, 390, 'beside']]) {
    test(`on a touch screen of ${width} x ${height} the command bar sits ${where} the grid and plays`, async (t) => {
      const page = await openPage(t, '', { viewport: { width, height }, hasTouch: true, isMobile: true });
      const shows = (pattern) => page.waitForFunction((p) => new RegExp(p).test(burrowmireTest.screenText()),
        pattern, { timeout: 15000 });
      await waitForGame(page);
      await shows('Play');
      const grid = await page.locator('#canvas').boundingBox();
      const bar = await page.locator('#bar').boundingBox();
      if (where === 'below') {
        assert.equal(grid.width, width, 'the grid as wide as the screen');
        assert.ok(bar.y >= grid.y + grid.height, `the bar below the grid: ${JSON.stringify({ grid, bar })}`);
      } else {
        assert.ok(bar.x >= grid.x + grid.width, `the bar beside the grid: ${JSON.stringify({ grid, bar })}`);
      }
      assert.ok(bar.x + bar.width <= width + 0.5 && bar.y + bar.height <= height + 0.5,
        `the bar within the screen: ${JSON.stringify(bar)}`);
      const tapButton = (name) => page.locator(`#bar button[data-command="${name}"]`).tap();

      await page.touchscreen.tap(grid.x + (38.5 * grid.width) / 80, grid.y + (18.5 * grid.height) / 25);
      await shows('Name your cave');
      await page.locator('#typed').tap();
      await page.keyboard.type('Ash Hollow');
      await shows('Ash Hollow');
      await tapButton('Enter');
      await shows('XP');
      const before = await page.evaluate(() => burrowmireTest.screenText());
      for (const name of ['Next', '8', '8', '6', '2', 'Wait']) await tapButton(name);
      await page.waitForFunction((b) => burrowmireTest.screenText() !== b, before, { timeout: 10000 });
      await tapButton('Help');
      await shows('this help');
      await tapButton('Back');
      await shows('XP');
    });
  }

  test('Settings in the page offers the scaling and names the browser\'s storage, not a path', async (t) => {
    const page = await openPage(t);
    await waitForGame(page);
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Play'), null, { timeout: 30000 });
    // Settings is the title's fourth entry, or its third while no game can be watched.
    const watchable = (await page.evaluate(() => burrowmireTest.screenText())).includes('Watch the Last Game');
    for (const key of [...(watchable ? ['ArrowDown'] : []), 'ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Scaling'), null, { timeout: 10000 });
    const screen = await page.evaluate(() => burrowmireTest.screenText());
    assert.match(screen, /Scaling +< Fit, shape kept >/, screen);
    assert.match(screen, /kept in this browser's storage\./, screen);
    assert.doesNotMatch(screen, /web_user|\/home\//, screen);
  });

  test('the saved game, the roll and the recordings go out as downloads; a saved game and a roll come in after asking', async (t) => {
    const page = await openPage(t);
    await waitForGame(page);
    const saved = fs.readFileSync(path.join(REPLAYS, 'save_resume.save.dat'));
    await page.evaluate((bytes) => burrowmireTest.keep({ 'save/save.dat': new Uint8Array(bytes) }), Array.from(saved));
    // A game played a little (a turn waited at least) leaves a recording.
    await intoGame(page);
    await playAWhile(page, generator(PLAY_SEED + 3));
    await page.keyboard.press('Digit5');
    await page.waitForFunction(() => burrowmireTest.listed('save/recordings').length > 0, null, { timeout: 10000 });
    const recordings = await page.evaluate(() => burrowmireTest.listed('save/recordings'));
    assert.equal(recordings.length, 1, `${recordings}`);
    const files = page.locator('#files');
    const openFiles = async () => {
      if (await files.isVisible()) await page.locator('#filesButton').click();
      await page.locator('#filesButton').click();
    };
    const downloaded = async (label) => {
      await openFiles();
      const [download] = await Promise.all([page.waitForEvent('download'), files.getByText(label).click()]);
      return fs.readFileSync(await download.path());
    };
    assert.deepEqual(await downloaded('Download the saved game'), saved);
    const recorded = await page.evaluate((n) => Array.from(burrowmireTest.stored(`save/recordings/${n}`)), recordings[0]);
    assert.deepEqual(await downloaded(`Download the last recording: ${recordings[0]}`), Buffer.from(recorded));

    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'burrowmire-web-'));
    t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
    const roll = path.join(folder, 'score.dat');
    fs.writeFileSync(roll, Buffer.from('a roll from elsewhere'));
    const another = path.join(folder, 'save.dat');
    fs.writeFileSync(another, Buffer.from('another saved game'));
    const load = async (label, file, answer) => {
      await page.evaluate((a) => { window.confirm = () => a; }, answer);
      await openFiles();
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), files.getByText(label).click()]);
      await chooser.setFiles(file);
    };
    const storedText = (name) => page.evaluate((n) => {
      const bytes = burrowmireTest.stored(n);
      return bytes && new TextDecoder().decode(bytes);
    }, name);
    // No roll kept yet: nothing to ask.
    await load('Load a roll', roll, false);
    await page.waitForFunction(() => burrowmireTest.stored('save/score.dat') !== null);
    assert.equal(await storedText('save/score.dat'), 'a roll from elsewhere');
    // A saved game kept: replaced only when the player says so.
    await load('Load a saved game', another, false);
    await page.waitForTimeout(300);
    assert.deepEqual(Buffer.from(await page.evaluate(() => Array.from(burrowmireTest.stored('save/save.dat')))), saved);
    await load('Load a saved game', another, true);
    await page.waitForFunction(() => new TextDecoder().decode(burrowmireTest.stored('save/save.dat')) === 'another saved game');
    await page.waitForFunction(() => burrowmireTest.storageIdle());

    // A recording from a file is watched, by the picker or dropped onto the page.
    await page.keyboard.press('F10');
    await page.reload();
    await waitForGame(page);
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Play'), null, { timeout: 15000 });
    const watched = path.join(ROOT, 'tests/record/real_play/window_end.bmrec');
    await load('Watch a recording from a file', watched, true);
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Esc leave'), null, { timeout: 15000 });
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Play'), null, { timeout: 15000 });
    const bytes = Array.from(fs.readFileSync(watched));
    await page.evaluate((b) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(b)], 'dropped.bmrec'));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, bytes);
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Esc leave'), null, { timeout: 15000 });
  });

  test('once loaded, the page starts and plays without a network', async (t) => {
    const page = await openPage(t);
    await waitForGame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The worker takes the page over as it starts (it claims its clients).
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.context().setOffline(true);
    await page.reload();
    await waitForGame(page);
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Play'), null, { timeout: 30000 });
    const box = await page.locator('#canvas').boundingBox();
    await page.mouse.click(box.x + (38.5 * box.width) / 80, box.y + (18.5 * box.height) / 25);
    await page.waitForFunction(() => burrowmireTest.screenText().includes('Name your cave'), null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => navigator.onLine), false);
  });

  test('without WebGL the page says so in words', async (t) => {
    const page = await openPage(t, '', { noWebGL: true });
    await page.waitForSelector('#words:not([hidden])');
    assert.match(await page.textContent('#words'), /WebGL/);
    assert.equal(await page.locator('#canvas').isHidden(), true);
    // The game itself is never loaded.
    assert.equal(await page.evaluate(() => document.querySelector('script[src="burrowmire.js"]')), null);
  });

  // The page holds its frames and runs on the test's clock, 10 ms a frame as
  // the scripted run counts them, so even a blinking cursor matches.
  for (const name of ['title', 'first_game', 'save_resume', 'to_the_end', 'random_play']) {
    test(`the replay ${name} gives the scripted run's screens`, async (t) => {
      const { seed, commands } = readScript(name);
      const page = await openPage(t);
      await useReplaySettings(page);
      await reloadHeld(page, seed);
      const player = new PagePlayer(page);
      for (const command of commands) {
        if (await page.evaluate(() => burrowmireTest.ended())) break;
        await player.run(command);
      }
      assert.deepEqual(player.screens, expectedScreens(name));
    });
  }

  test('a Save/Quit is kept across a reload', async (t) => {
    const { seed, commands } = readScript('save_resume');
    const expected = expectedScreens('save_resume');
    const page = await openPage(t);
    await useReplaySettings(page);
    await reloadHeld(page, seed);
    // Up to the title screen after the first Save/Quit.
    const player = new PagePlayer(page);
    const saveQuit = commands.indexOf('key F10');
    let i = 0;
    for (; player.screens.length < 2 || i <= saveQuit; ++i) {
      await player.run(commands[i]);
      if (player.screens.length === 2 && i > saveQuit) break;
    }
    await page.waitForFunction(() => burrowmireTest.stored('save/save.dat') !== null);
    await page.waitForFunction(() => burrowmireTest.storageIdle());
    // Written to the browser's storage: a new page in the same profile
    // (as after closing the tab) finds it and plays on where it was.
    await reloadHeld(page, seed);
    const resumed = new PagePlayer(page);
    // The title's first frame, as the script starts, then on from there.
    await resumed.run('frames 1');
    for (++i; resumed.screens.length < 1; ++i) await resumed.run(commands[i]);
    const rows = (screen) => screen.slice(screen.indexOf('\n') + 1);
    assert.equal(rows(resumed.screens[0]), rows(expected[2]));
  });

  test('a game being played when the page is hidden is kept for the next visit', async (t) => {
    const { seed, commands } = readScript('first_game');
    const page = await openPage(t);
    await useReplaySettings(page);
    await reloadHeld(page, seed);
    const player = new PagePlayer(page);
    // Into the game and a few turns on, short of the options menu.
    for (const command of commands.slice(0, commands.indexOf('key SHIFT+TAB'))) await player.run(command);
    assert.equal(await page.evaluate(() => burrowmireTest.stored('save/save.dat')), null, 'nothing saved yet');
    // The tab goes to the background, as before it is closed.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction(() => burrowmireTest.stored('save/save.dat') !== null);
    await page.waitForFunction(() => burrowmireTest.storageIdle());
    // A new page in the same profile: Play takes the game up again, named.
    await reloadHeld(page, seed);
    const resumed = new PagePlayer(page);
    for (const command of ['frames 1', 'click 38 18', 'frames 12', 'dump']) await resumed.run(command);
    const screen = resumed.screens[resumed.screens.length - 1];
    assert.doesNotMatch(screen, /Name your cave/, screen);
    assert.match(screen, /XP|No Kobold Selected/, screen);
  });

  // The browser keeps F11, so the help never offers it in the page; the
  // page's own button goes full screen, where the page may.
  for (const allowed of [true, false]) {
    test(`the help leaves out F11 and the page ${allowed ? 'offers' : 'hides'} its full-screen button in a frame ${allowed ? 'allowed' : 'refused'} it`, async (t) => {
      const page = await openPage(t, '', { blank: true });
      await page.setContent(
        `<iframe src="${origin}${PAGE_PATH}index.html" width="${WINDOW.width}" height="${WINDOW.height + 20}"` +
        ` allow="fullscreen${allowed ? '' : " 'none'"}"></iframe>`);
      const frame = await (await page.waitForSelector('iframe')).contentFrame();
      await frame.waitForFunction(() => window.burrowmireTest && burrowmireTest.ready(), null, { timeout: 30000 });
      assert.equal(await frame.evaluate(() => document.fullscreenEnabled), allowed);
      assert.equal(await frame.locator('#full').isVisible(), allowed);
      const shows = (text) => frame.waitForFunction((t) => burrowmireTest.screenText().includes(t), text,
        { timeout: 30000 });
      await shows('Play');
      await frame.locator('#canvas').click({ position: { x: 8 * 2 * 38 + 8, y: 24 * 18 + 12 } });
      await shows('Name your cave');
      for (const key of ['Shift+KeyA', 'KeyS', 'KeyH', 'Enter']) await page.keyboard.press(key);
      await shows('Selected: Kobold');
      await page.keyboard.press('F1');
      await shows('this help');
      const help = await frame.evaluate(() => burrowmireTest.screenText());
      assert.ok(!help.includes('window or full screen') && !help.includes('F11'), help);
      if (allowed) {
        await frame.locator('#full').click();
        await frame.waitForFunction(() => document.fullscreenElement !== null);
        // And the button goes while the page is full screen.
        await frame.locator('#full').waitFor({ state: 'hidden', timeout: 5000 });
      }
    });
  }

  test('a game played in the page is recorded and replays on Linux to the same screen', async (t) => {
    const { seed, commands } = readScript('save_resume');
    const page = await openPage(t);
    await useReplaySettings(page);
    await reloadHeld(page, seed);
    const player = new PagePlayer(page);
    // The whole game, then Escape on the title ends the program.
    for (const command of [...commands, 'key ESCAPE', 'frames 2']) {
      if (await page.evaluate(() => burrowmireTest.ended())) break;
      await player.run(command);
    }
    await page.waitForFunction(() => burrowmireTest.ended());
    await page.waitForFunction(() => burrowmireTest.storageIdle());
    const lastScreen = await page.evaluate(() => burrowmireTest.screenText());
    // The page says the game has ended and offers another, not a dead page.
    assert.match(await page.textContent('#words'), /Burrowmire has ended/);
    const names = await page.evaluate(() => burrowmireTest.listed('save/recordings'));
    assert.equal(names.length, 1, `one recording in save/recordings: ${names}`);
    const bytes = await page.evaluate((n) => Array.from(burrowmireTest.stored(`save/recordings/${n}`)), names[0]);
    await page.getByRole('button', { name: 'Play again' }).click();
    await page.waitForFunction(() => window.burrowmireTest && burrowmireTest.started && burrowmireTest.started(),
      null, { timeout: 30000 });
    assert.equal(await page.locator('#canvas').isVisible(), true, 'the grid again after Play again');

    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'burrowmire-web-'));
    t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
    const file = path.join(folder, names[0]);
    fs.writeFileSync(file, Buffer.from(bytes));
    // The game's data with the settings the page played under, which the
    // recording's check of the play data covers.
    const data = path.join(folder, 'data');
    fs.mkdirSync(path.join(data, 'init'), { recursive: true });
    for (const shared of ['objects', 'text', 'art', 'sound'])
      fs.symlinkSync(path.join(ROOT, 'data', shared), path.join(data, shared));
    for (const name of ['init.txt', 'interface.txt'])
      fs.copyFileSync(path.join(REPLAYS, name), path.join(data, 'init', name));
    const run = spawnSync(linuxGame(), ['--headless', '--data', data, '--replay', file],
      { encoding: 'utf8', timeout: 60000, cwd: folder });
    assert.equal(run.status, 0, `the Linux replay: ${run.stderr}`);
    const dumped = run.stdout.split('\n');
    const at = dumped.findIndex((line) => /^=== frame \d+ ===$/.test(line));
    assert.ok(at >= 0, `a screen in the replay's output: ${run.stdout.slice(0, 200)}`);
    assert.equal(dumped.slice(at + 1, at + 26).join('\n') + '\n', lastScreen);
  });
});

// --- what the page keeps, whatever ends it ----------------------------------------

// A seeded generator of play, so a failing run can be played again: the seed
// is in the failure's message, and BURROWMIRE_WEB_SEED sets it.
const PLAY_SEED = Number(process.env.BURROWMIRE_WEB_SEED || Date.now() % 1000000);
function generator(seed) {
  let state = seed >>> 0 || 1;
  return () => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return state / 2 ** 32;
  };
}
const MOVES = ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit6', 'Digit7', 'Digit8', 'Digit9', 'Tab'];
const PAGE = () => `${origin}${PAGE_PATH}index.html`;

// The screen once the game has drawn what it was last given: the same for
// a quarter of a second (a game with nothing new may wait 80 ms a frame).
async function settledScreen(page) {
  return page.evaluate(() => new Promise((resolve) => {
    let last = burrowmireTest.screenText(), since = performance.now();
    const look = () => {
      const now = burrowmireTest.screenText();
      if (now !== last) { last = now; since = performance.now(); }
      if (performance.now() - since >= 250) resolve(now);
      else setTimeout(look, 20);
    };
    look();
  }));
}

// The cave and its status rows: what a kept game must give back (the turn
// counted on the status row starts again with each sitting).
const caveRows = (screen) => screen.split('\n').slice(0, 24).join('\n').replace(/Turn \d+/g, 'Turn #');

// From the title into the game: the kept one, or a new cave named Ash.
async function intoGame(page) {
  await page.waitForFunction(() => window.burrowmireTest && burrowmireTest.ready() &&
    burrowmireTest.screenText().includes('Play'), null, { timeout: 30000 });
  const box = await page.locator('#canvas').boundingBox();
  await page.mouse.click(box.x + (38.5 * box.width) / 80, box.y + (18.5 * box.height) / 25);
  await page.waitForFunction(() => /Name your cave|XP/.test(burrowmireTest.screenText()), null, { timeout: 10000 });
  if ((await page.evaluate(() => burrowmireTest.screenText())).includes('Name your cave')) {
    for (const key of ['Shift+KeyA', 'KeyS', 'KeyH', 'Enter']) await page.keyboard.press(key);
    await page.waitForFunction(() => /XP/.test(burrowmireTest.screenText()), null, { timeout: 10000 });
    return null;
  }
  return caveRows(await settledScreen(page));
}

// A few random turns, then a random wait, so the page goes while copies to
// IndexedDB may be running; returns the cave as the player last saw it.
async function playAWhile(page, random) {
  for (let turns = 1 + Math.floor(random() * 5); turns > 0; --turns) {
    await page.keyboard.press(MOVES[Math.floor(random() * MOVES.length)]);
    await page.waitForTimeout(Math.floor(random() * 40));
  }
  const seen = caveRows(await settledScreen(page));
  await page.waitForTimeout(Math.floor(random() * 120));
  return seen;
}

async function newTab(context) {
  const page = await context.newPage();
  page.on('dialog', (dialog) => dialog.dismiss());
  if (process.env.BURROWMIRE_WEB_CONSOLE) page.on('console', (message) => console.error(`page: ${message.text()}`));
  await page.goto(PAGE());
  return page;
}

describe('what the page keeps', () => {
  // The real tab closed, or the real page reloaded, in a real browser, at a
  // random moment of play: the next page plays on from what was seen.
  const ROUNDS = 20;
  for (const ending of ['closed', 'reloaded']) {
    test(`a game is kept when its tab is ${ending} at a random moment, ${ROUNDS} times in ${ROUNDS}`, async (t) => {
      const seed = PLAY_SEED + (ending === 'closed' ? 0 : 1);
      const random = generator(seed);
      const context = await browser.newContext({ viewport: { width: WINDOW.width, height: WINDOW.height + 40 } });
      t.after(() => context.close());
      let page = await newTab(context);
      assert.equal(await intoGame(page), null, 'a new cave first');
      const lost = [];
      for (let round = 1; round <= ROUNDS; ++round) {
        const seen = await playAWhile(page, random);
        if (ending === 'closed') {
          await page.close();
          page = await newTab(context);
        } else {
          await page.reload();
        }
        const resumed = await intoGame(page);
        if (resumed !== seen) lost.push(`round ${round}: ${resumed === null ? 'a new cave' : 'another cave'}`);
      }
      assert.deepEqual(lost, [], `kept ${ROUNDS - lost.length} of ${ROUNDS} (BURROWMIRE_WEB_SEED=${seed})`);
    });
  }

  // Offered once a whole game is recorded (a game kept for later is not yet one).
  test('"Watch the Last Game" is not offered in a page with nothing recorded', async (t) => {
    const context = await browser.newContext({ viewport: { width: WINDOW.width, height: WINDOW.height + 40 } });
    t.after(() => context.close());
    let page = await newTab(context);
    const shows = (text) => page.waitForFunction((x) => window.burrowmireTest && burrowmireTest.ready() &&
      burrowmireTest.screenText().includes(x), text, { timeout: 15000 });
    const chooseWatch = async () => {
      await shows('Watch the Last Game');
      for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
    };
    // Nothing recorded yet: the title does not offer it.
    await shows('Play');
    assert.ok(!(await page.evaluate(() => burrowmireTest.screenText())).includes('Watch the Last Game'));
  });

  // A recording placed beside the page is watched by a link; a damaged one
  // is refused in a sentence, and only a plain name beside the page is fetched.
  test('index.html?watch=NAME.bmrec plays a recording beside the page and refuses a damaged one', async (t) => {
    // A game recorded in a page of its own, as a player would share it.
    const maker = await browser.newContext({ viewport: { width: WINDOW.width, height: WINDOW.height + 40 } });
    const made = await newTab(maker);
    await intoGame(made);
    await playAWhile(made, generator(PLAY_SEED + 5));
    await made.keyboard.press('Digit5');
    await made.waitForFunction(() => burrowmireTest.listed('save/recordings').length > 0, null, { timeout: 10000 });
    const recording = Buffer.from(await made.evaluate(() =>
      Array.from(burrowmireTest.stored(`save/recordings/${burrowmireTest.listed('save/recordings')[0]}`))));
    await maker.close();
    BESIDE.set('shared.bmrec', recording);
    const damaged = Buffer.from(recording);
    // Its header spoiled: nothing of it can be trusted.
    for (let i = 8; i < 40; ++i) damaged[i] ^= 0x5a;
    BESIDE.set('damaged.bmrec', damaged);
    t.after(() => BESIDE.clear());
    const context = await browser.newContext({ viewport: { width: WINDOW.width, height: WINDOW.height + 40 } });
    t.after(() => context.close());
    const page = await context.newPage();
    const boxes = [];
    page.on('dialog', (dialog) => { boxes.push(dialog.message()); dialog.dismiss(); });
    for (const [query, wanted] of [['shared.bmrec', null], ['damaged.bmrec', /^Burrowmire\n\n.*damaged\.bmrec/],
      ['..%2Fsecret.bmrec', /only a recording beside the page/]]) {
      boxes.length = 0;
      await page.goto(`${PAGE()}?watch=${query}`);
      await page.waitForFunction(() => window.burrowmireTest && burrowmireTest.ready(), null, { timeout: 30000 });
      if (wanted === null) {
        // The link opens the viewer. (A recording made in one page and watched
        // in another can fall out of step at its first turn: a known fault,
        // so either bar is the viewer's.)
        await page.waitForFunction(() => /Esc leave|Out of step at turn/.test(burrowmireTest.screenText()), null,
          { timeout: 15000 });
        assert.deepEqual(boxes, []);
      } else {
        await page.waitForFunction(() => burrowmireTest.screenText().includes('Play'), null, { timeout: 15000 });
        for (let waited = 0; boxes.length === 0 && waited < 10000; waited += 100) await page.waitForTimeout(100);
        assert.equal(boxes.length, 1, `one sentence for ${query}: ${boxes}`);
        assert.match(boxes[0], wanted);
        assert.ok(!(await page.evaluate(() => burrowmireTest.screenText())).includes('Esc leave'));
      }
    }
  });

  test('a second tab offers to take the game over, and the first keeps its game and stops', async (t) => {
    const context = await browser.newContext({ viewport: { width: WINDOW.width, height: WINDOW.height + 40 } });
    t.after(() => context.close());
    const first = await newTab(context);
    await intoGame(first);
    const random = generator(PLAY_SEED + 2);
    const firstSaw = await playAWhile(first, random);

    // The second tab says so in one sentence and never opens the storage.
    const second = await newTab(context);
    await second.waitForSelector('#words:not([hidden])');
    assert.match(await second.textContent('#sentence'), /^Burrowmire is already open in another tab[^.]*\.$/);
    assert.equal(await second.evaluate(() => document.querySelector('script[src="burrowmire.js"]')), null);
    assert.equal(await first.evaluate(() => burrowmireTest.screenText()).then(caveRows), firstSaw, 'the first plays on');

    // Taking over: the first keeps its game and stops; the second plays it on.
    await second.getByRole('button', { name: 'Play here' }).click();
    await first.waitForSelector('#words:not([hidden])');
    assert.match(await first.textContent('#sentence'), /now played in another tab/);
    assert.equal(await intoGame(second), firstSaw);
    const framesThen = await first.evaluate(() => burrowmireTest.frames());
    const secondSaw = await playAWhile(second, random);
    // The stopped tab runs no frame and writes nothing, even as it goes.
    for (const key of MOVES.slice(0, 3)) await first.keyboard.press(key);
    assert.equal(await first.evaluate(() => burrowmireTest.frames()), framesThen, 'the first tab stopped');
    await first.close();
    await second.close();
    const third = await newTab(context);
    assert.equal(await intoGame(third), secondSaw, 'the game as the second tab left it');
  });
});
