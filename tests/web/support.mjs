// SPDX-License-Identifier: GPL-3.0-or-later
// What the web edition's tests share: the built page served from 127.0.0.1, a browser engine
// (BRUSVOL_BROWSER: chromium, the default, firefox or webkit; browsers/ drives each), a phone's
// viewport, and the page's controls by the names of tests/cases/calculators.json.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchChromium } from './browsers/chromium.mjs';
import { launchFirefox, watchFirefoxPage } from './browsers/firefox.mjs';
import { withRecorder } from './browsers/recorder.mjs';
import { launchWebKit } from './browsers/webkit.mjs';
import { engine } from './engine-gaps.mjs';
import { webKitTabs } from './browsers/webkit-tabs.mjs';

export { chromiumFlags, chromiumPath } from './browsers/chromium.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// The built edition: BRUSVOL_WEB_DIR, or build/web of this source tree.
export const webDir = resolve(process.env.BRUSVOL_WEB_DIR || join(here, '..', '..', 'build', 'web'));
if (!existsSync(join(webDir, 'index.html')) || !existsSync(join(webDir, 'brusvol.html'))) {
    throw new Error(`no web edition in ${webDir} (make web builds it; BRUSVOL_WEB_DIR names another)`);
}

// The engine's driver. WebKit's sees no console: there the page records its own errors and
// requests (browsers/recorder.mjs), which serve() puts into every page it serves. Firefox's does
// not tell of the requests that the page's policy refused: its watch() has each tab tell of them.
const engines = {
    chromium: { launch: launchChromium },
    firefox: { launch: launchFirefox, watch: watchFirefoxPage },
    webkit: { launch: launchWebKit, recordsInPage: true },
};
export { engine, gap } from './engine-gaps.mjs';

// The colour schemes a browser can be launched in, by the media query that each one matches.
export const schemes = {
    light: '(prefers-color-scheme: light)',
    dark: '(prefers-color-scheme: dark)',
    'forced colours': '(forced-colors: active)',
};

export const cases = JSON.parse(readFileSync(join(here, '..', 'cases', 'calculators.json'), 'utf8'));
export const calculators = ['iso', 'gost', 'board'];

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon', '.txt': 'text/plain; charset=utf-8',
};

