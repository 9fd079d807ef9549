// The page's controls in a real Chromium, driven with real input through the DevTools protocol:
// its buttons work from the keyboard, its keyboard types names (and only there) as the headless
// runner's shot of the same actions shows them, it fits a small window and says it loads, the
// right button held while the computer plays ends the game, and its console stays clean.
//
//   VK_WEB_DIR=build/web VK_HEADLESS=build/release/shell/vorlen-kesh-headless node --test
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {openPage, startBrowser} from './browser.mjs';
import {canvasRect, expectShot, mouse, namesScript, read, record, rectOf, runnerShots, soundButton,
        until, untilPixel, untilScreen, webDir} from './driver.mjs';

const Seed = 5;

// Colours as the palette shows them.
const Red = [0xaa, 0x00, 0x00];

let session;
let reference;

before(async () => {
  // The names of a match, the pointer out of the way.
  reference = runnerShots({names: [namesScript('move 500 400'), ['introoff', 'endoff'], 3]}, Seed);
  session = await startBrowser(webDir);
});

after(async () => {
  await session?.close();
  reference?.remove();
});

test('the page\'s buttons from the keyboard; the names screen reads it as the window does',
     async () => {
  const {page, problems} = await openPage(session, `introoff&endoff&seed=${Seed}`);
  await untilScreen(page, 'monitor');
  const focused = () => read(page, () => document.activeElement?.id);
  // The canvas has the focus from the start; Tab goes through the page's buttons, Enter and
  // Space press them. The first key lets the sound start.
  assert.equal(await focused(), 'screen');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'fullscreen');
  await until(page, (k) => k.audio === 'running');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'mute');
  assert.equal(await soundButton(page), 'Sound off');
  await page.keyboard.press('Enter');
  assert.equal(await soundButton(page), 'Sound on');
  await page.keyboard.press('Space');
  assert.equal(await soundButton(page), 'Sound off');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'help-button');
  await page.keyboard.press('Enter');
  assert.ok((await rectOf(page, '#help')).shown, 'the help shows');
  assert.ok(await read(page, () => getComputedStyle(document.querySelector('#help .mouse'))
      .display !== 'none'), 'the help tells of the mouse');
  await page.keyboard.press('Escape');
  assert.ok(!(await rectOf(page, '#help')).shown, 'the help goes');
  assert.equal(await focused(), 'help-button');

  const input = mouse(page, await canvasRect(page));
  await input.click(100, 220);
  await untilScreen(page, 'menu');
  assert.equal(await focused(), 'screen', 'a click gives the canvas the focus');
  // Keys at the menu, which reads none, are not kept for the names; F5 is left to the browser.
  await read(page, () => {
    window.testF5 = null;
    window.addEventListener('keydown', (event) => {
      if (event.key === 'F5') setTimeout(() => { window.testF5 = event.defaultPrevented; });
    });
  });
  for (const key of ['ArrowDown', 'ArrowDown', 'Space', 'q']) await page.keyboard.press(key);
  await page.keyboard.down('F5');
  await until(page, () => window.testF5 !== null);
  assert.equal(await read(page, () => window.testF5), false, 'F5 reloads');
  await input.click(100, 380);
  await untilScreen(page, 'names');
  await page.keyboard.type('computer');
  await page.keyboard.press('Enter');
  await page.keyboard.type('Ann');
  await input.move(500, 400);
  await expectShot(page, reference, 'names');
  await page.keyboard.press('Enter');
  await untilScreen(page, 'difficulty');
  assert.deepEqual(problems, []);
  await page.close();
});

test('a window of 500 x 400 shows the whole picture; a word of the address that does not decode is ' +
     'left out', async () => {
  // A slow link: the program's .wasm held back for a moment; meanwhile the page says it loads.
  let held;
  const asked = new Promise((resolve) => { held = resolve; });
  const prepare = async (page) => {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (request.url().endsWith('.wasm')) {
        held(request);
      } else {
        request.continue();
      }
    });
  };
  // introoff counts, though % does not decode.
  const {page, problems} = await openPage(session, `introoff&%&endoff&seed=${Seed}&mute`,
                                          {width: 500, height: 400}, {prepare});
  const wasm = await asked;
  assert.ok((await rectOf(page, '#loading')).shown, 'the page says it loads');
  await wasm.continue();
  await untilScreen(page, 'monitor');
  assert.ok(!(await rectOf(page, '#loading')).shown);
  assert.ok(!(await record(page)).screens.includes('intro'));
  const rect = await canvasRect(page);
  assert.ok(rect.left >= 0 && rect.top >= 0 && rect.right <= 500 && rect.bottom <= 400,
            `the canvas at ${JSON.stringify(rect)} is inside the window`);
  assert.ok(rect.width >= 499 || rect.height >= 399, 'the canvas fills the window one way');
  // Low as it is, the window gives the game its whole height: the bar is behind a button.
  assert.ok(!(await rectOf(page, '#bar')).shown);
  assert.ok((await rectOf(page, '#more')).shown);
  const input = mouse(page, rect);
  await input.click(100, 220);
  await untilScreen(page, 'menu');
  await input.click(100, 180);
  await untilScreen(page, 'difficulty');
  await input.click(220, 300);
  await until(page, (k) => k.rows.includes(1));
  await input.drag(410, 325, 420);
  await untilPixel(page, 318, 418, Red, 'the first hole');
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
