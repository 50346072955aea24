// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' own harness, proved in the engine it drives: a canary page with a fault of every kind
// that the other tests look for, each of which the harness must report (a harness that reports
// nothing lets every page fault pass); and the test server's caching header, sent when asked.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { pathToFileURL } from 'node:url';
import { engine, launch, phonePage, serve } from './support.mjs';

// Thrown, rejected, logged, a worker's (over HTTP: no engine starts a worker from a file); a
// request to another origin (given in the address) that the policy allows, and one that it
// refuses. `canaryDone` once all have happened.
const script = `
const elsewhere = new URLSearchParams(location.search).get('elsewhere');
const waits = [fetch(elsewhere + 'allowed', { mode: 'no-cors' }).catch(() => {})];
const refused = new Image();
refused.src = elsewhere + 'refused.png';
if (location.protocol !== 'file:') {
  const worker = new Worker('failing-worker.js');
  waits.push(new Promise((done) => worker.addEventListener('error', done)));
}
console.error('canary: console error');
Promise.reject(new Error('canary: unhandled rejection'));
setTimeout(() => { throw new Error('canary: uncaught error'); }, 0);
Promise.all(waits).then(() => setTimeout(() => { window.canaryDone = true; }, 200));
`;

// The policy has the shape of the page's own: a script-src beside the default-src.
const policy = "default-src 'self'; " +
    `script-src 'self' 'sha256-${createHash('sha256').update(script).digest('base64')}'; ` +
    "connect-src 'self' http://localhost:*; base-uri 'none'";

const canaryPage = `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="${policy}">
<title>Canary</title>
</head>
<body>
<p>Every fault of this page must be reported.</p>
<script>${script}</script>
</body>
</html>
`;

let browser, dir;
before(async () => {
    dir = mkdtempSync(join(tmpdir(), 'brusvol-canary-'));
    writeFileSync(join(dir, 'canary.html'), canaryPage);
    writeFileSync(join(dir, 'failing-worker.js'), "throw new Error('canary: the worker failed');\n");
    browser = await launch();
});
after(async () => {
    await browser?.close();
    rmSync(dir, { recursive: true, force: true });
});

// What the page's faults must leave in page.errors (a pattern) or page.requests (an address).
function faults(elsewhere, fromFile) {
    // WebKit keeps back the message of an uncaught error in a page from a file.
    const uncaught = engine === 'webkit' && fromFile ? /^Script error\.$/ : /canary: uncaught error/;
    return [
        ['an uncaught error', 'errors', uncaught],
        ['an unhandled rejection', 'errors', /canary: unhandled rejection/],
        ['a console error', 'errors', /canary: console error/],
        ...(fromFile ? [] : [['a worker that fails', 'errors', /canary: the worker failed/]]),
        ['a request to another origin', 'requests', `${elsewhere}allowed`],
        ['a request to another origin that the policy refuses', 'requests', `${elsewhere}refused.png`],
    ];
}

function unreported(page, expected) {
    return expected.filter(([, where, wanted]) => !page[where].some((seen) => (typeof wanted === 'string'
        ? seen === wanted : wanted.test(seen)))).map(([fault]) => fault);
}

describe('the harness reports every fault of the canary page', () => {
    let server;
    before(async () => { server = await serve(dir); });
    after(async () => { await server?.close(); });

    const where = {
        'over HTTP': () => `${server.origin}/canary.html`,
        'from a file': () => pathToFileURL(join(dir, 'canary.html')).href,
    };
    for (const [name, url] of Object.entries(where)) {
        it(name, async () => {
            const elsewhere = `http://localhost:${new URL(server.origin).port}/`;
            const page = await phonePage(browser);
            await page.goto(`${url()}?elsewhere=${encodeURIComponent(elsewhere)}`, { waitUntil: 'load' });
            await page.waitForFunction(() => window.canaryDone === true);
            const expected = faults(elsewhere, name === 'from a file');
            assert.deepEqual(unreported(page, expected), [],
                `reported errors: ${JSON.stringify(page.errors)}; requests: ${JSON.stringify(page.requests)}`);
            await page.close();
        });
    }
});

// The header as the browser receives it, read by the page itself.
it('the test server sends a caching header when asked, and only then; an option of another name fails', async () => {
    const cachingOf = async (server) => {
        const page = await phonePage(browser);
        await page.goto(`${server.origin}/failing-worker.js`, { waitUntil: 'load' });
        const header = await page.evaluate(async () => (await fetch('failing-worker.js', { cache: 'no-store' }))
            .headers.get('Cache-Control'));
        await page.close();
        await server.close();
        return header;
    };
    assert.equal(await cachingOf(await serve(dir, { maxAge: 600 })), 'max-age=600');
    assert.equal(await cachingOf(await serve(dir)), null);
    await assert.rejects(serve(dir, { maxage: 600 }), /no option maxage/);
});
