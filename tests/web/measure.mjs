// The page's figures: its transfer size, the time from loading it to the intro card, the
// processor it uses idle at the menu, and strategy 2 timed on the page in each kind of Asyncify
// build against the native lab tool. tools/measure_web.sh builds what it needs and runs it.
//
//   node measure.mjs PAGE_DIR LAB VARIANT=BENCH_DIR...
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {openPage, startBrowser} from './browser.mjs';

const [pageDir, lab, ...variants] = process.argv.slice(2);
const Games = 100;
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
  for (let i = 0; i < 5; ++i) {
    const {page} = await openPage(session, 'mute');
    await page.waitForFunction(() => window.vorlenKesh?.firstScreenAt, {timeout: 60000});
    const k = await page.evaluate(() => window.vorlenKesh);
    pictures.push(k.firstPresentAt);
    cards.push(k.firstScreenAt);
    await page.close();
  }
  console.log(`load to the first picture: ${median(pictures).toFixed(0)} ms; to the intro card ` +
              `announced: ${median(cards).toFixed(0)} ms (median of 5, localhost)`);

  // Idle at the menu: the page's main-thread task time over 10 s.
  {
    const {page} = await openPage(session, 'introoff&endoff&mute');
    await page.waitForFunction(() => window.vorlenKesh?.screen === 'monitor', {timeout: 60000});
    const rect = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width};
    });
    const scale = rect.width / 640;
    await page.mouse.click(rect.left + 100.5 * scale, rect.top + 220.5 * scale);
    await page.waitForFunction(() => window.vorlenKesh?.screen === 'menu', {timeout: 60000});
    const client = await page.createCDPSession();
    await client.send('Performance.enable');
    const task = async () => (await client.send('Performance.getMetrics')).metrics
        .find((m) => m.name === 'TaskDuration').value;
    const before = await task();
    const start = Date.now();
    await new Promise((resolve) => setTimeout(resolve, 10000));
    const busy = (await task()) - before;
    const seconds = (Date.now() - start) / 1000;
    console.log(`idle at the menu: ${(100 * busy / seconds).toFixed(2)} % of a core ` +
                `(main-thread task time over ${seconds.toFixed(0)} s)`);
    await page.close();
  }
} finally {
  await session.close();
}

// Strategy 2 at 10 x 10: the lab tool on one thread, then the page in each build.
const labLine = execFileSync(lab, ['compare', '--holes', '10', '--colours', '10', '--games',
                                   String(Games), '--strategies', '2', '--seed', '1', '--jobs', '1'],
                             {encoding: 'utf8'}).split('\n').find((l) => l.startsWith('strategy 2'));
console.log(`native lab, strategy 2 at 10 x 10, ${Games} games: ${labLine}`);
for (const variant of variants) {
  const [name, dir] = variant.split('=');
  const index = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(dir, 'bench.html'),
                   index.replace('vorlen-kesh.js', 'vorlen-kesh-bench.js'));
  const bench = await startBrowser(dir);
  try {
    const size = fs.statSync(path.join(dir, 'vorlen-kesh-bench.wasm')).size;
    // With the game's hooks (the right button polled at every node), and without, as the lab.
    for (const hooks of [1, 0]) {
      const times = [];
      let last;
      for (let i = 0; i < 3; ++i) {
        const page = await bench.browser.newPage();
        await page.goto(`${bench.base}bench.html?holes=10&colours=10&games=${Games}&seed=1` +
                        `&hooks=${hooks}&mute`);
        await page.waitForFunction(() => window.vorlenKesh?.bench, {timeout: 300000});
        last = await page.evaluate(() => window.vorlenKesh.bench);
        times.push(Number(/ms ([\d.]+)/.exec(last)[1]));
        await page.close();
      }
      console.log(`page, Asyncify ${name}, ${hooks ? 'with' : 'without'} the hooks: ` +
                  `${last.replace(/ ms .*/, '')}, ${(1000 * median(times)).toFixed(0)} us per ` +
                  `game (median of 3), bench .wasm ${kib(size)}`);
    }
  } finally {
    await bench.close();
  }
}
