// The page as visitors on other devices meet it: phones upright and sideways with real touches
// through the DevTools protocol, touches that must not end a game, the names on a keyboard of
// the screen, a tab in the background, a page that cannot start, and the server of ./web.sh
// against bad requests. Every run fails on an error or warning in the page's console.
//
//   VK_WEB_DIR=build/web VK_HEADLESS=build/release/shell/vorlen-kesh-headless node --test
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {openPage, startBrowser, watch} from './browser.mjs';
import {serve, stop} from './serve.mjs';
import {Sideways, Upright, canvasPixels, canvasRect, expectShot, insertText, namesScript, onPage,
        pixelAt, read, record, rectOf, runnerShots, touchScreen, uniform, until, untilPixel,
        untilScreen, webDir} from './driver.mjs';

const Seed = 5;

let session;
let reference;

before(async () => {
  reference = runnerShots({names: [namesScript(), ['introoff', 'endoff'], 3]}, Seed);
  session = await startBrowser(webDir);
});

after(async () => {
  await session?.close();
  reference?.remove();
});

// The board of 4 holes: where the holes and the colour column's pegs are.
const PegX = (hole) => 295 + 30 * hole;
const RowY = (row) => 450 - 30 * row;
const PaletteY = (colour) => 440 - 30 * colour;

// From the start of the one-player game on a touch screen to its first row at 4 x 6.
async function onePlayerByTouch(page, touch) {
  await untilScreen(page, 'monitor');
  await touch.tap([100, 220]);
  await untilScreen(page, 'menu');
  await touch.tap([100, 180]);
  await untilScreen(page, 'difficulty');
  await touch.tap([220, 300]);
  await until(page, (k) => k.rows.includes(1));
}

// The arrow's colour, where the code entry shows it again once it has dealt with a drop.
const SeaGreen = [0x00, 0xff, 0xaa];

// A finger that drags the peg of `colour` from the colour column into the hole, as a visitor
// does: it puts the peg it sees into the hole, so the finger ends where the page's lift puts the
// game's pointer on the hole. With `look`, the peg is looked for halfway, above the finger.
// Resolves when the game has taken the drop: true when the peg went into the hole. A drop that
// ends the code entry, with no arrow after it, is not awaited (`last`).
async function fingerDrag(page, touch, rect, column, colour, hole, row, look, last = false) {
  const {lift} = await record(page);
  const from = onPage(rect, 25, PaletteY(colour));
  const holeAt = onPage(rect, PegX(hole), RowY(row));
  const to = {x: holeAt.x - lift.x, y: holeAt.y - lift.y};
  const peg = pixelAt(column, 25 - 7, PaletteY(colour) - 2);
  await touch.start(from);
  const Steps = 10;
  for (let i = 1; i <= Steps; ++i) {
    const finger = {x: from.x + (to.x - from.x) * i / Steps, y: from.y + (to.y - from.y) * i / Steps};
    await touch.move(finger);
    if (look && i === Steps / 2) {
      // The game's pointer, and the peg drawn there, away from the finger.
      const pointer = {x: finger.x + lift.x, y: finger.y + lift.y};
      assert.ok(Math.hypot(lift.x, lift.y) >= 40, 'the peg is out from under the finger');
      const x = Math.floor((pointer.x - rect.left) * 640 / rect.width);
      const y = Math.floor((pointer.y - rect.top) * 480 / rect.height);
      await untilPixel(page, x - 5, y, peg, 'the peg dragged, above the finger');
    }
  }
  await touch.end();
  if (last) return undefined;
  await untilPixel(page, PegX(hole) + 1, RowY(row) + 1, SeaGreen, 'the arrow after the drop');
  return pixelAt(await canvasPixels(page), PegX(hole) - 7, RowY(row) - 2).join() === peg.join();
}

// The guesses of the runner's game of the same seed that do not find the code: rows 1 and 2.
const Guesses = [[1, 2, 3, 4], [1, 1, 2, 2], [3, 4, 5, 6]];

