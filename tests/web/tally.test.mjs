// SPDX-License-Identifier: GPL-3.0-or-later
// The lists as a tally that loses nothing: kept through a browser's restart and with the day they
// were started, shared by two tabs at once, a clear given back, any line removed and the rest
// computed again, storage refused without a calculation lost, and the pieces counted exactly.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { runPlainWebKit } from './browsers/webkit-plain.mjs';
import {
    cases, engine, enter, gap, launch, open, openEmpty, phonePage, press, runSequence, serve, show,
    tabsSharingStorage, tap, webDir,
} from './support.mjs';

let browser, server;
before(async () => {
    browser = await launch();
    server = await serve();
});
after(async () => {
    await browser?.close();
    await server?.close();
});

const address = (calculator) => `${server.origin}/index.html#${calculator}`;

async function phoneAt(calculator) {
    const page = await phonePage(browser);
    await openEmpty(page, address(calculator));
    return page;
}

// The first five calculations of a calculator's table, each with every field it needs.
function calculations(calculator) {
    return cases[calculator].flatMap((s) => s.steps)
        .filter((step) => step.press === 'calculate' && step.line !== undefined && step.fields.count.length < 20)
        .slice(0, 5);
}

// What a calculator shows of its list, whether shown or not: the lines, the total, the bar's last
// line and pieces, the day it was started, and which of undo and give-back it offers. Self-contained,
// as the restart in WebKit runs it inside the browser.
function readTally(section) {
    const started = section.querySelector('.started');
    const undo = section.querySelector('button[name="undo"]');
    return {
        lines: [...section.querySelectorAll('ol.lines > li .line')].map((line) => line.textContent),
        total: section.querySelector('output[name="total"]').textContent,
        latest: section.querySelector('.tally-bar .latest').textContent,
        pieces: section.querySelector('.tally-bar output[name="pieces"]').textContent,
        started: started.hidden ? null : started.querySelector('time').textContent,
        startedAt: started.hidden ? null : started.querySelector('time').dateTime,
        undoOffered: undo !== null && !undo.hidden,
        giveBackOffered: !section.querySelector('button[name="giveBack"]').hidden,
    };
}
const tally = (page, calculator) => page.$eval(`#${calculator}`, readTally);

// Calculates each step as a user does; none of them fails.
async function calculate(page, calculator, steps) {
    for (const step of steps) {
        for (const [name, text] of Object.entries(step.fields)) await enter(page, calculator, name, text);
        await press(page, calculator, 'calculate');
    }
}

// The first two steps of a sequence of the table that starts with two calculations.
function twoLines(calculator) {
    return cases[calculator].find((s) => s.steps.length > 1 && s.steps[0].line && s.steps[1].line).steps.slice(0, 2);
}

// What a list of these steps shows when calculated afresh in a new list: the logic's reference.
async function afresh(page, calculator, steps) {
    await press(page, calculator, 'clear');
    await calculate(page, calculator, steps);
    return tally(page, calculator);
}

// A calculation in a tab behind another, which takes no taps (it draws no frames).
async function calculateBehind(page, calculator, step) {
    for (const [name, text] of Object.entries(step.fields)) await enter(page, calculator, name, text);
    await page.$eval(`#${calculator} button[name="calculate"]`, (button) => button.click());
}

// The page saves only when it is hidden or left (never idle), so that a test says when.
const neverIdle = (page) => page.evaluate(() => { window.requestIdleCallback = () => 0; });
const hide = (page) => page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
});

