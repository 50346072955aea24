// SPDX-License-Identifier: GPL-3.0-or-later
// A browser that cannot run the calculators (WebAssembly refused by the page's policy or missing,
// the logic's script not loaded, no JavaScript): the page says so in Russian where the
// calculators stand, and leaves nothing that would do nothing.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { applyMediaRules } from './media.mjs';
import { launch, phonePage, serve, webDir } from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// A copy of the edition with one file changed; removed after the test.
function editionWith(change) {
    const dir = mkdtempSync(join(tmpdir(), 'brusvol-web-'));
    cpSync(webDir, dir, { recursive: true });
    change(dir);
    return dir;
}

function edit(dir, name, from, to) {
    const path = join(dir, name);
    const text = readFileSync(path, 'utf8');
    const changed = text.replace(from, to);
    assert.notEqual(changed, text, `${name}: no ${from}`);
    writeFileSync(path, changed);
}

const withoutWasmEval = (name) => (dir) => edit(dir, name, / 'wasm-unsafe-eval'|'wasm-unsafe-eval' /, '');

const heading = 'Калькуляторы не работают в этом браузере';

// What the page shows: the visible alerts' and headings' texts, the parts of the calculators that
// can be seen, and every control that can (and so can be tapped or reached by Tab).
function shown(page) {
    return page.evaluate(() => {
        const seen = { visibilityProperty: true, checkVisibilityCSS: true };  // visibility: hidden too
        const visible = (selector) => [...document.querySelectorAll(selector)].filter((e) => e.checkVisibility(seen));
        const name = (e) => e.id || e.getAttribute('name') || e.getAttribute('href') || e.tagName.toLowerCase();
        return {
            alerts: visible('[role="alert"]').map((e) => e.innerText.replace(/\s+/g, ' ').trim()),
            headings: visible('h2').map((e) => e.textContent),
            parts: visible('nav, main > section, footer').map(name),
            controls: visible('a[href], button, input, select, textarea, [tabindex]:not([tabindex="-1"])').map(name),
        };
    });
}

// Opens url, where the logic cannot start, and waits for the page to give up on it.
async function openFailing(url) {
    const page = await phonePage(browser);
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.brusvolReady !== undefined);
    const outcome = await page.evaluate(() => window.brusvolReady.then(() => 'ready', () => 'failed'));
    assert.equal(outcome, 'failed', 'the page says it is ready');
    return page;
}

describe('where the logic cannot start, the page says what the browser lacks', () => {
    const cases = [
        { name: "a policy without 'wasm-unsafe-eval'", lacks: /WebAssembly/, change: withoutWasmEval('index.html') },
        { name: "brusvol.html from a file, its policy without 'wasm-unsafe-eval'", lacks: /WebAssembly/,
            change: withoutWasmEval('brusvol.html'), file: 'brusvol.html' },
        // The browser itself has nothing to report here: nor has the page, its failure handled.
        { name: 'no WebAssembly at all', lacks: /WebAssembly/, errors: [], change: (dir) => {
            writeFileSync(join(dir, 'no-wasm.js'), 'delete globalThis.WebAssembly;\n');
            edit(dir, 'index.html', '<script src="background.js"', '<script src="no-wasm.js"></script>\n$&');
        } },
        { name: "the logic's script missing", lacks: /brusvol-logic\.js/,
            change: (dir) => unlinkSync(join(dir, 'brusvol-logic.js')) },
        { name: "the logic's WebAssembly missing", lacks: /brusvol-logic\.js/,
            change: (dir) => unlinkSync(join(dir, 'brusvol-logic.wasm')) },
    ];
    const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

    for (const { name, lacks, errors, change, file } of cases) {
        it(name, async () => {
            const dir = editionWith(change);
            const server = file ? null : await serve(dir);
            try {
                const page = await openFailing(file ? pathToFileURL(join(dir, file)).href
                    : `${server.origin}/index.html#board`);
                const { alerts, headings, parts, controls } = await shown(page);
                assert.equal(alerts.length, 1, `alerts: ${JSON.stringify(alerts)}`);
                assert.ok(alerts[0].startsWith(heading), alerts[0]);
                assert.match(alerts[0], lacks);
                assert.deepEqual({ headings, parts, controls }, { headings: [heading], parts: [], controls: [] });
                if (errors) assert.deepEqual(page.errors, errors);
                // A tab's address brings no calculator back.
                await page.evaluate(() => { location.hash = '#gost'; });
                const later = await shown(page);
                assert.deepEqual({ parts: later.parts, controls: later.controls }, { parts: [], controls: [] });

                await page.evaluate(axeSource);
                const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
                    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
                assert.deepEqual(violations, []);
                await page.close();
            } finally {
                await server?.close();
                rmSync(dir, { recursive: true, force: true });
            }
        });
    }
});

// The page as it stands before its script has run, and as a browser without JavaScript shows it
// (its `scripting: none` style applied and the <noscript> content put in place).
describe('without the page\'s script', () => {
    const noScripts = (dir) => edit(dir, 'index.html', /<script src="[^"]*" defer><\/script>\n/g, '');
    let dir, server;
    before(async () => {
        dir = editionWith(noScripts);
        server = await serve(dir);
    });
    after(async () => {
        await server?.close();
        rmSync(dir, { recursive: true, force: true });
    });

    it('until the script has run, there is no empty picker and no button to press', async () => {
        const page = await phonePage(browser);
        await page.goto(`${server.origin}/index.html`, { waitUntil: 'load' });
        const { alerts, parts, controls } = await shown(page);
        assert.deepEqual({ alerts, parts, controls }, { alerts: [], parts: ['iso', 'footer'], controls: [] });
        await page.close();
    });

    it('without JavaScript, <noscript> says that the calculators need it', async () => {
        const page = await phonePage(browser);
        await page.goto(`${server.origin}/index.html`, { waitUntil: 'load' });
        await applyMediaRules(page, /\(scripting: none\)/);
        await page.evaluate(() => {
            for (const noscript of document.querySelectorAll('noscript')) {
                const parsed = new DOMParser().parseFromString(noscript.textContent, 'text/html');
                noscript.replaceWith(...parsed.body.childNodes);
            }
        });
        const { headings, parts, controls } = await shown(page);
        assert.deepEqual({ headings, parts, controls }, { headings: [heading], parts: [], controls: [] });
        const text = await page.$eval('main', (main) => main.innerText);
        assert.match(text, /JavaScript/);
        await page.close();
    });
});
