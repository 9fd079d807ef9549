// The page's figures: its transfer size, the time from loading it to the intro card, the
// processor it uses idle at the menu, and the strategies timed on the page in each kind of
// Asyncify build against the native lab tool on the same games, with the ratio page / native.
// tools/measure_web.sh builds what it needs and runs it. With --quick, each figure is taken once
// and briefly, only to show that every step still works.
//
//   node measure.mjs [--quick] PAGE_DIR LAB VARIANT=BENCH_DIR...
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {clickToMenu, openPage, startBrowser, taskTimeOf} from './browser.mjs';

const argv = process.argv.slice(2);
const quick = argv[0] === '--quick';
const [pageDir, lab, ...variants] = quick ? argv.slice(1) : argv;
const Loads = quick ? 1 : 5;
const IdleMs = quick ? 1000 : 10000;
const Runs = quick ? 1 : 3;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Transfer size: the four files as served, raw, gzip -9 and brotli at its best.
let raw = 0, gzip = 0, brotli = 0;
for (const name of ['index.html', 'vorlen-kesh.js', 'vorlen-kesh.wasm', 'vorlen-kesh-64.png']) {
  const data = fs.readFileSync(path.join(pageDir, name));
  raw += data.length;
  gzip += zlib.gzipSync(data, {level: 9}).length;
  brotli += zlib.brotliCompressSync(data, {
    params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length},
  }).length;
}
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
console.log(`transfer: ${kib(raw)} raw, ${kib(gzip)} gzip -9, ${kib(brotli)} brotli`);

const session = await startBrowser(pageDir);
try {
  // Load to the intro card: the first picture on the canvas, and the card's announcement (which
  // follows the speed calibration's 800 ms), from the start of navigation; five loads.
  const pictures = [], cards = [];
  for (let i = 0; i < Loads; ++i) {
    const {page} = await openPage(session, 'mute');
    await page.waitForFunction(() => window.vorlenKesh?.firstScreenAt, {timeout: 60000});
    const k = await page.evaluate(() => window.vorlenKesh);
    pictures.push(k.firstPresentAt);
    cards.push(k.firstScreenAt);
    await page.close();
  }
  console.log(`load to the first picture: ${median(pictures).toFixed(0)} ms; to the intro card ` +
              `announced: ${median(cards).toFixed(0)} ms (median of ${Loads}, localhost)`);

  // Idle at the menu: the page's main-thread task time over 10 s.
  {
    const {page} = await openPage(session, 'introoff&endoff&mute');
    await clickToMenu(page);
    const task = await taskTimeOf(page);
    const before = await task();
    const start = Date.now();
    await new Promise((resolve) => setTimeout(resolve, IdleMs));
    const busy = (await task()) - before;
    const seconds = (Date.now() - start) / 1000;
    console.log(`idle at the menu: ${(100 * busy / seconds).toFixed(2)} % of a core ` +
                `(main-thread task time over ${seconds.toFixed(0)} s)`);
    await page.close();
  }
} finally {
  await session.close();
}

// The strategies: each bench on the lab tool on one thread, then on the page in each build, on
// the same games (the same seed draws the same secrets, first guesses and colour orders, so the
// mean tries must agree). Strategy 2 plays with the game's hooks (the right button polled at
// every node) and without, as the lab does; strategy 1 filters with WebAssembly's SIMD and, for
// comparison, along the portable path.
const benches = [
  {strategy: 2, holes: 10, colours: 10, games: quick ? 5 : 100, hooks: 1, filter: 1},
  {strategy: 2, holes: 10, colours: 10, games: quick ? 5 : 100, hooks: 0, filter: 1},
  {strategy: 1, holes: 9, colours: 3, games: quick ? 200 : 20000, hooks: 0, filter: 1},
  {strategy: 1, holes: 9, colours: 3, games: quick ? 200 : 20000, hooks: 0, filter: 0},
];
const nativeUs = new Map();
const nativeTries = new Map();
for (const bench of benches) {
  const key = `${bench.strategy} ${bench.holes} ${bench.colours} ${bench.games}`;
  if (nativeUs.has(key)) continue;
  const times = [];
  let line;
  for (let i = 0; i < Runs; ++i) {
    line = execFileSync(lab, ['compare', '--holes', String(bench.holes), '--colours',
                              String(bench.colours), '--games', String(bench.games), '--strategies',
                              String(bench.strategy), '--seed', '1', '--jobs', '1'],
                        {encoding: 'utf8'}).split('\n').find((l) => l.startsWith('strategy '));
    times.push(Number(/([\d.]+) us per game/.exec(line)[1]));
  }
  nativeUs.set(key, median(times));
  nativeTries.set(key, Number(/average ([\d.]+) tries/.exec(line)[1]));
  console.log(`native lab, strategy ${bench.strategy} at ${bench.holes} x ${bench.colours}, ` +
              `${bench.games} games: ${line.replace(/^strategy \d+: /, '')}` +
              (Runs > 1 ? ` (the median of ${Runs}: ${median(times).toFixed(1)} us)` : ''));
}
let wrong = 0;
for (const variant of variants) {
  const [name, dir] = variant.split('=');
  const index = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(dir, 'bench.html'),
                   index.replace('vorlen-kesh.js', 'vorlen-kesh-bench.js'));
  const session = await startBrowser(dir);
  try {
    const size = fs.statSync(path.join(dir, 'vorlen-kesh-bench.wasm')).size;
    for (const bench of benches) {
      const key = `${bench.strategy} ${bench.holes} ${bench.colours} ${bench.games}`;
      const asked = `strategy ${bench.strategy} holes ${bench.holes} colours ${bench.colours} ` +
                    `games ${bench.games} seed 1 hooks ${bench.hooks} filter ${bench.filter}`;
      const times = [];
      let last;
      for (let i = 0; i < Runs; ++i) {
        const page = await session.browser.newPage();
        await page.goto(`${session.base}bench.html?${asked.replace(/(\w+) (\d+) ?/g, '$1=$2&')}mute`);
        await page.waitForFunction(() => window.vorlenKesh?.bench, {timeout: 300000});
        last = await page.evaluate(() => window.vorlenKesh.bench);
        await page.close();
        // The bench says what it read of the address: a setting it did not take is a fault.
        if (!last.startsWith(asked + ' ')) {
          console.log(`FAIL: the page's bench was asked for "${asked}" and ran "${last}"`);
          ++wrong;
          break;
        }
        times.push(1000 * Number(/ ms ([\d.]+)/.exec(last)[1]));
      }
      if (times.length < Runs) continue;
      const tries = Number(/ tries ([\d.]+)/.exec(last)[1]);
      if (Math.abs(tries - nativeTries.get(key)) > 0.0005) {
        console.log(`FAIL: ${asked}: ${tries} tries a game on the page, ${nativeTries.get(key)} ` +
                    'in the lab: not the same games');
        ++wrong;
      }
      const us = median(times);
      const what = bench.strategy === 2 ? `, ${bench.hooks ? 'with' : 'without'} the hooks`
                                        : bench.filter ? ', SIMD filter' : ', portable filter';
      console.log(`page, Asyncify ${name}, strategy ${bench.strategy} at ${bench.holes} x ` +
                  `${bench.colours}${what}: ${bench.games} games, ${tries.toFixed(3)} tries, ` +
                  `${us.toFixed(1)} us per game` + (Runs > 1 ? ` (median of ${Runs})` : '') +
                  `, ${(us / nativeUs.get(key)).toFixed(2)}x native; bench .wasm ${kib(size)}`);
    }
  } finally {
    await session.close();
  }
}
if (wrong > 0) process.exit(1);
