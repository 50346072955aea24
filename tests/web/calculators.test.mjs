// SPDX-License-Identifier: GPL-3.0-or-later
// Every sequence of the shared table of cases on the three calculators, on a phone: the page
// served over HTTP and the self-contained brusvol.html opened from a file. Neither asks for
// anything beyond its own origin or file.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
    calculators, cases, launch, open, phonePage, press, runSequence, serve, show, state, webDir,
} from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Runs the whole table on the page at url; returns the page for further checks.
async function runTable(url) {
    const page = await phonePage(browser);
    await open(page, url);
    for (const calculator of calculators) {
        await show(page, calculator);
        for (const sequence of cases[calculator]) {
            await press(page, calculator, 'clear');
            await runSequence(page, calculator, sequence);
        }
    }
    return page;
}

describe('the table of cases', () => {
    it('over HTTP, asking nothing of any other origin', async () => {
        const server = await serve();
        try {
            const page = await runTable(`${server.origin}/index.html`);
            const elsewhere = page.requests.filter((url) => !url.startsWith(`${server.origin}/`));
            assert.deepEqual(elsewhere, []);
            assert.deepEqual(page.errors, []);
            await page.close();
        } finally {
            await server.close();
        }
    });

    it('in brusvol.html from a file, asking for nothing else', async () => {
        const url = pathToFileURL(join(webDir, 'brusvol.html')).href;
        const page = await runTable(url);
        const others = page.requests.filter((u) => u !== url && !/^(data|blob):/.test(u));
        assert.deepEqual(others, []);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

// Each calculator keeps its own list: a calculation in one leaves the others as they were, and
// the clear action empties only its own.
it('each calculator keeps its own list', async () => {
    const server = await serve();
    try {
        const page = await phonePage(browser);
        await open(page, `${server.origin}/index.html#board`);
        const [first] = cases.board[0].steps;
        await runSequence(page, 'board', { name: 'first step', steps: [first] });
        await show(page, 'iso');
        const [isoFirst] = cases.iso[0].steps;
        await runSequence(page, 'iso', { name: 'first step', steps: [isoFirst] });
        await press(page, 'iso', 'clear');
        assert.deepEqual(await state(page, 'iso'), { lines: [], total: '___', undoOffered: false });
        await show(page, 'board');
        assert.deepEqual(await state(page, 'board'), { lines: [first.line], total: first.total, undoOffered: false });
        await page.close();
    } finally {
        await server.close();
    }
});
