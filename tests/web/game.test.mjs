// The page in a real Chromium, driven with real input through the DevTools protocol, against the
// headless runner after the same actions: a whole visit, from the intro to the end card, whose
// canvas shows the runner's shots pixel for pixel (cursor included), whose speaker asked Web Audio
// for the tones of the runner's trace once the first click let the sound start, and whose console
// stays clean.
//
//   VK_WEB_DIR=build/web VK_HEADLESS=build/release/shell/vorlen-kesh-headless node --test
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {openPage, startBrowser} from './browser.mjs';
import {canvasRect, expectShot, mouse, record, rectOf, runnerShots, soundButton, uniform, until,
        untilScreen, webDir} from './driver.mjs';

const Seed = 5;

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

// Pegs dragged from the colour column (its peg at y) to a hole (x, y).
function drags(moves) {
  return moves.map(([from, x, y]) => `move 25 ${from}\npress left\nmove ${x} ${y}\nrelease left`)
      .join('\n');
}

let session;
let reference;
let trace;

before(async () => {
  reference = runnerShots({flow: [script]}, Seed);
  trace = reference.trace('flow');
  session = await startBrowser(webDir);
});

after(async () => {
  await session?.close();
  reference?.remove();
});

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
  // No sound before the visitor's first gesture: the browser would hold it back.
  assert.equal((await record(page)).audio, 'none');
  assert.equal(await soundButton(page), 'Sound on (held back)');
  // The card but for the line that creeps along its foot; the pointer where the card puts it
  // (before or after it does).
  // The right button is read once the line creeps there.
  await input.move(319, 90);
  await expectShot(page, reference, 'intro', [430, 479], (pixels) => !uniform(pixels, 430, 479));
  await input.rightClick();
  // The first click starts the sound.
  await until(page, (k) => k.audio === 'running');
  assert.equal(await soundButton(page), 'Sound off');

  await untilScreen(page, 'monitor');
  await input.move(100, 220);
  await expectShot(page, reference, 'monitor');
  await input.click(100, 220);

  await untilScreen(page, 'menu');
  await input.move(100, 180);
  await expectShot(page, reference, 'menu');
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
  await expectShot(page, reference, 'hard');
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
  await expectShot(page, reference, 'computer');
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
  await expectShot(page, reference, 'comparison', [215, 335]);
  await input.rightClick();

  // Quit to DOS: the end card, then the page says the game has ended.
  await untilScreen(page, 'menu', 4);
  await input.click(100, 420);
  await untilScreen(page, 'end');
  await expectShot(page, reference, 'end');
  await input.rightClick();
  await until(page, (k) => k.ended);
  const end = await record(page);
  assert.equal(end.exitCode, 0);
  assert.ok((await rectOf(page, '#ended')).shown);
  assert.deepEqual(problems, []);
  await page.close();
});