for (const [name, phone] of [['sideways', Sideways], ['upright', Upright]]) {
  test(`a phone held ${name}: the whole picture, and ten finger drags of ten land`, async () => {
    const {page, problems} = await openPage(session, `introoff&endoff&seed=${Seed}&mute`, phone);
    await untilScreen(page, 'monitor');
    const rect = await canvasRect(page);
    // The whole picture in sight, as large as the screen allows.
    assert.ok(rect.left >= 0 && rect.top >= 0 && rect.right <= phone.width + 0.5 &&
              rect.bottom <= phone.height + 0.5, `the canvas at ${JSON.stringify(rect)} in sight`);
    if (phone === Sideways) {
      assert.ok(Math.abs(rect.height - phone.height) < 1, 'the picture has the whole height');
      assert.ok(!(await rectOf(page, '#bar')).shown && (await rectOf(page, '#more')).shown,
                'the bar is behind a small button');
    } else {
      assert.ok(Math.abs(rect.width - phone.width) < 1, 'the picture has the whole width');
    }
    const touch = await touchScreen(page, rect);
    if (phone === Sideways) {
      // The bar's buttons from behind the small one: the help, for touch.
      await touch.tapOn('#more');
      assert.ok((await rectOf(page, '#bar')).shown);
      await touch.tapOn('#help-button');
      assert.ok((await rectOf(page, '#help')).shown && !(await rectOf(page, '#bar')).shown);
      assert.ok((await rectOf(page, '#help .touch')).shown && !(await rectOf(page, '#help .mouse')).shown);
      await touch.tapOn('#help-close');
      assert.ok(!(await rectOf(page, '#help')).shown);
    }
    await onePlayerByTouch(page, touch);
    const column = await canvasPixels(page);
    const missed = [];
    for (let i = 0; i < 10; ++i) {
      const row = Math.floor(i / 4) + 1, hole = i % 4 + 1, colour = Guesses[row - 1][hole - 1];
      if (hole === 1) await until(page, (k, r) => k.rows.includes(r), row, `row ${row}`);
      if (!await fingerDrag(page, touch, rect, column, colour, hole, row, i === 0)) {
        missed.push(`hole ${hole} of row ${row}`);
        break;
      }
    }
    assert.deepEqual(missed, [], 'every drag lands');
    assert.equal((await record(page)).ended, false);
    assert.deepEqual(problems, []);
    await page.close();
  });
}

test('touch never ends a game by accident; ending it asks once', async () => {
  const {page, problems} = await openPage(session, `seed=${Seed}&mute`, Sideways);
  await untilScreen(page, 'intro');
  const rect = await canvasRect(page);
  const touch = await touchScreen(page, rect);

  // The intro card goes on the right button: a finger held still, lifted once the page shows it
  // held. Off the board it is not asked for.
  // (The card reads it once the line that creeps along its foot has started.)
  for (;;) {
    if (!uniform(await canvasPixels(page), 430, 479)) break;
  }
  await touch.start([319, 90]);
  await until(page, (k) => k.touch === 'held', undefined, 'the finger held');
  assert.ok((await rectOf(page, '#hold')).shown, 'a ring shows the finger held');
  await touch.end();
  await onePlayerByTouch(page, touch);

  // A finger resting on a peg, then dragging it: the peg goes into the hole, nothing ends.
  const from = onPage(rect, 25, PaletteY(1));
  await touch.start(from);
  await until(page, (k) => k.touch === 'held', undefined, 'the finger held');
  const {lift} = await record(page);
  const hole = onPage(rect, PegX(1), RowY(1));
  for (let i = 1; i <= 6; ++i) {
    await touch.move({x: from.x + (hole.x - lift.x - from.x) * i / 6,
                      y: from.y + (hole.y - lift.y - from.y) * i / 6});
  }
  await touch.end();
  const column = await canvasPixels(page);
  await untilPixel(page, PegX(1) - 7, RowY(1) - 2, pixelAt(column, 18, PaletteY(1) - 2));

  // A pinch, and a second finger during a drag: no right button, nothing asked.
  await touch.start([300, 200], [340, 200]);
  await touch.move([280, 200], [360, 200]);
  await touch.move([250, 180], [400, 220]);
  await touch.end();
  await touch.start([25, PaletteY(2)]);
  await touch.move([60, PaletteY(2)]);
  await touch.move([60, PaletteY(2)], [500, 100]);
  await touch.end();
  let state = await record(page);
  assert.equal(state.asking, false, 'a pinch or a drag is never the right button');
  assert.ok(!state.ended);

  // Two fingers tapped together: the right button, which here ends the game, so the page asks;
  // going on keeps the game.
  await touch.tap([300, 200], [340, 200]);
  assert.ok((await record(page)).asking);
  assert.ok((await rectOf(page, '#confirm')).shown);
  await touch.tapOn('#confirm-back');
  assert.ok(!(await rectOf(page, '#confirm')).shown);
  // The game goes on: a peg still goes into the next hole.
  await touch.start([25, PaletteY(2)]);
  const next = onPage(rect, PegX(2), RowY(1));
  await touch.move({x: (from.x + next.x - lift.x) / 2, y: (from.y + next.y - lift.y) / 2});
  await touch.move({x: next.x - lift.x, y: next.y - lift.y});
  await touch.end();
  await untilPixel(page, PegX(2) - 7, RowY(1) - 2, pixelAt(column, 18, PaletteY(2) - 2));

  // A long press, asked once and said yes to: the game ends as the right button ends it.
  await touch.start([500, 300]);
  await until(page, (k) => k.touch === 'held', undefined, 'the finger held');
  await touch.end();
  assert.ok((await record(page)).asking);
  await touch.tapOn('#confirm-end');
  await until(page, (k) => k.ended, undefined, 'the game ended');
  state = await record(page);
  // The runner's code for the same way out.
  assert.equal(state.exitCode, 1);
  assert.ok((await rectOf(page, '#ended')).shown);
  assert.deepEqual(problems, []);
  await page.close();
});

