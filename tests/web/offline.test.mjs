// SPDX-License-Identifier: GPL-3.0-or-later
// The page installed on a phone: Chromium finds it installable, its service worker serves every
// file once the network is gone, and a new build reaches the user on a later visit.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, it } from 'node:test';
import {
    calculators, cases, gap, launch, open, phonePage, press, runSequence, serve, show, webDir,
} from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Opens url and waits until the service worker controls the page, its files cached.
async function visit(page, url) {
    await open(page, url);
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
            await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
        }
    });
}

it('Chromium finds the page installable', {
    skip: gap('installability'),
}, async () => {
    const server = await serve();
    try {
        const page = await phonePage(browser);
        await visit(page, `${server.origin}/index.html`);
        const session = await page.createCDPSession();
        const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        const { url } = await session.send('Page.getAppManifest');
        assert.equal(url, `${server.origin}/manifest.webmanifest`);
        await page.close();
    } finally {
        await server.close();
    }
});

it('after the first visit, the service worker serves every file with the network gone', async () => {
    const server = await serve();
    const context = await browser.createBrowserContext();
    try {
        const page = await phonePage(context);
        await visit(page, `${server.origin}/index.html`);
        // Online, what the worker does not keep (the one-file page) comes from the network.
        assert.equal(await page.evaluate(() => fetch('brusvol.html').then((r) => r.ok, () => false)), true);
        await server.close();  // the server gone, and the connection to it
        await page.setOfflineMode(true);  // where the driver can (not WebKit's)

        // The start address as the home screen opens it, the page by its name, and each with a
        // query, as messengers and mail hand links on: every calculator on the first two, the
        // one the address shows on the others.
        const addresses = [
            ['/#iso', calculators], ['/index.html#iso', calculators],
            ['/?from=home', ['iso']], ['/index.html?utm_source=messenger&utm_medium=share#board', ['board']],
        ];
        for (const [address, used] of addresses) {
            await open(page, `${server.origin}${address}`);
            for (const calculator of used) {
                await show(page, calculator);
                await press(page, calculator, 'clear');
                await runSequence(page, calculator, cases[calculator][0]);
            }
        }
        // Each file of the edition; brusvol.html travels on its own, sw.js is the worker itself.
        const files = readdirSync(webDir).filter((name) => !['brusvol.html', 'sw.js'].includes(name));
        const failed = await page.evaluate(async (names) => {
            const answers = await Promise.all(names.map((name) => fetch(name).then((r) => r.ok, () => false)));
            return names.filter((name, i) => !answers[i]);
        }, files);
        assert.deepEqual(failed, []);
        await page.close();
    } finally {
        await context.close();
    }
});

// A copy of the edition to publish and change, removed with the test.
function editionCopy() {
    const dir = mkdtempSync(join(tmpdir(), 'brusvol-web-'));
    cpSync(webDir, dir, { recursive: true });
    return dir;
}

// The cache name the edition in dir fills.
function cacheName(dir) {
    const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
    const found = /const CACHE = (['"][^'"]*['"])/.exec(worker);
    assert.ok(found, 'no cache name found in sw.js');
    return JSON.parse(found[1].replace(/^'|'$/g, '"'));
}

// A new build in dir: another page title, and so another cache name in the worker.
function publish(dir, title) {
    const index = readFileSync(join(dir, 'index.html'), 'utf8');
    writeFileSync(join(dir, 'index.html'), index.replace(/<title>[^<]*<\/title>/, `<title>${title}</title>`));
    const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
    writeFileSync(join(dir, 'sw.js'), worker.replace(/(const CACHE = ['"][^'"]*)(['"])/, `$1-${title.length}$2`));
}

const cachesNow = (page) => page.evaluate(async () => (await caches.keys()).sort());

