// The page in a real Chromium, driven with real input through the DevTools protocol, against the
// headless runner after the same actions: its canvas shows the runner's shots pixel for pixel
// (cursor included), its speaker asked Web Audio for the tones of the runner's trace, its
// keyboard types names, a touch screen plays it, and its console stays clean.
//
//   VK_WEB_DIR=build/web VK_HEADLESS=build/release/shell/vorlen-kesh-headless node --test
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {openPage, startBrowser} from './browser.mjs';
import {readPng, writePng} from './png.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const webDir = process.env.VK_WEB_DIR || path.join(root, 'build/web');
const headless = process.env.VK_HEADLESS || path.join(root, 'build/release/shell/vorlen-kesh-headless');
// Where the canvas is written when it differs from a shot.
const failures = process.env.VK_WEB_FAILURES || path.join(os.tmpdir(), 'vorlen-kesh-web-failures');
const Seed = 5;
// Long enough for the slowest state to come (the computer's play of a code, with its tunes)
// on a loaded machine; a state that comes sooner is taken at once.
const StateTimeout = Number(process.env.VK_WEB_STATE_TIMEOUT || 120000);

// Colours as the palette shows them.
const Red = [0xaa, 0x00, 0x00];

// The runner plays the same game: the same actions, a shot wherever the page's canvas is read.
const script = `
await Hit Mouse-Right
wait 20000
move 319 90
shot intro.png
press right
release right
await Color Monitor
move 100 220
shot monitor.png
click 100 220
await Quit to DOS
move 100 180
shot menu.png
click 100 180
await level
click 220 300
await Enter your guess
${drags([[410, 325, 420], [380, 355, 420], [350, 385, 420], [320, 415, 420]])}
${drags([[410, 325, 390], [410, 355, 390], [380, 385, 390], [380, 415, 390]])}
!move 257 50
!press left
await Hit right key of mouse
release left
shot hard.png
press right
release right
await Quit to DOS
click 100 260
await level
click 220 300
await Enter secret code
${drags([[410, 325, 50], [380, 355, 50], [350, 385, 50], [320, 415, 50]])}
await Hit right key of mouse
shot computer.png
press right
release right
await Quit to DOS
click 100 300
await level
click 220 300
await games ?
click 100 180
click 100 460
await Hit right key of mouse
shot comparison.png
press right
release right
await Quit to DOS
move 100 420
click 100 420
await The End
shot end.png
press right
release right
`;

const namesScript = `
await Color Monitor
click 100 220
await Quit to DOS
click 100 380
await Computer
type computer
key enter
await Second player
type Ann
move 500 400
shot names.png
key enter
await level
`;

// Pegs dragged from the colour column (its peg at y) to a hole (x, y).
function drags(moves) {
  return moves.map(([from, x, y]) => `move 25 ${from}\npress left\nmove ${x} ${y}\nrelease left`)
      .join('\n');
}

let session;
let reference;
let shots;
let trace;

before(async () => {
  reference = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlen-kesh-reference-'));
  fs.writeFileSync(path.join(reference, 'flow.script'), script);
  execFileSync(headless, ['--script', 'flow.script', '--trace', 'flow.trace', '--seed', String(Seed)],
               {cwd: reference, stdio: ['ignore', 'ignore', 'inherit']});
  shots = {};
  for (const name of ['intro', 'monitor', 'menu', 'hard', 'computer', 'comparison', 'end']) {
    shots[name] = readPng(path.join(reference, `${name}.png`));
  }
  // The names of a match typed on the keyboard: the first ends with Enter, the second is on the
  // screen.
  fs.writeFileSync(path.join(reference, 'names.script'), namesScript);
  const run = spawnSync(headless, ['--script', 'names.script', '--seed', String(Seed), '--',
                                   'introoff', 'endoff'], {cwd: reference, stdio: 'ignore'});
  assert.equal(run.status, 3, 'the runner plays the names script to its end');
  shots.names = readPng(path.join(reference, 'names.png'));
  trace = fs.readFileSync(path.join(reference, 'flow.trace'), 'utf8').split('\n');
  session = await startBrowser(webDir);
});