describe('through a browser\'s restart', () => {
    // Two lines in a log calculator and in the board calculator, from the table.
    const plan = { iso: twoLines('iso'), board: twoLines('board') };
    const expected = (calculator) => ({
        lines: plan[calculator].map((step) => step.line), total: plan[calculator].at(-1).total,
    });

    // Before the restart as the table says, started between from and to; after it the same.
    function check(beforeRestart, afterRestart, from, to) {
        for (const calculator of Object.keys(plan)) {
            const { lines, total, started, startedAt } = beforeRestart[calculator];
            assert.deepEqual({ lines, total }, expected(calculator), `${calculator} before the restart`);
            assert.match(started ?? '', /^\d{1,2} [а-я]+ \d{4}\D/u, `${calculator}: the day started, in Russian`);
            assert.ok(Date.parse(startedAt) >= from - 1000 && Date.parse(startedAt) <= to + 1000,
                `${calculator} started ${startedAt}`);
            assert.deepEqual(afterRestart[calculator], beforeRestart[calculator], `${calculator} after the restart`);
        }
    }

    it('the lists, their totals and the day they were started come back', {
        skip: gap('a restart through the driver'),
    }, async () => {
        const profile = mkdtempSync(join(tmpdir(), `brusvol-kept-${engine}-`));
        try {
            const from = Date.now();
            const first = await launch('ru-RU', { profile });
            const page = await phonePage(first);
            await open(page, address('iso'));
            const shown = {};
            for (const calculator of Object.keys(plan)) {
                await show(page, calculator);
                await calculate(page, calculator, plan[calculator]);
                shown[calculator] = await tally(page, calculator);
            }
            const to = Date.now();
            // As a user who reloads and then closes the browser, the page idle a while before.
            await page.reload({ waitUntil: 'load' });
            await page.evaluate(() => window.brusvolReady);
            for (const calculator of Object.keys(plan)) {
                assert.deepEqual(await tally(page, calculator), shown[calculator], `${calculator} after a reload`);
            }
            await page.evaluate(() => new Promise((done) => setTimeout(done, 2000)));
            await first.close();

            const second = await launch('ru-RU', { profile });
            const again = await phonePage(second);
            await open(again, address('iso'));
            const restarted = {};
            for (const calculator of Object.keys(plan)) restarted[calculator] = await tally(again, calculator);
            await second.close();
            check(shown, restarted, from, to);
        } finally {
            rmSync(profile, { recursive: true, force: true });
        }
    });

    // A page of the same origin holds the page in a frame, calculates the plan's steps as a user
    // does (the second run none), waits while the page is idle and logs what each calculator shows.
    const driver = (steps) => `<!doctype html>
<meta charset="utf-8"><title>restart</title>
<iframe src="/index.html#iso" width="360" height="640"></iframe>
<script>
const readTally = ${readTally};
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
(async () => {
    const frame = document.querySelector('iframe');
    while (!frame.contentWindow.brusvolReady) await pause(50);
    await frame.contentWindow.brusvolReady;
    const page = frame.contentDocument;
    for (const [calculator, list] of Object.entries(${JSON.stringify(steps)})) {
        const section = page.getElementById(calculator);
        for (const step of list) {
            for (const [name, text] of Object.entries(step.fields)) {
                const field = section.querySelector('[name="' + name + '"]');
                field.value = text;
                field.dispatchEvent(new Event(field.tagName === 'SELECT' ? 'change' : 'input', { bubbles: true }));
            }
            section.querySelector('button[name="calculate"]').click();
        }
    }
    await pause(2000);
    const shown = {};
    for (const calculator of ${JSON.stringify(Object.keys(plan))}) shown[calculator] = readTally(page.getElementById(calculator));
    return shown;
})().then((shown) => console.log('tally ' + JSON.stringify(shown)),
    (error) => console.log('failed ' + error)).finally(() => window.close());
</script>`;

    it('in WebKit, two runs of a plain MiniBrowser on one data folder', {
        skip: gap('a restart of the plain browser'),
    }, async () => {
        const folder = mkdtempSync(join(tmpdir(), 'brusvol-kept-webkit-'));
        const [pages, profile] = [join(folder, 'pages'), join(folder, 'profile')];
        mkdirSync(pages);
        mkdirSync(profile);
        writeFileSync(join(pages, 'first.html'), driver(plan));
        writeFileSync(join(pages, 'second.html'), driver({}));
        const plain = await serve({ '/drive/': pages, '/': webDir });
        const shown = async (run) => {
            const messages = await runPlainWebKit(`${plain.origin}/drive/${run}.html`, profile);
            const found = messages.find((message) => message.startsWith('tally '));
            assert.ok(found, `the ${run} run: ${messages.join(' | ') || 'no message'}`);
            return JSON.parse(found.slice('tally '.length));
        };
        try {
            const from = Date.now();
            const beforeRestart = await shown('first');
            const to = Date.now();
            check(beforeRestart, await shown('second'), from, to);
        } finally {
            await plain.close();
            rmSync(folder, { recursive: true, force: true });
        }
    });
});