// Two fingers tapped together where the right button does not end the game: nothing is asked,
// and the game goes on.
async function rightByTouchGoesOn(page, touch, where) {
  assert.equal((await record(page)).rightEnds, false, `${where}: the right button ends nothing`);
  await touch.tap([300, 200], [340, 200]);
  const state = await record(page);
  assert.equal(state.asking, false, `${where}: nothing is asked`);
  assert.ok(!state.ended, `${where}: the game goes on`);
}

test('ending the game is asked for exactly where the right button ends it', async () => {
  const {page, problems} = await openPage(session, `introoff&endoff&seed=${Seed}&mute`, Sideways);
  await untilScreen(page, 'monitor');
  const rect = await canvasRect(page);
  const touch = await touchScreen(page, rect);
  await onePlayerByTouch(page, touch);
  // The code entry: the right button ends the game.
  await until(page, (k) => k.rightEnds, undefined, 'the right button ending the game');
  // The secret of this seed, found with the first guess: the pins fly, then the jingle, during
  // which the right button ends nothing.
  const column = await canvasPixels(page);
  const secret = [2, 4, 4, 5];
  for (let hole = 1; hole <= 4; ++hole) {
    await fingerDrag(page, touch, rect, column, secret[hole - 1], hole, 1, false, hole === 4);
  }
  await until(page, (k) => k.tones.some((t) => t.kind === 'tone' && t.value === 600),
              undefined, 'the jingle');
  await rightByTouchGoesOn(page, touch, 'the jingle');
  // "Hit right key of mouse": the right button, not asked for, goes back to the menu.
  await until(page, (k) => k.tones.some((t) => t.kind === 'tone' && t.value === 800),
              undefined, 'the end of the jingle');
  await rightByTouchGoesOn(page, touch, 'after the game');
  await untilScreen(page, 'menu', 2);

  // Problem solving: a guess copied, then its answer, during which the right button ends nothing.
  await touch.tap([100, 340]);
  await untilScreen(page, 'difficulty', 2);
  await touch.tap([220, 300]);
  await until(page, (k) => k.rows.includes(1) && k.rightEnds, undefined, 'the code entry');
  for (let hole = 1; hole <= 4; ++hole) {
    assert.ok(await fingerDrag(page, touch, rect, column, hole, hole, 1, false), `peg ${hole}`);
  }
  await until(page, (k) => !k.rightEnds, undefined, 'the answer entry');
  await rightByTouchGoesOn(page, touch, 'the answer entry');
  // The title button still ends the answer; a tap beside the board asks for the next guess,
  // whose entry ends the game again.
  await touch.tap([257, 50]);
  await touch.tap([600, 300]);
  await until(page, (k) => k.rows.filter((r) => r === 2).length > 0 && k.rightEnds,
              undefined, 'the next code entry');
  assert.deepEqual(problems, []);
  await page.close();
});