after(async () => {
  await session?.close();
  if (reference) fs.rmSync(reference, {recursive: true, force: true});
});

// --- The page, read and driven ---

async function record(page) {
  return page.evaluate(() => window.vorlenKesh);
}

// Waits until `predicate(window.vorlenKesh, arg)` holds on the page.
async function until(page, predicate, arg) {
  await page.waitForFunction(`(${predicate})(window.vorlenKesh || {}, ${JSON.stringify(arg)})`,
                             {timeout: StateTimeout, polling: 50});
}

// Until the screen `name` has been shown `count` times.
async function untilScreen(page, name, count = 1) {
  await until(page, (k, [n, c]) => (k.screens || []).filter((s) => s === n).length >= c,
              [name, count]);
}

async function canvasRect(page) {
  return page.evaluate(() => {
    const rect = document.getElementById('screen').getBoundingClientRect();
    return {left: rect.left, top: rect.top, width: rect.width, height: rect.height};
  });
}

// The page's point at the middle of the game's pixel (x, y).
function onPage(rect, x, y) {
  return {x: rect.left + (x + 0.5) * rect.width / 640, y: rect.top + (y + 0.5) * rect.height / 480};
}

async function canvasPixels(page) {
  const data = await page.evaluate(() => {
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
function uniform(pixels, top, bottom) {
  const first = pixels.subarray(top * 640 * 3, top * 640 * 3 + 3);
  for (let i = top * 640 * 3; i < (bottom + 1) * 640 * 3; i += 3) {
    if (pixels[i] !== first[0] || pixels[i + 1] !== first[1] || pixels[i + 2] !== first[2]) {
      return false;
    }
  }
  return true;
}

// Waits until the canvas shows the runner's shot `name` exactly; fails, with the canvas written
// beside the shot, when it never does.
// With `ready`, the canvas must also pass it.
async function expectShot(page, name, skipRows, ready = () => true) {
  const expected = shots[name].rgb;
  const deadline = Date.now() + StateTimeout;
  let actual, diff;
  for (;;) {
    actual = await canvasPixels(page);
    diff = differences(actual, expected, skipRows);
    if (diff.count === 0 && ready(actual)) return;
    if (Date.now() > deadline) break;
    await page.waitForFunction(() => true, {polling: 'raf'});
  }
  fs.mkdirSync(failures, {recursive: true});
  writePng(path.join(failures, `${name}-actual.png`), 640, 480, actual);
  fs.copyFileSync(path.join(reference, `${name}.png`), path.join(failures, `${name}.png`));
  assert.fail(diff.count === 0 ? `the canvas showed ${name}.png, but not in the state awaited` :
              `the canvas never showed ${name}.png: ${diff.count} pixels differ, the first at ` +
              `(${diff.first.x}, ${diff.first.y}); see ${failures}`);
}

function mouse(page, rect) {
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

// The speaker's changes of the trace before the given screen, as the page records them: the
// music player's divisors and the runtime's tones in Hz (0 when either stops), with their times.
function tracedTones(beforeScreen) {
  const tones = [];
  for (const line of trace) {
    const [ms, kind, value] = line.split(' ');
    if (kind === 'screen' && line.endsWith(` screen ${beforeScreen}`)) break;
    if (kind === 'speaker' || kind === 'tone') {
      tones.push({kind, value: value === 'off' ? 0 : Number(value), at: Number(ms)});
    }
  }
  return tones;
}

test('a game in the browser shows what the headless runner shows, and sounds its tune', async () => {
  const {page, problems} = await openPage(session, `seed=${Seed}`);
  // The intro card and its tune, the notes stamped on the tick as the runner's trace has them.
  await untilScreen(page, 'intro');
  const rect = await canvasRect(page);
  assert.equal(rect.width % 640, 0, 'the canvas is scaled by a whole multiple');
  assert.equal(rect.width * 3, rect.height * 4);
  const input = mouse(page, rect);

  const Notes = 40;
  await until(page, (k, n) => k.tones.length >= n, Notes);
  const expected = tracedTones('monitor').slice(0, Notes);
  const heard = (await record(page)).tones.slice(0, Notes);
  assert.deepEqual(heard.map((t) => `${t.kind} ${t.value}`),
                   expected.map((t) => `${t.kind} ${t.value}`));
  heard.forEach((tone, i) => {
    const apart = tone.at - heard[0].at, traced = expected[i].at - expected[0].at;
    assert.ok(Math.abs(apart - traced) <= 1,
              `note ${i} at ${apart.toFixed(1)} ms after the first; the runner's at ${traced} ms`);
  });
  // The card but for the line that creeps along its foot; the pointer where the card puts it
  // (before or after it does).
  // The right button is read once the line creeps there.
  await input.move(319, 90);
  await expectShot(page, 'intro', [430, 479], (pixels) => !uniform(pixels, 430, 479));
  await input.rightClick();

  await untilScreen(page, 'monitor');
  await input.move(100, 220);
  await expectShot(page, 'monitor');
  await input.click(100, 220);

  await untilScreen(page, 'menu');
  await input.move(100, 180);
  await expectShot(page, 'menu');
  await input.click(100, 180);

  await untilScreen(page, 'difficulty');
  await input.click(220, 300);

  // Two guesses dragged in; the title button held as the second is answered ends the game.
  await until(page, (k) => k.rows.includes(1));
  for (const [from, x] of [[410, 325], [380, 355], [350, 385], [320, 415]]) {
    await input.drag(from, x, 420);
  }
  await until(page, (k) => k.rows.includes(2));
  for (const [from, x] of [[410, 325], [410, 355], [380, 385]]) await input.drag(from, x, 390);
  await input.drag(380, 415, 390);
  await input.move(257, 50);
  await page.mouse.down();
  await expectShot(page, 'hard');
  await page.mouse.up();
  await input.rightClick();

  // The computer breaks a code entered in the secret row.
  await untilScreen(page, 'menu', 2);
  await input.click(100, 260);
  await untilScreen(page, 'difficulty', 2);
  await input.click(220, 300);
  await until(page, (k) => k.rows.includes(0));
  for (const [from, x] of [[410, 325], [380, 355], [350, 385], [320, 415]]) {
    await input.drag(from, x, 50);
  }
  await expectShot(page, 'computer');
  await input.rightClick();

  // A short comparison: three games.
  await untilScreen(page, 'menu', 3);
  await input.click(100, 300);
  await untilScreen(page, 'difficulty', 3);
  await input.click(220, 300);
  await untilScreen(page, 'count');
  await input.click(100, 180);
  await input.click(100, 460);
  await untilScreen(page, 'comparison 4 6');
  await expectShot(page, 'comparison', [215, 335]);
  await input.rightClick();

  // Quit to DOS: the end card, then the page says the game has ended.
  await untilScreen(page, 'menu', 4);
  await input.click(100, 420);
  await untilScreen(page, 'end');
  await expectShot(page, 'end');
  await input.rightClick();
  await until(page, (k) => k.ended);
  const end = await record(page);
  assert.equal(end.exitCode, 0);
  assert.ok(await page.$eval('#ended', (e) => getComputedStyle(e).display !== 'none'));
  assert.deepEqual(problems, []);
  await page.close();
});

test('the names screen reads the keyboard as the window does', async () => {
  const {page, problems} = await openPage(session, `introoff&endoff&seed=${Seed}&mute`);
  await untilScreen(page, 'monitor');
  const input = mouse(page, await canvasRect(page));
  await input.click(100, 220);
  await untilScreen(page, 'menu');
  await input.click(100, 380);
  await untilScreen(page, 'names');
  await page.keyboard.type('computer');
  await page.keyboard.press('Enter');
  await page.keyboard.type('Ann');
  await input.move(500, 400);
  await expectShot(page, 'names');
  await page.keyboard.press('Enter');
  await untilScreen(page, 'difficulty');
  assert.deepEqual(problems, []);
  await page.close();
});

// Touches as a touch screen sends them, through the DevTools protocol: each a list of fingers
// (game pixels) that are down.
async function touchScreen(page, rect) {
  const client = await page.createCDPSession();
  const points = (fingers) => fingers.map(([x, y], id) => ({...onPage(rect, x, y), id}));
  const send = (type, fingers) =>
    client.send('Input.dispatchTouchEvent', {type, touchPoints: points(fingers)});
  return {
    start: (...fingers) => send('touchStart', fingers),
    move: (...fingers) => send('touchMove', fingers),
    end: () => send('touchEnd', []),
    async tap(x, y) {
      await send('touchStart', [[x, y]]);
      await send('touchEnd', []);
    },
  };
}

// Waits until the canvas shows the colour at (x, y).
async function untilPixel(page, x, y, colour) {
  const deadline = Date.now() + StateTimeout;
  let seen;
  do {
    const pixels = await canvasPixels(page);
    seen = [...pixels.subarray((y * 640 + x) * 3, (y * 640 + x) * 3 + 3)];
    if (seen.join() === colour.join()) return;
    await page.waitForFunction(() => true, {polling: 'raf'});
  } while (Date.now() < deadline);
  assert.fail(`the canvas shows ${seen} at (${x}, ${y}), not ${colour}`);
}

test('on a touch screen: a long press is the right button, a finger drags a peg, two fingers end',
     async () => {
  const {page, problems} = await openPage(session, `seed=${Seed}&mute`,
                                          {width: 900, height: 760, hasTouch: true, isMobile: true});
  await untilScreen(page, 'intro');
  const rect = await canvasRect(page);
  const touch = await touchScreen(page, rect);

  // The intro card goes on the right button: a finger held still until it does.
  await expectShot(page, 'intro', [430, 479], (pixels) => !uniform(pixels, 430, 479));
  await touch.start([319, 90]);
  await untilScreen(page, 'monitor');
  await touch.end();

  // Taps are clicks of the left button.
  await touch.tap(100, 220);
  await untilScreen(page, 'menu');
  await touch.tap(100, 180);
  await untilScreen(page, 'difficulty');
  await touch.tap(220, 300);
  await until(page, (k) => k.rows.includes(1));

  // A peg dragged by a finger from the colour column to the first hole.
  await touch.start([25, 410]);
  for (const [x, y] of [[60, 412], [150, 415], [250, 418], [325, 420]]) await touch.move([x, y]);
  await touch.end();
  // (Left of the hole's middle, where the cursor is not.)
  await untilPixel(page, 318, 418, Red);

  // A tap of two fingers is the right button, which on the board ends the program.
  await touch.start([500, 200], [540, 200]);
  await touch.end();
  await until(page, (k) => k.ended);
  // The runner's code for the same way out.
  assert.equal((await record(page)).exitCode, 1);
  assert.ok(await page.$eval('#ended', (e) => getComputedStyle(e).display !== 'none'));
  assert.deepEqual(problems, []);
  await page.close();
});

test('the right button held while the computer plays ends the game, from inside its search too',
     async () => {
  const {page, problems} = await openPage(session, `seed=${Seed}&introoff&endoff&mute`);
  await untilScreen(page, 'monitor');
  const rect = await canvasRect(page);
  const input = mouse(page, rect);
  await input.click(100, 220);
  await untilScreen(page, 'menu');
  // Strategy 2 breaks a code of four red pegs.
  await input.click(100, 260);
  await untilScreen(page, 'difficulty');
  await input.click(220, 300);
  await until(page, (k) => k.rows.includes(0));
  for (const x of [325, 355, 385, 415]) await input.drag(410, x, 50);
  // The secret is in (left of the last hole's middle, where the cursor is not): the first guess
  // flies, and the right button goes down and stays down; the search for the next guess finds it
  // at its first node, and the game ends once the search is back.
  await untilPixel(page, 408, 50, Red);
  await page.mouse.down({button: 'right'});
  await until(page, (k) => k.ended);
  await page.mouse.up({button: 'right'});
  assert.equal((await record(page)).exitCode, 1);
  assert.deepEqual(problems, []);
  await page.close();
});