// The next visits find the new worker, which fills its cache and drops the old one; then the new
// page is served.
async function awaitUpdate(page, url, dir) {
    const wanted = cacheName(dir);
    await open(page, url);
    await page.waitForFunction(async (name) => {
        const cache = await caches.open(name);
        return (await cache.keys()).length > 0 && navigator.serviceWorker.controller !== null;
    }, { polling: 100, timeout: 60000 }, wanted);
    // (the new worker has its cache: once none is installing or waiting, the active one is it)
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) =>
        r.installing === null && r.waiting === null && r.active?.state === 'activated'),
    { polling: 100, timeout: 60000 });
    await open(page, url);
}

// A host's caching headers keep the old files in the browser's HTTP cache: the new worker must
// still fetch the new ones.
it('a new build reaches the user on a later visit, though the host lets browsers cache its files', async () => {
    const dir = editionCopy();
    const server = await serve(dir, { maxAge: 3600 });
    const context = await browser.createBrowserContext();
    try {
        const page = await phonePage(context);
        const url = `${server.origin}/index.html`;
        await visit(page, url);
        const before = cacheName(dir);
        publish(dir, 'Brusvol новый');
        await awaitUpdate(page, url, dir);
        await page.waitForFunction((old) => caches.keys().then((names) => !names.includes(old)),
            { polling: 100, timeout: 60000 }, before);
        assert.deepEqual(await cachesNow(page), [cacheName(dir)]);
        assert.equal(await page.title(), 'Brusvol новый');
        await page.close();
    } finally {
        await context.close();
        await server.close();
        rmSync(dir, { recursive: true, force: true });
    }
});

it('a new build published while the phone is offline: the old one serves, the new one comes back online', async () => {
    const dir = editionCopy();
    const server = await serve(dir);
    const context = await browser.createBrowserContext();
    try {
        const page = await phonePage(context);
        const url = `${server.origin}/index.html`;
        await visit(page, url);
        const first = cacheName(dir);
        server.reachable = false;
        publish(dir, 'Brusvol новый');
        await open(page, url);
        await show(page, 'board');
        await runSequence(page, 'board', cases.board[0]);
        assert.equal(await page.title(), 'Brusvol');
        assert.deepEqual(await cachesNow(page), [first]);

        server.reachable = true;
        await awaitUpdate(page, url, dir);
        assert.equal(await page.title(), 'Brusvol новый');
        await page.close();
    } finally {
        await context.close();
        await server.close();
        rmSync(dir, { recursive: true, force: true });
    }
});

// Two editions published on one origin (a beta beside the release) share its caches: each keeps
// its own offline copy when the other is visited or updated.
it('two editions on one origin keep each other\'s offline copies', async () => {
    const release = editionCopy();
    const beta = editionCopy();
    publish(beta, 'Brusvol бета');
    const server = await serve({ '/brusvol/': release, '/brusvol-beta/': beta });
    const context = await browser.createBrowserContext();
    try {
        const page = await phonePage(context);
        const at = (path) => `${server.origin}${path}index.html`;
        await visit(page, at('/brusvol/'));
        await visit(page, at('/brusvol-beta/'));
        assert.deepEqual(await cachesNow(page), [cacheName(release), cacheName(beta)].sort());

        publish(release, 'Brusvol новый');
        await awaitUpdate(page, at('/brusvol/'), release);
        await page.waitForFunction((n) => caches.keys().then((names) => names.length === n),
            { polling: 100, timeout: 60000 }, 2);
        assert.deepEqual(await cachesNow(page), [cacheName(release), cacheName(beta)].sort());

        // Each still opens with the network gone.
        server.reachable = false;
        for (const [path, title] of [['/brusvol/', 'Brusvol новый'], ['/brusvol-beta/', 'Brusvol бета']]) {
            await open(page, at(path));
            assert.equal(await page.title(), title, path);
        }
        await page.close();
    } finally {
        await context.close();
        await server.close();
        rmSync(release, { recursive: true, force: true });
        rmSync(beta, { recursive: true, force: true });
    }
});
