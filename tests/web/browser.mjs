// Debian's Chromium, headless, driven by puppeteer-core over the DevTools protocol, on the page
// served from 127.0.0.1.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import puppeteer from 'puppeteer-core';
import {serve, stop} from './serve.mjs';

// The browser: VK_CHROMIUM, else chromium on the PATH.
export function chromiumPath() {
  if (process.env.VK_CHROMIUM) return process.env.VK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {}
  }
  throw new Error('no chromium on the PATH (apt-get install chromium, or set VK_CHROMIUM)');
}

// Serves `folder`, starts the browser with a fresh profile; `close()` ends both.
export async function startBrowser(folder) {
  const server = await serve(folder);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlen-kesh-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    // The policy of a desktop browser: sound only after the user's first gesture in the page.
    `--user-data-dir=${profile}`, '--autoplay-policy=document-user-activation-required',
    '--window-size=1400,1100',
  ];
  // Chromium's sandbox cannot start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    ignoreDefaultArgs: ['--headless=new'],
    defaultViewport: null,
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser,
    base,
    async close() {
      await browser.close().catch(() => {});
      await stop(server);
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// A new page whose console is recorded: every error and warning, and every uncaught error.
// `prepare(page)`, if given, runs before the page is loaded; `path` is the page's folder on the
// server.
export async function openPage(session, query = '', viewport = {width: 1300, height: 1000},
                               {prepare, path: folder = ''} = {}) {
  const page = await session.browser.newPage();
  await page.setViewport(viewport);
  const problems = watch(page);
  if (prepare) await prepare(page);
  await page.goto(session.base + folder + (query ? `?${query}` : ''));
  return {page, problems};
}

// From the monitor-type screen to the menu, by a click on "Color Monitor" as a visitor makes it.
export async function clickToMenu(page) {
  await page.waitForFunction(() => window.vorlenKesh?.screen === 'monitor', {timeout: 60000});
  const rect = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width};
  });
  const scale = rect.width / 640;
  await page.mouse.click(rect.left + 100.5 * scale, rect.top + 220.5 * scale);
  await page.waitForFunction(() => window.vorlenKesh?.screen === 'menu', {timeout: 60000});
}

// A reader of the page's main-thread task time so far, in seconds (the browser's own metric).
export async function taskTimeOf(page) {
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  return async () => (await client.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
}

// The problems the page's console reports from now on.
export function watch(page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn' || message.type() === 'warning') {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  return problems;
}
