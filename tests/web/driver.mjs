// The page read and driven as a visitor meets it: every read goes through the DevTools protocol
// without a gesture of the user (puppeteer's own evaluate counts as one, which would let the
// page's sound start without a click), every input is a real mouse, key or touch event; and the
// headless runner's shots to compare the canvas with.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {readPng, writePng} from './png.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
export const webDir = process.env.VK_WEB_DIR || path.join(root, 'build/web');
export const headless =
    process.env.VK_HEADLESS || path.join(root, 'build/release/shell/vorlen-kesh-headless');
// Where the canvas is written when it differs from a shot.
const failures = process.env.VK_WEB_FAILURES || path.join(os.tmpdir(), 'vorlen-kesh-web-failures');
// Long enough for the slowest state to come (the computer's play of a code, with its tunes)
// on a loaded machine; a state that comes sooner is taken at once.
export const StateTimeout = Number(process.env.VK_WEB_STATE_TIMEOUT || 120000);

// Phones as the tests emulate them: a touch screen of pixel ratio 3, upright and sideways.
export const Upright = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                        hasTouch: true};
export const Sideways = {...Upright, width: 844, height: 390};

// --- Reads without a gesture ---

const clients = new WeakMap();
async function clientOf(page) {
  if (!clients.has(page)) clients.set(page, await page.createCDPSession());
  return clients.get(page);
}

// The value of `fn(arg)` in the page (a function or an expression), read with no user gesture.
export async function read(page, fn, arg) {
  const expression = typeof fn === 'function' ? `(${fn})(${JSON.stringify(arg)})` : fn;
  const client = await clientOf(page);
  const {result, exceptionDetails} = await client.send('Runtime.evaluate', {
    expression, returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception?.description}`);
  return result.value;
}

export async function record(page) {
  return read(page, () => window.vorlenKesh || {});
}

// Waits until `predicate(window.vorlenKesh, arg)` holds on the page.
export async function until(page, predicate, arg, what = String(predicate)) {
  const deadline = Date.now() + StateTimeout;
  const test = `(${predicate})(window.vorlenKesh || {}, ${JSON.stringify(arg)})`;
  for (;;) {
    if (await read(page, `!!(${test})`)) return;
    if (Date.now() > deadline) assert.fail(`the page never came to: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
}

// The runner's way to the names screen of a match, the names typed on the keyboard: the first,
// "computer", ended with Enter, the second, "Ann", on the screen at the shot names.png, taken
// after the script lines `beforeShot`.
export function namesScript(beforeShot = '') {
  return ['await Color Monitor', 'click 100 220', 'await Quit to DOS', 'click 100 380',
          'await Computer', 'type computer', 'key enter', 'await Second player', 'type Ann',
          beforeShot, 'shot names.png', 'key enter', 'await level']
      .filter(Boolean).map((line) => `${line}\n`).join('');
}

// Until the screen `name` has been shown `count` times.
export async function untilScreen(page, name, count = 1) {
  await until(page, (k, [n, c]) => (k.screens || []).filter((s) => s === n).length >= c,
              [name, count], `the screen ${name} shown ${count} times`);
}

export async function rectOf(page, selector) {
  return read(page, (s) => {
    const element = document.querySelector(s);
    if (!element) return null;
    const r = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    return {left: r.left, top: r.top, width: r.width, height: r.height, right: r.right,
            bottom: r.bottom, shown: style.display !== 'none' && r.width > 0 && !element.hidden};
  }, selector);
}

// What the page's sound button says.
export async function soundButton(page) {
  return read(page, () => document.getElementById('mute').textContent);
}

export async function canvasRect(page) {
  return rectOf(page, '#screen');
}

// The page's point at the middle of the game's pixel (x, y).
export function onPage(rect, x, y) {
  return {x: rect.left + (x + 0.5) * rect.width / 640, y: rect.top + (y + 0.5) * rect.height / 480};
}

export async function canvasPixels(page) {
  const data = await read(page, () => {
    // Read through a copy of its own, made for reading, so that the page's canvas stays as the
    // page made it.
    window.testCopy ??= document.createElement('canvas');
    const copy = window.testCopy;
    copy.width = 640;
    copy.height = 480;
    const context = copy.getContext('2d', {willReadFrequently: true});
    context.drawImage(document.getElementById('screen'), 0, 0);
    const pixels = context.getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 4) {
      text += String.fromCharCode(pixels[i], pixels[i + 1], pixels[i + 2]);
    }
    return btoa(text);
  });
  return Buffer.from(data, 'base64');
}

export function pixelAt(pixels, x, y) {
  return [...pixels.subarray((y * 640 + x) * 3, (y * 640 + x) * 3 + 3)];
}

// A moment for the page to draw.
async function nextFrame(page) {
  await read(page, () => new Promise((resolve) => setTimeout(resolve, 16)));
}

// Waits until the canvas shows `colour` at (x, y).
export async function untilPixel(page, x, y, colour, what = `(${x}, ${y})`) {
  const deadline = Date.now() + StateTimeout;
  let seen;
  do {
    seen = pixelAt(await canvasPixels(page), x, y);
    if (seen.join() === colour.join()) return;
    await nextFrame(page);
  } while (Date.now() < deadline);
  assert.fail(`the canvas shows ${seen} at ${what}, not ${colour}`);
}

// --- The runner's shots ---