// A static server on 127.0.0.1, as any static host serves it (compressed where the browser asks).
// dirs is one folder served at the root, or folders by the paths they are published at
// ({ '/brusvol/': a, '/brusvol-beta/': b }); maxAge has every answer cached by the browser for so
// many seconds, as a host's caching headers do. reachable = false fails every request as a lost
// network would; close() cuts it off, open connections too. An option of another name fails: a
// test's wish that nothing heeds would let it pass untried.
const serveOptions = { maxAge: 0 };
export async function serve(dirs = webDir, options = {}) {
    const unknown = Object.keys(options).filter((name) => !Object.hasOwn(serveOptions, name));
    if (unknown.length > 0) throw new Error(`serve() has no option ${unknown.join(', ')}`);
    const { maxAge } = { ...serveOptions, ...options };
    const sockets = new Set();
    const mounts = Object.entries(typeof dirs === 'string' ? { '/': dirs } : dirs);
    const served = { reachable: true };
    const server = createServer((request, response) => {
        if (!served.reachable) {
            request.socket.destroy();
            return;
        }
        const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
        // What a browser asks for beside a document without an icon (openEmpty's image), answered
        // with nothing, as many hosts do: no 404 in the console of a test.
        if (path === '/favicon.ico') {
            response.writeHead(204).end();
            return;
        }
        const [prefix, dir] = mounts.find(([at]) => path.startsWith(at)) ?? [];
        if (!dir) {
            response.writeHead(404).end();
            return;
        }
        let file = normalize(join(dir, path.slice(prefix.length)));
        if (!file.startsWith(dir + sep) && file !== dir) {
            response.writeHead(403).end();
            return;
        }
        if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
        if (!existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        const type = types[extname(file)] || 'application/octet-stream';
        const headers = { 'Content-Type': type };
        if (maxAge > 0) headers['Cache-Control'] = `max-age=${maxAge}`;
        let body = readFileSync(file);
        if (engines[engine].recordsInPage && type.startsWith('text/html')) body = withRecorder(String(body));
        if (/gzip/.test(request.headers['accept-encoding'] ?? '') && !type.startsWith('image/png')) {
            response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
            response.end(gzipSync(body));
        } else {
            response.writeHead(200, headers);
            response.end(body);
        }
    });
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    await new Promise((done) => server.listen(0, '127.0.0.1', done));
    return Object.assign(served, {
        origin: `http://127.0.0.1:${server.address().port}`,
        close: () => new Promise((done) => {
            server.close(done);
            for (const socket of sockets) socket.destroy();
        }),
    });
}

// The engine's browser with a fresh profile, removed on close, in the browser's language given
// (Russian) and, given one of schemes (options.scheme), its every tab in that colour scheme;
// options.fontSize sets the browser's own default font size in px, as its reader would.
// Chromium and Firefox take a profile folder to keep instead (options.profile), so that a second
// launch finds what the first kept; WebKit's driven browser keeps nothing (runPlainWebKit does).
export function launch(language = 'ru-RU', options = {}) {
    return engines[engine].launch(language, options);
}

// Where a test's tabs share their storage, as a phone's tabs of one browser do: the browser
// itself in Chromium and Firefox; in WebKit, whose pages share nothing, windows of one MiniBrowser.
export function tabsSharingStorage(browser) {
    return engine === 'webkit' ? webKitTabs(browser) : browser;
}

// A phone's tab, 360 x 640 at a pixel ratio of 2, with touch where the engine emulates it
// (Chromium; Firefox's taps are touches all the same, WebKitGTK's driver clicks); page.requests
// holds every URL it asked for, page.errors every uncaught script error and console error.
export async function phonePage(browserOrContext) {
    const page = await browserOrContext.newPage();
    await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    page.requests = [];
    page.errors = [];
    page.on('request', (request) => page.requests.push(request.url()));
    page.on('pageerror', (error) => page.errors.push(String(error)));
    page.on('console', (message) => {
        if (message.type() === 'error') page.errors.push(message.text());
    });
    await engines[engine].watch?.(page, (url) => page.requests.push(url));
    return page;
}

// Goes to url and waits for the logic to be loaded.
export async function open(page, url) {
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.brusvolReady !== undefined);
    await page.evaluate(() => window.brusvolReady);
}

// Goes to url as open() does, with no list kept: the pages of one browser share their origin's
// storage, so what an earlier test kept there is cleared first. Over HTTP that is done on a
// document of the origin that runs nothing, its icon (the page's worker, cut short by a reload,
// would leave Firefox's console an error); a file is loaded, cleared and loaded again.
export async function openEmpty(page, url) {
    if (/^https?:/.test(url)) {
        await page.goto(new URL('icon-192.png', url).href, { waitUntil: 'load' });
        await page.evaluate(() => localStorage.clear());
        await open(page, url);
        return;
    }
    await open(page, url);
    const kept = await page.evaluate(() => {
        const any = localStorage.length > 0;
        localStorage.clear();
        return any;
    });
    if (kept) {
        await page.reload({ waitUntil: 'load' });
        await page.evaluate(() => window.brusvolReady);
    }
}

// Shows a calculator as a user does, through the navigation.
export async function show(page, calculator) {
    await tap(await page.$(`nav a[href="#${calculator}"]`));
    await page.waitForFunction((id) => document.getElementById(id).checkVisibility(), {}, calculator);
}

// Puts text into a field as a user's keyboard or paste would: a list's item is picked, an edit's
// whole text is replaced in one input. Returns what the field then holds.
export async function enter(page, calculator, name, text) {
    const selector = `#${calculator} [name="${name}"]`;
    const tag = await page.$eval(selector, (field) => field.tagName);
    if (tag === 'SELECT') {
        await page.select(selector, text);
    } else {
        await page.focus(selector);
        await page.$eval(selector, (field) => field.select());
        if (text === '') await page.keyboard.press('Backspace');
        else await page.evaluate((t) => document.execCommand('insertText', false, t), text);
    }
    return page.$eval(selector, (field) => field.value);
}