describe('a cleared list', () => {
    it('is given back, with its day, until the next calculation in its calculator', async () => {
        const page = await phoneAt('iso');
        await calculate(page, 'iso', calculations('iso').slice(0, 3));
        const full = await tally(page, 'iso');
        await press(page, 'iso', 'clear');
        assert.deepEqual(await tally(page, 'iso'), {
            lines: [], total: '___', latest: '', pieces: '0', started: null, startedAt: null,
            undoOffered: false, giveBackOffered: true,
        }, 'after the clear');
        assert.equal(await page.evaluate(() => document.activeElement.getAttribute('name')), 'giveBack');

        // Still offered after a reload and after a calculation in another calculator.
        await page.reload({ waitUntil: 'load' });
        await page.evaluate(() => window.brusvolReady);
        await show(page, 'board');
        await calculate(page, 'board', calculations('board').slice(0, 1));
        await show(page, 'iso');
        assert.equal((await tally(page, 'iso')).giveBackOffered, true, 'after a reload and a board');
        await press(page, 'iso', 'giveBack');
        assert.deepEqual(await tally(page, 'iso'), { ...full, giveBackOffered: false }, 'given back');
        assert.equal(await page.evaluate(() => document.activeElement.getAttribute('name')), 'clear');

        // A calculation after a clear starts the list anew: nothing to give back.
        const [next] = calculations('iso');
        await press(page, 'iso', 'clear');
        await calculate(page, 'iso', [next]);
        const fresh = await tally(page, 'iso');
        assert.deepEqual([fresh.lines, fresh.total, fresh.giveBackOffered], [[next.line], next.total, false]);
        await page.close();
    });
});

describe('a line removed from the middle of the list', () => {
    // The rest is computed again by the logic: the same as a new list of the steps without it. By
    // keyboard, Tab from the calculate button to the line's own button (named with the line), Enter.
    for (const [calculator, how] of [['iso', 'keyboard'], ['gost', 'tap'], ['board', 'tap']]) {
        it(`${calculator}, by ${how}`, async () => {
            const page = await phoneAt(calculator);
            const steps = calculations(calculator);
            const middle = Math.floor(steps.length / 2);
            const reference = await afresh(page, calculator, steps.toSpliced(middle, 1));
            await afresh(page, calculator, steps);
            const line = `#${calculator} ol.lines > li:nth-child(${middle + 1})`;
            const { text, name } = await page.$eval(line, (li) => ({
                text: li.querySelector('.line').textContent,
                name: li.querySelector('button.remove').getAttribute('aria-label'),
            }));
            assert.equal(text, steps[middle].line);
            assert.ok(name.includes(text), `the button is named ${JSON.stringify(name)}`);
            if (how === 'tap') {
                await tap(await page.$(`${line} button.remove`));
            } else {
                await page.focus(`#${calculator} button[name="calculate"]`);
                for (let i = 0; i < 10 && !await page.$eval(`${line} button.remove`, (b) => b === document.activeElement); ++i) {
                    await page.keyboard.press('Tab');
                }
                assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), name);
                await page.keyboard.press('Enter');
                // The focus stays in the list, on the line that took the removed one's place.
                assert.equal(await page.$eval(`${line} button.remove`, (b) => b === document.activeElement), true);
            }
            const { started, startedAt, ...shown } = await tally(page, calculator);
            const { started: s, startedAt: a, ...wanted } = reference;
            assert.deepEqual(shown, wanted, 'after the removal');
            await page.reload({ waitUntil: 'load' });
            await page.evaluate(() => window.brusvolReady);
            const { started: s2, startedAt: a2, ...reloaded } = await tally(page, calculator);
            assert.deepEqual(reloaded, wanted, 'after a reload');
            await page.close();
        });
    }
});