// Runs the headless runner on each script ({name: [script, args, status]}) in a fresh folder;
// `shot(name)` then reads a shot it wrote there.
export function runnerShots(scripts, seed) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlen-kesh-reference-'));
  for (const [name, [script, args = [], status = 0]] of Object.entries(scripts)) {
    fs.writeFileSync(path.join(folder, `${name}.script`), script);
    const run = spawnSync(headless, ['--script', `${name}.script`, '--trace', `${name}.trace`,
                                     '--seed', String(seed), '--', ...args],
                          {cwd: folder, stdio: ['ignore', 'ignore', 'inherit']});
    assert.equal(run.status, status, `the runner plays ${name}.script to its end`);
  }
  const cache = {};
  return {
    folder,
    shot(name) {
      cache[name] ??= readPng(path.join(folder, `${name}.png`));
      return cache[name];
    },
    trace(name) {
      return fs.readFileSync(path.join(folder, `${name}.trace`), 'utf8').split('\n');
    },
    remove() {
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

// Rows of the screen left out of a comparison (the times a comparison measured, which the
// runner's virtual clock and the browser's real one give differently).
function differences(actual, expected, skipRows) {
  let count = 0, first = null;
  for (let y = 0; y < 480; ++y) {
    if (skipRows && y >= skipRows[0] && y <= skipRows[1]) continue;
    for (let x = 0; x < 640; ++x) {
      const i = (y * 640 + x) * 3;
      if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] ||
          actual[i + 2] !== expected[i + 2]) {
        ++count;
        first ??= {x, y};
      }
    }
  }
  return {count, first};
}

// Whether the rows `top` to `bottom` of the pixels are all of one colour.
export function uniform(pixels, top, bottom) {
  const first = pixels.subarray(top * 640 * 3, top * 640 * 3 + 3);
  for (let i = top * 640 * 3; i < (bottom + 1) * 640 * 3; i += 3) {
    if (pixels[i] !== first[0] || pixels[i + 1] !== first[1] || pixels[i + 2] !== first[2]) {
      return false;
    }
  }
  return true;
}

// Waits until the canvas shows the runner's shot `name` exactly; fails, with the canvas written
// beside the shot, when it never does. With `ready`, the canvas must also pass it.
export async function expectShot(page, reference, name, skipRows, ready = () => true) {
  const expected = reference.shot(name).rgb;
  const deadline = Date.now() + StateTimeout;
  let actual, diff;
  for (;;) {
    actual = await canvasPixels(page);
    diff = differences(actual, expected, skipRows);
    if (diff.count === 0 && ready(actual)) return;
    if (Date.now() > deadline) break;
    await nextFrame(page);
  }
  fs.mkdirSync(failures, {recursive: true});
  writePng(path.join(failures, `${name}-actual.png`), 640, 480, actual);
  fs.copyFileSync(path.join(reference.folder, `${name}.png`), path.join(failures, `${name}.png`));
  assert.fail(diff.count === 0 ? `the canvas showed ${name}.png, but not in the state awaited` :
              `the canvas never showed ${name}.png: ${diff.count} pixels differ, the first at ` +
              `(${diff.first.x}, ${diff.first.y}); see ${failures}`);
}

// --- Input ---

// The mouse, in the game's pixels of the canvas at `rect`.
export function mouse(page, rect) {
  const to = (x, y) => onPage(rect, x, y);
  return {
    async move(x, y) {
      const at = to(x, y);
      await page.mouse.move(at.x, at.y, {steps: 3});
    },
    async click(x, y, button = 'left') {
      await this.move(x, y);
      await page.mouse.down({button});
      await page.mouse.up({button});
    },
    async rightClick() {
      await page.mouse.down({button: 'right'});
      await page.mouse.up({button: 'right'});
    },
    // Drags, in one motion, the peg of the colour column at y to the hole (x, y).
    async drag(from, x, y) {
      await this.move(25, from);
      await page.mouse.down();
      const at = to(x, y);
      await page.mouse.move(at.x, at.y, {steps: 8});
      await page.mouse.up();
    },
  };
}

// Touches as a touch screen sends them, through the DevTools protocol: each a list of fingers
// that are down, in the game's pixels of the canvas at `rect`, or as page points {x, y}.
export async function touchScreen(page, rect) {
  const client = await clientOf(page);
  const point = (finger) => Array.isArray(finger) ? onPage(rect, finger[0], finger[1]) : finger;
  const points = (fingers) => fingers.map((finger, id) => ({...point(finger), id}));
  const send = (type, fingers) =>
    client.send('Input.dispatchTouchEvent', {type, touchPoints: points(fingers)});
  // A tap's touches go out together, so that a loaded machine does not make it a long press.
  const tap = (fingers) => Promise.all([send('touchStart', fingers), send('touchEnd', [])]);
  return {
    start: (...fingers) => send('touchStart', fingers),
    move: (...fingers) => send('touchMove', fingers),
    end: () => send('touchEnd', []),
    tap: (...fingers) => tap(fingers),
    // A tap on an element of the page.
    async tapOn(selector) {
      const r = await rectOf(page, selector);
      assert.ok(r?.shown, `${selector} is shown`);
      await tap([{x: r.left + r.width / 2, y: r.top + r.height / 2}]);
    },
  };
}

// Text as a keyboard on the screen gives it: input with no key of its own.
export async function insertText(page, text) {
  await (await clientOf(page)).send('Input.insertText', {text});
}
