// SPDX-License-Identifier: GPL-3.0-or-later
// Counting logs by tap: the diameter buttons of the two log calculators give the lines, total and
// pieces that the same logs give entered one by one in the form; a log taken back from a diameter;
// each tap shown on its button and said to a screen reader; one list either way.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { cases, enter, launch, openEmpty, phonePage, press, serve, state, tap } from './support.mjs';

let browser, server;
before(async () => {
    browser = await launch();
    server = await serve();
});
after(async () => {
    await browser?.close();
    await server?.close();
});

async function phoneAt(calculator) {
    const page = await phonePage(browser);
    await openEmpty(page, `${server.origin}/index.html#${calculator}`);
    return page;
}

const pieces = (page, calculator) => page.$eval(`#${calculator} output[name="pieces"]`, (o) => o.textContent);
const buttonOf = (page, calculator, diameter) => page.$(`#${calculator} .diameters button[data-diameter="${diameter}"]`);
const countOn = (page, calculator, diameter) => page.$eval(
    `#${calculator} .diameters button[data-diameter="${diameter}"]`, (b) => [b.querySelector('.count').textContent, b.getAttribute('aria-label')]);
const spoken = (page) => page.$eval('#announce', (region) => region.textContent);

async function byTap(page, calculator, length) {
    await press(page, calculator, 'byTap');
    await enter(page, calculator, 'length', length);
}

describe('counting by tap', () => {
    for (const taps of cases.taps) {
        it(`${taps.name}: the total of the form, each tap on its button`, async () => {
            const { calculator, length, diameters } = taps;
            const form = await phoneAt(calculator);
            for (const diameter of diameters) {
                await enter(form, calculator, 'length', length);
                await enter(form, calculator, 'diameter', diameter);
                await enter(form, calculator, 'count', '1');
                await press(form, calculator, 'calculate');
            }
            const entered = await state(form, calculator);
            assert.equal(entered.total, taps.total, 'by the form');
            await form.close();

            const page = await phoneAt(calculator);
            await byTap(page, calculator, length);
            const counted = new Map();
            for (const diameter of diameters) {
                await tap(await buttonOf(page, calculator, diameter));
                counted.set(diameter, (counted.get(diameter) ?? 0) + 1);
                const n = String(counted.get(diameter));
                // A tap is answered within its click; some drivers return before the click is.
                await page.waitForFunction((selector, want) => document.querySelector(selector)
                    .querySelector('.count').textContent === want, { timeout: 2000 },
                `#${calculator} .diameters button[data-diameter="${diameter}"]`, n).catch(() => {});
                assert.deepEqual(await countOn(page, calculator, diameter), [n, `${diameter} см: ${n}`]);
                assert.equal(await spoken(page), `${diameter} см: ${n}`);
            }
            assert.deepEqual(await state(page, calculator), entered, 'by tap');
            assert.equal(await pieces(page, calculator), taps.pieces);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    it('a log taken back from a diameter: its last line off, the rest computed again', async () => {
        const taps = cases.taps[1];
        const { calculator, length, diameters, takeBack } = taps;
        const page = await phoneAt(calculator);
        await byTap(page, calculator, length);
        for (const diameter of diameters) await tap(await buttonOf(page, calculator, diameter));
        const before = await state(page, calculator);
        const [had] = await countOn(page, calculator, takeBack.diameter);
        await press(page, calculator, 'takeBack');
        await tap(await buttonOf(page, calculator, takeBack.diameter));
        const afterwards = await state(page, calculator);
        assert.equal(afterwards.total, takeBack.total);
        assert.equal(await pieces(page, calculator), takeBack.pieces);
        assert.equal((await countOn(page, calculator, takeBack.diameter))[0], String(Number(had) - 1));
        // The last line of that diameter is the one gone; every other line stays in its order.
        const last = before.lines.findLastIndex((line) => line.includes(`диаметром ${takeBack.diameter}см`));
        assert.deepEqual(afterwards.lines, before.lines.filter((_, i) => i !== last));
        // A diameter with no log in the list takes nothing off.
        const none = ['16', '17', '18'].find((d) => !diameters.includes(d)) ?? null;
        if (none) {
            await tap(await buttonOf(page, calculator, none));
            assert.deepEqual(await state(page, calculator), afterwards);
        }
        await page.close();
    });

    it('the form and the buttons keep one list, the undo and the even diameters alone', async () => {
        const page = await phoneAt('iso');
        const [first] = cases.iso[0].steps;
        for (const [name, text] of Object.entries(first.fields)) await enter(page, 'iso', name, text);
        await press(page, 'iso', 'calculate');
        await byTap(page, 'iso', '3,5');
        assert.deepEqual(await countOn(page, 'iso', '20'), ['4', '20 см: 4']);
        await tap(await buttonOf(page, 'iso', '20'));
        assert.equal((await countOn(page, 'iso', '20'))[0], '5');
        await press(page, 'iso', 'undo');
        assert.equal((await countOn(page, 'iso', '20'))[0], '4');
        assert.deepEqual(await state(page, 'iso'), { lines: [first.line], total: '0,520', undoOffered: false });
        await tap(await page.$('#iso input[name="evenOnly"]'));
        const shown = await page.$$eval('#iso .diameters button', (all) => all.filter((b) => b.checkVisibility()).map((b) => b.dataset.diameter));
        assert.deepEqual(shown, Array.from({ length: 18 }, (_, i) => String(16 + 2 * i)));
        await press(page, 'iso', 'byForm');
        assert.deepEqual(await state(page, 'iso'), { lines: [first.line], total: '0,520', undoOffered: false });
        // The way of entering is kept with the list.
        await press(page, 'iso', 'byTap');
        await page.reload({ waitUntil: 'load' });
        await page.evaluate(() => window.brusvolReady);
        assert.equal(await page.$eval('#iso .tap-panel', (p) => p.checkVisibility()), true);
        assert.equal(await page.$eval('#iso input[name="evenOnly"]', (c) => c.checked), true);
        await page.close();
    });
});