test('on a phone the names are typed in a field over the game', async () => {
  const {page, problems} = await openPage(session, `introoff&endoff&seed=${Seed}&mute`, Upright);
  await untilScreen(page, 'monitor');
  const touch = await touchScreen(page, await canvasRect(page));
  assert.ok(!(await rectOf(page, '#names')).shown);
  await touch.tap([100, 220]);
  await untilScreen(page, 'menu');
  await touch.tap([100, 380]);
  await untilScreen(page, 'names');
  // The field shows with the focus, so that the screen's keyboard opens; its text goes to the
  // game as a keyboard on the screen gives it.
  assert.ok((await rectOf(page, '#names')).shown);
  assert.equal(await read(page, () => document.activeElement?.id), 'names');
  await insertText(page, 'compu');
  await insertText(page, 'ter');
  await page.keyboard.press('Enter');
  await insertText(page, 'Ann');
  await expectShot(page, reference, 'names');
  await page.keyboard.press('Enter');
  await untilScreen(page, 'difficulty');
  assert.ok(!(await rectOf(page, '#names')).shown, 'the field goes with the names screen');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a page in a background tab calibrates once seen, and is silent while hidden', async () => {
  const session_ = session;
  const page = await session_.browser.newPage();
  await page.setViewport({width: 1300, height: 1000});
  const problems = watch(page);
  // A second tab in front: the first loads the game hidden.
  const front = await session_.browser.newPage();
  await page.goto(`${session_.base}?seed=${Seed}`);
  assert.equal(await read(page, () => document.visibilityState), 'hidden');
  await until(page, (k) => k.hold === 'until seen', undefined, 'the start held until seen');
  assert.deepEqual((await record(page)).screens, [], 'no calibration while hidden');
  await page.bringToFront();
  await untilScreen(page, 'intro');
  assert.equal((await record(page)).hold, '');

  // The intro's tune, heard once a click lets the sound start.
  const rect = await canvasRect(page);
  const at = onPage(rect, 319, 200);
  await page.mouse.click(at.x, at.y);
  await until(page, (k) => k.audio === 'running' && k.audible(), undefined, 'the tune heard');
  // Hidden, the tune goes on in silence.
  await front.bringToFront();
  await until(page, (k) => k.hidden, undefined, 'the page hidden');
  // The gain read back is the audio thread's: it shows the silence from its next block on, a
  // moment later on a busy machine.
  await until(page, (k) => !k.audible(), undefined, 'the page silent once hidden');
  const tones = (await record(page)).tones.length;
  let silent = true;
  await until(page, (k, n) => {
    window.testHeard ||= k.audible();
    return k.tones.length >= n;
  }, tones + 6, 'the tune going on while hidden');
  silent = !(await read(page, () => window.testHeard));
  assert.ok(silent, 'nothing is heard while the page is hidden');
  // Seen again, the sound is back at the next tick.
  await page.bringToFront();
  await until(page, (k) => !k.hidden && k.audible(), undefined, 'the tune heard again');
  await front.close();
  assert.deepEqual(problems, []);
  await page.close();
});

// --- A page that cannot start ---

