// The README's figures for the page, measured (not a test): the sizes of what
// it loads, the first frame's time after navigation (median of RUNS loads
// from a local server) and the processor time the page costs while idle on
// the title, in Debian's chromium, headless on its software WebGL, and the
// machine it ran on. Usage: node measure.mjs FOLDER ZIP [RUNS]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import { chromium } from 'playwright-core';

const folder = path.resolve(process.argv[2]);
const zip = path.resolve(process.argv[3]);
const runs = Number(process.argv[4] || 10);
const IDLE_SECONDS = 10;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json' };
const server = http.createServer((request, response) => {
  const file = path.join(folder, new URL(request.url, 'http://x').pathname.slice(1) || 'index.html');
  if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) return response.writeHead(404).end();
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});

// Processor time (user and system, in seconds) of every process under this
// one: the browser, the page, the GPU process that draws it, the rest.
function browserSeconds() {
  const tick = 100;  // USER_HZ on Linux
  const stats = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const text = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(name), { parent: Number(fields[1]), time: (Number(fields[11]) + Number(fields[12])) / tick });
    } catch (e) { /* gone meanwhile */ }
  }
  const root = process.pid;
  let total = 0;
  for (const [pid, stat] of stats) {
    if (pid === root) continue;
    for (let at = pid, hops = 0; at > 1 && hops < 16; at = stats.get(at)?.parent ?? 0, ++hops) {
      if (at === root) { total += stat.time; break; }
    }
  }
  return total;
}

const times = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 640 } });
  const page = await context.newPage();
  await page.goto(address);
  await page.waitForFunction(() => window.burrowmireTest && burrowmireTest.ready(), null, { timeout: 60000, polling: 'raf' });
  times.push(await page.evaluate(() => performance.now()));
  await context.close();
}
times.sort((a, b) => a - b);

// Idle: the title shown and settled, then nothing but the page for a while,
// against the same browser showing an empty page for as long. With `heard`,
// a key first (Shift, which the title ignores), so the title's music plays:
// the page keeps sound off until the first key, click or tap.
async function idleCost(url, heard = false) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 640 } });
  const page = await context.newPage();
  await page.goto(url);
  if (url === address) {
    await page.waitForFunction(() => window.burrowmireTest && burrowmireTest.ready() &&
      burrowmireTest.screenText().includes('Play'), null, { timeout: 60000 });
    if (heard) await page.keyboard.press('Shift');
  }
  await page.waitForTimeout(3000);
  const before = browserSeconds();
  const start = process.hrtime.bigint();
  await page.waitForTimeout(IDLE_SECONDS * 1000);
  const used = browserSeconds() - before;
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  await context.close();
  return (100 * used) / wall;
}
const idle = await idleCost(address);
const withMusic = await idleCost(address, true);
const blank = await idleCost('about:blank');
const version = browser.version();
await browser.close();
server.close();

const size = (name) => fs.statSync(path.join(folder, name)).size.toLocaleString('en-GB');
const median = times[times.length >> 1];
const cpu = os.cpus()[0]?.model.trim() || 'unknown processor';
console.log(`sizes: zip ${fs.statSync(zip).size.toLocaleString('en-GB')} bytes; burrowmire.wasm ${size('burrowmire.wasm')}, ` +
  `burrowmire.js ${size('burrowmire.js')}, burrowmire.data ${size('burrowmire.data')}, index.html ${size('index.html')}`);
console.log(`first frame after navigation: median ${Math.round(median)} ms of ${runs} loads ` +
  `(${times.map((t) => Math.round(t)).join(', ')} ms)`);
console.log(`idle on the title: ${idle.toFixed(1)} % of a core for the whole browser over ${IDLE_SECONDS} s ` +
  `before the first key or click; ${withMusic.toFixed(1)} % with the title's music playing (an empty page: ${blank.toFixed(1)} %)`);
console.log(`machine: ${cpu}, ${os.cpus().length} logical processors, load average ${os.loadavg()[0].toFixed(1)}; ` +
  `chromium ${version} headless, software WebGL`);
