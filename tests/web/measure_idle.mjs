// The page's idle at the main menu: how often it wakes (the callbacks of its timers, its
// messages and its animation frames) and the main thread's task time, over some seconds (10
// unless given), in a few loads. tools/measure_web_idle.sh builds the page and runs it.
//
//   node measure_idle.mjs PAGE_DIR [LOADS [SECONDS]]
import {clickToMenu, startBrowser, taskTimeOf} from './browser.mjs';

const [pageDir, loads = '3', seconds = '10'] = process.argv.slice(2);
const Seconds = Number(seconds);

// Counts every callback the page's timers, message ports and animation frames run, from before
// the page's own scripts.
function countWakes() {
  window.testWakes = 0;
  const counted = (callback) => typeof callback !== 'function' ? callback : function(...args) {
    ++window.testWakes;
    return callback.apply(this, args);
  };
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
    const original = window[name];
    window[name] = function(callback, ...rest) { return original.call(this, counted(callback), ...rest); };
  }
  const handler = Object.getOwnPropertyDescriptor(MessagePort.prototype, 'onmessage');
  Object.defineProperty(MessagePort.prototype, 'onmessage', {
    configurable: true,
    get() { return handler.get.call(this); },
    set(callback) { handler.set.call(this, counted(callback)); },
  });
}

const session = await startBrowser(pageDir);
try {
  for (let i = 0; i < Number(loads); ++i) {
    const page = await session.browser.newPage();
    await page.setViewport({width: 1300, height: 1000});
    await page.evaluateOnNewDocument(countWakes);
    await page.goto(`${session.base}?introoff&endoff&mute`);
    await clickToMenu(page);
    const task = await taskTimeOf(page);
    const wakes = () => page.evaluate(() => window.testWakes);
    const busyBefore = await task(), wakesBefore = await wakes(), start = Date.now();
    await new Promise((resolve) => setTimeout(resolve, Seconds * 1000));
    const busy = (await task()) - busyBefore, woke = (await wakes()) - wakesBefore;
    const seconds = (Date.now() - start) / 1000;
    console.log(`idle at the menu: ${(woke / seconds).toFixed(1)} wake-ups a second, ` +
                `${(100 * busy / seconds).toFixed(2)} % of a core (main-thread task time over ` +
                `${seconds.toFixed(0)} s)`);
    await page.close();
  }
} finally {
  await session.close();
}
