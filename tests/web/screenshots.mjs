// SPDX-License-Identifier: GPL-3.0-or-later
// make screenshots-web: the phone edition at 360 x 640 after a calculation, light and dark, in
// Chromium (<calculator>-<scheme>.png) and in WebKit (webkit-<calculator>-<scheme>.png); the page
// where it cannot run, its policy lacking 'wasm-unsafe-eval' (cannot-run.png); a list of 60 lines
// upright and sideways (list-60.png, list-60-sideways.png), at 200 % text (text-200.png), the
// error box for an empty count (error-empty-count.png) and a list given back after a clear
// (given-back.png), 40 logs counted by tap (taps-40.png), a tally sheet on the screen and printed
// (sheet.png, sheet-printed.png: the first page of Chromium's PDF, drawn by pdftoppm; WebKit's
// driver cannot print), each also in WebKit (webkit-...), into the folder given.
//   node tests/web/screenshots.mjs docs/screenshots/web
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launchChromium } from './browsers/chromium.mjs';
import { launchWebKit } from './browsers/webkit.mjs';
import { cases, enter, open, press, runSequence, serve, tally, webDir } from './support.mjs';

const out = resolve(process.argv[2] ?? 'docs/screenshots/web');
const engines = {
    '': (scheme, options) => launchChromium('ru-RU', { scheme, ...options }),
    'webkit-': (scheme, options) => launchWebKit('ru-RU', { scheme, scale: 1, ...options }),
};

// A tab of the phone's size at a pixel ratio of 1, so that a picture is 360 x 640 pixels (or the
// size given), with storage of its own: no list of another picture.
async function phoneTab(browser, width = 360, height = 640) {
    const page = await (await browser.createBrowserContext()).newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    return page;
}

// The page scrolled back to its top (or, given a selector, to what it selects, at the middle of the
// screen), the tap's highlight faded, and painted before it is taken.
async function take(page, file, selector = null) {
    await new Promise((done) => setTimeout(done, 1000));
    await page.evaluate((wanted) => new Promise((done) => {
        document.activeElement?.blur();
        if (wanted) document.querySelector(wanted).scrollIntoView({ block: 'center', behavior: 'instant' });
        else window.scrollTo(0, 0);
        requestAnimationFrame(() => requestAnimationFrame(done));
    }), selector);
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

// A list of 60 lines, as the page stands after the 60th calculation, its button in view.
async function longList(browser, origin, file, width, height) {
    const page = await phoneTab(browser, width, height);
    await open(page, `${origin}/index.html#iso`);
    await tally(page, 'iso', 60);
    await take(page, file, '#iso button[name="calculate"]');
    await page.close();
}

// A few lines at the browser's font size doubled, the buttons and the bar that follows them in view.
async function largeText(browser, origin, file) {
    const page = await phoneTab(browser);
    await open(page, `${origin}/index.html#iso`);
    await tally(page, 'iso', 3);
    await take(page, file, '#iso .tally-bar');
    await page.close();
}

async function emptyCount(browser, origin, file) {
    const page = await phoneTab(browser);
    await open(page, `${origin}/index.html#board`);
    await enter(page, 'board', 'count', '');
    await press(page, 'board', 'calculate');
    await page.waitForFunction(() => document.getElementById('message').open);
    await new Promise((done) => setTimeout(done, 1000));
    await page.screenshot({ path: join(out, file) });
    console.log(`screenshots-web: ${file}`);
    await page.close();
}

// Five lines cleared and given back: the list, its total and the clear button again.
async function givenBack(browser, origin, file) {
    const page = await phoneTab(browser);
    await open(page, `${origin}/index.html#iso`);
    await tally(page, 'iso', 5);
    await press(page, 'iso', 'clear');
    await press(page, 'iso', 'giveBack');
    await take(page, file, '#iso ol.lines');
    await page.close();
}

// Forty logs counted by tap at one length: the diameter buttons with their counts.
async function tapped(browser, origin, file) {
    const page = await phoneTab(browser);
    await open(page, `${origin}/index.html#gost`);
    const [taps] = cases.taps.filter((t) => t.calculator === 'gost');
    await press(page, 'gost', 'byTap');
    await enter(page, 'gost', 'length', taps.length);
    for (const diameter of taps.diameters) {
        await page.$eval(`#gost .diameters button[data-diameter="${diameter}"]`, (button) => button.click());
    }
    await take(page, file, '#gost .diameters');
    await page.close();
}

// The first page of a PDF drawn at 96 pixels to the inch (a CSS pixel each).
function printedPage(pdf, file) {
    const dir = mkdtempSync(join(tmpdir(), 'brusvol-printed-'));
    try {
        writeFileSync(join(dir, 'printed.pdf'), pdf);
        execFileSync('pdftoppm', ['-png', '-r', '96', '-f', '1', '-l', '1', '-singlefile',
            join(dir, 'printed.pdf'), join(out, file.replace(/\.png$/, ''))]);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
    console.log(`screenshots-web: ${file}`);
}

// The tally sheet of a short list, with a price, on the screen; and the same printed on A4: the
// browser's PDF of it, its first page drawn.
async function sheet(browser, origin, file, printedFile) {
    const page = await phoneTab(browser);
    await open(page, `${origin}/index.html#gost`);
    for (const [length, diameter, count] of [['3', '17', '3'], ['3,5', '17', '2'], ['4', '24', '5'], ['6', '30', '1']]) {
        await enter(page, 'gost', 'length', length);
        await enter(page, 'gost', 'diameter', diameter);
        await enter(page, 'gost', 'count', count);
        await press(page, 'gost', 'calculate');
    }
    await press(page, 'gost', 'sheet');
    await enter(page, 'gost', 'price', '4500');
    await take(page, file, '#gost .sheet table');
    // WebKit's driver cannot print, and its window cannot take an A4 page's height: no picture.
    if (typeof page.pdf === 'function') {
        await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
        printedPage(await page.pdf({ preferCSSPageSize: true }), printedFile);
    }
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
                if (scheme === 'light') {
                    await cannotRun(browser, blocked.origin, `${prefix}cannot-run.png`);
                    await longList(browser, server.origin, `${prefix}list-60.png`, 360, 640);
                    await longList(browser, server.origin, `${prefix}list-60-sideways.png`, 640, 360);
                    await emptyCount(browser, server.origin, `${prefix}error-empty-count.png`);
                    await givenBack(browser, server.origin, `${prefix}given-back.png`);
                    await tapped(browser, server.origin, `${prefix}taps-40.png`);
                    await sheet(browser, server.origin, `${prefix}sheet.png`, `${prefix}sheet-printed.png`);
                }
            } finally {
                await browser.close();
            }
        }
        const large = await launch('light', { fontSize: 32 });
        try {
            await largeText(large, server.origin, `${prefix}text-200.png`);
        } finally {
            await large.close();
        }
    }
} finally {
    await server.close();
    await blocked.close();
    rmSync(blockedDir, { recursive: true, force: true });
}