describe('two tabs of the page at once', () => {
    it('lose no calculation of either', async () => {
        const tabs = tabsSharingStorage(browser);
        const [a, b] = [await phonePage(tabs), await phonePage(tabs)];
        await openEmpty(a, address('gost'));
        await open(b, address('gost'));
        // A running total of the table, its first calculation in one tab and its second in the
        // other before either saves (as in two windows side by side; the first tab, behind the
        // second, is driven by its script); then its third in the first tab.
        const [first, second, third] = cases.gost.find((s) => s.steps.slice(0, 3).every((step) => step.line)).steps;
        for (const tab of [a, b]) await neverIdle(tab);
        await calculateBehind(a, 'gost', first);
        await calculate(b, 'gost', [second]);
        const shows = async (tab, steps) => {
            await tab.waitForFunction((n) => document.querySelectorAll('#gost ol.lines > li').length === n,
                { polling: 100, timeout: 5000 }, steps.length).catch(() => {});
            const { lines, total } = await tally(tab, 'gost');
            return { lines, total };
        };
        const wanted = (steps) => ({ lines: steps.map((step) => step.line), total: steps.at(-1).total });
        // The first saves; the second takes that in under its own calculation and saves both.
        await hide(a);
        assert.deepEqual(await shows(b, [first, second]), wanted([first, second]), 'the second tab');
        assert.deepEqual(await shows(a, [first, second]), wanted([first, second]), 'the first tab');
        await calculateBehind(a, 'gost', third);
        await hide(a);
        const all = [first, second, third];
        assert.deepEqual(await shows(b, all), wanted(all), 'the second tab after the first calculated again');
        const c = await phonePage(tabs);
        await open(c, address('gost'));
        assert.deepEqual(await shows(c, all), wanted(all), 'a third tab');
        for (const tab of [c, b, a]) await tab.close();
    });
});

describe('storage refused', () => {
    // The page says so once, in Russian, and goes on calculating; what it shows stays.
    const refusals = {
        'setItem throws QuotaExceededError': () => {
            Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
        },
        'localStorage throws SecurityError': () => {
            Object.defineProperty(window, 'localStorage', {
                configurable: true, get() { throw new DOMException('denied', 'SecurityError'); },
            });
        },
    };
    for (const [name, refuse] of Object.entries(refusals)) {
        it(name, async () => {
            const page = await phoneAt('board');
            const sequence = cases.board.find((s) => s.steps.length > 2 && s.steps.every((step) => step.line));
            let shown = await runSequence(page, 'board', { name: 'saved', steps: sequence.steps.slice(0, 1) });
            await hide(page);
            await page.evaluate(refuse);
            await page.evaluate(() => {
                window.noteChanges = 0;
                new MutationObserver((changes) => { window.noteChanges += changes.length; })
                    .observe(document.getElementById('storage-refused'), { attributes: true, childList: true, subtree: true, characterData: true });
            });
            for (const step of sequence.steps.slice(1)) {
                shown = await runSequence(page, 'board', { name, steps: [step] }, shown);
                await hide(page);
            }
            const note = await page.$eval('#storage-refused', (p) => ({
                shown: p.checkVisibility(), text: p.textContent, role: p.getAttribute('role'), changes: window.noteChanges,
            }));
            assert.deepEqual([note.shown, note.role, note.changes], [true, 'status', 1], JSON.stringify(note));
            assert.match(note.text, /^[А-Яа-яЁё][^A-Za-z]*$/u, 'in Russian');
            assert.equal(await page.$eval('dialog#message', (box) => box.open), false);
            assert.deepEqual((await tally(page, 'board')).lines, sequence.steps.map((step) => step.line));
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});

describe('the bar\'s pieces', () => {
    // The logic's exact sum of the counts: 400 nines and one make 10^400, which no double holds.
    const nines = '9'.repeat(400);
    const rows = [
        ['board', [{ width: ',', height: '1', length: '1', count: nines }, { width: ',', height: '1', length: '1', count: '1' }],
            [nines, `1${'0'.repeat(400)}`]],
        ['iso', [{ length: '3,5', diameter: '20', count: '4' }, { length: '3', diameter: '16', count: '007' }], ['4', '11']],
    ];
    for (const [calculator, fieldsOfSteps, pieces] of rows) {
        it(`${calculator}: ${pieces.at(-1).length} digits`, async () => {
            const page = await phoneAt(calculator);
            for (const [i, fields] of fieldsOfSteps.entries()) {
                await calculate(page, calculator, [{ fields }]);
                const shown = await tally(page, calculator);
                assert.equal(shown.pieces, pieces[i], `after calculation ${i + 1}`);
                assert.equal(shown.latest, shown.lines.at(-1));
            }
            if (calculator === 'iso') {
                await press(page, 'iso', 'undo');
                assert.equal((await tally(page, 'iso')).pieces, pieces[0], 'after the undo');
            }
            await page.close();
        });
    }
});