export async function press(page, calculator, name) {
    const button = await page.$(`#${calculator} button[name="${name}"]`);
    assert.ok(button, `no button ${name} in #${calculator}`);
    await tap(button);
}

// Taps an element as a thumb does, once it is scrolled to the middle of the screen; fails where
// something else (a bar fixed over the page) would take the tap.
export async function tap(element) {
    const hit = await element.evaluate((target) => {
        target.scrollIntoView({ block: 'center', behavior: 'instant' });
        const box = target.getBoundingClientRect();
        const top = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
        return target.contains(top) ? '' : top?.outerHTML.slice(0, 80) ?? 'nothing';
    });
    assert.equal(hit, '', 'the tap would land elsewhere');
    await element.tap();
}

// What a calculator shows: its list's lines, its total, whether it offers the undo.
export async function state(page, calculator) {
    return page.$eval(`#${calculator}`, (section) => {
        const undo = section.querySelector('button[name="undo"]');
        return {
            lines: [...section.querySelectorAll('ol.lines > li')].map((li) => li.textContent),
            total: section.querySelector('output[name="total"]').textContent,
            undoOffered: undo !== null && undo.checkVisibility(),
        };
    });
}

// The message dialog as it stands: its text (an error's heading) and the logic's own text beneath
// it (null where none shows).
export async function dialog(page) {
    return page.$eval('dialog#message', (box) => ({
        open: box.open,
        kind: box.dataset.kind,
        role: box.getAttribute('role') || 'dialog',
        title: box.querySelector('#message-title').textContent,
        text: box.querySelector('#message-text').textContent,
        detail: box.querySelector('#message-detail').checkVisibility()
            ? box.querySelector('#message-detail').textContent : null,
    }));
}

export async function waitDialog(page, open) {
    await page.waitForFunction((want) => document.getElementById('message').open === want, {}, open);
}

// Runs one sequence of the table on a calculator that shows an empty list, or the state given
// (what an earlier part of the sequence left), checking every step; where names the sequence in
// failures. Returns what the calculator then shows.
export async function runSequence(page, calculator, sequence, from = { lines: [], total: '___', undoOffered: false }) {
    const expected = structuredClone(from);
    assert.deepEqual(await state(page, calculator), expected, `${sequence.name}: not as expected at first`);
    for (const [i, step] of sequence.steps.entries()) {
        const where = `${calculator}: ${sequence.name}: step ${i + 1} (${step.press})`;
        for (const [name, text] of Object.entries(step.fields || {})) {
            assert.equal(await enter(page, calculator, name, text), text, `${where}: field ${name}`);
        }
        await press(page, calculator, step.press);
        if (step.error !== undefined || step.message !== undefined) {
            await waitDialog(page, true);
            const failed = step.error !== undefined;
            assert.deepEqual(await dialog(page), {
                open: true, kind: failed ? 'error' : 'info', role: failed ? 'alertdialog' : 'dialog',
                title: 'Brusvol', text: failed ? step.heading : step.message, detail: failed ? step.error : null,
            }, where);
            await tap(await page.$('dialog#message button[name="ok"]'));
            await waitDialog(page, false);
        } else {
            if (step.press === 'undo') expected.lines.pop();
            else expected.lines.push(step.line);
            expected.total = step.total;
            if (calculator !== 'board') expected.undoOffered = step.press === 'calculate';
        }
        assert.deepEqual(await state(page, calculator), expected, where);
    }
    return expected;
}

// Fills a calculator's list as a user would: the fields of its table's first calculation, then the
// calculation again with each count from 1 to lines.
export async function tally(page, calculator, lines) {
    const [first] = cases[calculator][0].steps;
    for (const [name, text] of Object.entries(first.fields)) await enter(page, calculator, name, text);
    for (let i = 1; i <= lines; ++i) {
        await enter(page, calculator, 'count', String(i));
        await press(page, calculator, 'calculate');
    }
}
