// SPDX-License-Identifier: GPL-3.0-or-later
// make screenshots-web: the phone edition at 360 x 640 after a calculation, light and dark, in
// Chromium (<calculator>-<scheme>.png) and in WebKit (webkit-<calculator>-<scheme>.png), and the
// page where it cannot run, its policy lacking 'wasm-unsafe-eval' (cannot-run.png,
// webkit-cannot-run.png), into the folder given.
//   node tests/web/screenshots.mjs docs/screenshots/web
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launchChromium } from './browsers/chromium.mjs';
import { launchWebKit } from './browsers/webkit.mjs';
import { cases, open, runSequence, serve, webDir } from './support.mjs';

const out = resolve(process.argv[2] ?? 'docs/screenshots/web');
const engines = {
    '': (scheme) => launchChromium('ru-RU', { scheme }),
    'webkit-': (scheme) => launchWebKit('ru-RU', { scheme, scale: 1 }),
};

// A tab of the phone's size at a pixel ratio of 1, so that a picture is 360 x 640 pixels.
async function phoneTab(browser) {
    const page = await browser.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    return page;
}

// The page scrolled back to its top, the tap's highlight faded, and painted before it is taken.
async function take(page, file) {
    await new Promise((done) => setTimeout(done, 1000));
    await page.evaluate(() => new Promise((done) => {
        document.activeElement?.blur();
        window.scrollTo(0, 0);
        requestAnimationFrame(() => requestAnimationFrame(done));
    }));
    await page.screenshot({ path: join(out, file) });
    console.log(`screenshots-web: ${file}`);
}

async function calculated(browser, origin, calculator, file) {
    const page = await phoneTab(browser);
    await open(page, `${origin}/index.html#${calculator}`);
    await runSequence(page, calculator, { name: 'first step', steps: [cases[calculator][0].steps[0]] });
    await take(page, file);
    await page.close();
}

// The edition with a policy that keeps the browser from compiling WebAssembly, as a host that
// rewrites the policy, or a browser without WebAssembly, leaves it.
function withoutWasm() {
    const dir = mkdtempSync(join(tmpdir(), 'brusvol-no-wasm-'));
    cpSync(webDir, dir, { recursive: true });
    const index = join(dir, 'index.html');
    writeFileSync(index, readFileSync(index, 'utf8').replace(" 'wasm-unsafe-eval'", ''));
    return dir;
}

async function cannotRun(browser, origin, file) {
    const page = await phoneTab(browser);
    await page.goto(`${origin}/index.html#iso`, { waitUntil: 'load' });
    await page.evaluate(() => Promise.race([
        Promise.resolve(window.brusvolReady).catch(() => {}),
        new Promise((done) => setTimeout(done, 5000)),
    ]));
    await take(page, file);
    await page.close();
}

mkdirSync(out, { recursive: true });
const server = await serve();
const blockedDir = withoutWasm();
const blocked = await serve(blockedDir);
try {
    for (const [prefix, launch] of Object.entries(engines)) {
        for (const scheme of ['light', 'dark']) {
            const browser = await launch(scheme);
            try {
                for (const calculator of ['iso', 'board']) {
                    await calculated(browser, server.origin, calculator, `${prefix}${calculator}-${scheme}.png`);
                }
                if (scheme === 'light') await cannotRun(browser, blocked.origin, `${prefix}cannot-run.png`);
            } finally {
                await browser.close();
            }
        }
    }
} finally {
    await server.close();
    await blocked.close();
    rmSync(blockedDir, { recursive: true, force: true });
}