test('a page that cannot start says so', async () => {
  // The page's files as served, the .wasm missing or cut short.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlen-kesh-broken-'));
  const files = ['index.html', 'vorlen-kesh.js', 'vorlen-kesh-64.png'];
  for (const kind of ['missing', 'truncated']) {
    fs.mkdirSync(path.join(folder, kind));
    for (const file of files) fs.copyFileSync(path.join(webDir, file), path.join(folder, kind, file));
  }
  const wasm = fs.readFileSync(path.join(webDir, 'vorlen-kesh.wasm'));
  fs.writeFileSync(path.join(folder, 'truncated/vorlen-kesh.wasm'), wasm.subarray(0, wasm.length / 3));
  const server = await serve(folder);
  const broken = {browser: session.browser, base: `http://127.0.0.1:${server.address().port}/`};
  try {
    const cases = [
      // [what, folder, prepare, the message's words, what alone the console may report]
      ['no .wasm', 'missing/', null, /vorlen-kesh\.wasm/, /status of 404/],
      ['a .wasm cut short', 'truncated/', null, /vorlen-kesh\.wasm/, null],
      ['no WebAssembly', '', (page) => page.evaluateOnNewDocument(() => { delete window.WebAssembly; }),
       /no WebAssembly/, null],
    ];
    for (const [what, where, prepare, words, allowed] of cases) {
      const {page, problems} = await openPage(where ? broken : session, 'mute', undefined,
                                              {prepare, path: where});
      await until(page, () => !document.getElementById('failed').hidden, undefined,
                  `the message for ${what}`);
      const message = await read(page, () => document.getElementById('failed').textContent);
      assert.match(message, words, what);
      assert.match(message, /Reloading the page may help/, what);
      assert.ok(!(await rectOf(page, '#bar')).shown, `${what}: no buttons that seem to work`);
      assert.deepEqual(problems.filter((problem) => !allowed?.test(problem)), [], what);
      await page.close();
    }
  } finally {
    await stop(server);
    fs.rmSync(folder, {recursive: true, force: true});
  }

  // No JavaScript: a plain notice in the middle.
  {
    const {page, problems} = await openPage(session, '', {width: 800, height: 600}, {
      prepare: (p) => p.setJavaScriptEnabled(false),
    });
    const notice = await page.$eval('.notice', (e) => {
      const r = e.getBoundingClientRect();
      return {text: e.textContent, x: r.left + r.width / 2, y: r.top + r.height / 2};
    }).catch(() => null);
    assert.ok(notice && /needs JavaScript/.test(notice.text), 'the notice shows');
    assert.ok(Math.abs(notice.x - 400) < 2 && Math.abs(notice.y - 300) < 40, 'in the middle');
    assert.ok(!(await page.$eval('#bar', (e) => e.getBoundingClientRect().height)));
    assert.deepEqual(problems, []);
    await page.close();
  }

  // No Fullscreen API: no Fullscreen button, and F11 throws nothing.
  {
    const {page, problems} = await openPage(session, 'introoff&mute', undefined, {
      prepare: (p) => p.evaluateOnNewDocument(() => {
        delete Element.prototype.requestFullscreen;
        delete Element.prototype.webkitRequestFullscreen;
      }),
    });
    await untilScreen(page, 'monitor');
    assert.ok(!(await rectOf(page, '#fullscreen')).shown);
    await page.keyboard.press('F11');
    assert.deepEqual(problems, []);
    await page.close();
  }
});

// --- The server of ./web.sh ---

function get(port, requestPath) {
  return new Promise((resolve, reject) => {
    http.get({host: '127.0.0.1', port, path: requestPath}, (response) => {
      response.resume();
      response.on('end', () => resolve(response.statusCode));
    }).on('error', reject);
  });
}

// A stop that waited on a socket would hang the test: it fails after a while instead.
test('the server answers bad paths with 400 or 404, never a file outside its folder, and ' +
     'goes on; it stops at once', {timeout: 60000}, async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlen-kesh-served-'));
  fs.mkdirSync(path.join(folder, 'page'));
  fs.writeFileSync(path.join(folder, 'page/index.html'), 'page');
  fs.writeFileSync(path.join(folder, 'secret.txt'), 'secret');
  fs.symlinkSync(path.join(folder, 'secret.txt'), path.join(folder, 'page/file-link.txt'));
  fs.symlinkSync(folder, path.join(folder, 'page/folder-link'));
  const server = await serve(path.join(folder, 'page'));
  const port = server.address().port;
  try {
    for (const [requestPath, status] of [
      ['/%E0%A4%A', 400], ['/%00', 400], ['/index.html%00.txt', 400],
      ['/../secret.txt', 404], ['/%2e%2e/secret.txt', 404], ['/..%2fsecret.txt', 404],
      ['/..%5csecret.txt', 404], ['/file-link.txt', 404], ['/folder-link/secret.txt', 404],
      ['/', 200], ['/index.html', 200],
    ]) {
      assert.equal(await get(port, requestPath), status, requestPath);
    }
    // A socket opened ahead and never used, as a browser opens them, is closed by the stop.
    const unused = net.connect(port, '127.0.0.1');
    await new Promise((resolve) => unused.once('connect', resolve));
    const dropped = new Promise((resolve) => unused.once('close', resolve));
    await stop(server);
    await dropped;
  } finally {
    await stop(server);
    fs.rmSync(folder, {recursive: true, force: true});
  }
});
