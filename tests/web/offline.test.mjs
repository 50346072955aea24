// SPDX-License-Identifier: GPL-3.0-or-later
// The page installed on a phone: Chromium finds it installable, its service worker serves every
// file once the network is gone, and a new build reaches the user on a later visit.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, it } from 'node:test';
import {
    calculators, cases, launch, onlyIn, open, phonePage, press, runSequence, serve, show, webDir,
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
    skip: onlyIn(['chromium'], 'the installability check is the DevTools Protocol\'s'),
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
        await server.close();  // the server gone, and the connection to it
        await page.setOfflineMode(true);  // where the driver can (not WebKit's)

        // The start address as the home screen opens it, and the page by its name.
        for (const path of ['/', '/index.html']) {
            await open(page, `${server.origin}${path}#iso`);
            for (const calculator of calculators) {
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

it('a new build reaches the user on a later visit', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'brusvol-web-'));
    cpSync(webDir, dir, { recursive: true });
    const server = await serve(dir);
    const context = await browser.createBrowserContext();
    try {
        const page = await phonePage(context);
        await visit(page, `${server.origin}/index.html`);
        const cacheBefore = await page.evaluate(() => caches.keys());

        // A new build: another page text, and so another cache name in the worker.
        const index = readFileSync(join(dir, 'index.html'), 'utf8');
        writeFileSync(join(dir, 'index.html'), index.replace('<title>Brusvol</title>', '<title>Brusvol новый</title>'));
        const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
        const renamed = worker.replace(/(const CACHE = ['"][^'"]*)(['"])/, '$1-new$2');
        assert.notEqual(renamed, worker, 'no cache name found in sw.js');
        writeFileSync(join(dir, 'sw.js'), renamed);

        // The next visit finds the new worker, which fills its cache and takes the old one away.
        await open(page, `${server.origin}/index.html`);
        await page.waitForFunction(async (old) => {
            const names = await caches.keys();
            return names.length === 1 && !old.includes(names[0]);
        }, { polling: 100, timeout: 20000 }, cacheBefore);
        await open(page, `${server.origin}/index.html`);
        assert.equal(await page.title(), 'Brusvol новый');
        await page.close();
    } finally {
        await context.close();
        await server.close();
        rmSync(dir, { recursive: true, force: true });
    }
});
