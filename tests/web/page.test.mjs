// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a phone beyond the table of cases: the fields' filters, the message dialog, the
// lists surviving a reload, the size of touch targets, axe-core's findings in every colour
// scheme, the security policy and the edition's size.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, it } from 'node:test';
import { gzipSync } from 'node:zlib';
import {
    calculators, cases, dialog, engine, enter, gap, launch, open, openEmpty, phonePage, press,
    runSequence, schemes, serve, show, state, tabsSharingStorage, waitDialog, webDir,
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

// A step of the table that fails whatever came before it: an empty field.
function emptyFieldFailure(calculator) {
    return cases[calculator].flatMap((s) => s.steps).find((step) => step.error?.startsWith("''"));
}

async function phoneAt(hash = 'iso') {
    const page = await phonePage(browser);
    await openEmpty(page, `${server.origin}/index.html#${hash}`);
    return page;
}

describe('the fields filter what is typed or pasted', () => {
    // field, text put in, what the field keeps: digits in the count, digits and the separator in
    // a size, where a point becomes the separator.
    const rows = [
        ['iso', 'count', '1a2 3,4.5-6', '123456'],
        ['gost', 'count', '٣7e1', '71'],
        ['board', 'count', '12,5', '125'],
        ['board', 'width', '2.5', '2,5'],
        ['board', 'height', 'x1,2.5y', '1,2,5'],
        ['board', 'length', '-6e2', '62'],
        ['board', 'width', '+ ', ''],
    ];
    for (const [calculator, field, typed, kept] of rows) {
        it(`${calculator} ${field}: ${JSON.stringify(typed)} keeps ${JSON.stringify(kept)}`, async () => {
            const page = await phoneAt(calculator);
            assert.equal(await enter(page, calculator, field, typed), kept);
            await page.close();
        });
    }

    it('typed key by key, a dropped key leaves the caret where it was', async () => {
        const page = await phoneAt('board');
        await enter(page, 'board', 'width', '12');
        await page.$eval('#board [name="width"]', (field) => field.setSelectionRange(1, 1));
        await page.keyboard.type('x.');
        const after = await page.$eval('#board [name="width"]', (f) => [f.value, f.selectionStart]);
        assert.deepEqual(after, ['1,2', 2]);
        await page.close();
    });

    // The logic counts the caret in UTF-8 bytes, the field in UTF-16 units: letters of two,
    // three and four bytes before it must not move it.
    const pastes = [
        ['iso', 'count', 'ж12', '3', '123'],
        ['board', 'width', '€1,5', '0', '1,50'],
        ['board', 'count', '1\u{1F332}2', '3', '123'],
    ];
    for (const [calculator, field, pasted, typed, kept] of pastes) {
        it(`${calculator} ${field}: after ${JSON.stringify(pasted)}, a typed ${typed} gives ${kept}`, async () => {
            const page = await phoneAt(calculator);
            await enter(page, calculator, field, pasted);
            await page.keyboard.type(typed);
            assert.equal(await page.$eval(`#${calculator} [name="${field}"]`, (f) => f.value), kept);
            await page.close();
        });
    }

    it('a paste of 100,000 characters with emoji and right-to-left marks, in under 100 ms', {
        skip: gap('a timed real paste'),
    }, async () => {
        await browser.defaultBrowserContext().overridePermissions(server.origin,
            ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        const page = await phoneAt('board');
        await page.bringToFront();
        const unit = '1\u{1F332}2.\u200F3\u202E\u0301,';  // 10 UTF-16 units: digits, emoji, marks
        const pasted = unit.repeat(10000);
        assert.equal(pasted.length, 100000);
        await page.evaluate((text) => navigator.clipboard.writeText(text), pasted);
        for (const [field, kept] of [['count', '123'.repeat(10000)], ['length', '12,3,'.repeat(10000)]]) {
            const selector = `#board [name="${field}"]`;
            // From the paste event to the last of the edit's events, each timed as it leaves the
            // page's own handlers: the browser's editing and the page's filter. The best of three,
            // the page's own cost rather than that of other work on a busy machine.
            const times = [];
            for (let i = 0; i < 3; ++i) {
                await page.focus(selector);
                await page.$eval(selector, (input) => {
                    input.select();
                    const marks = { paste: 0, end: 0 };
                    window.pasteMarks = marks;
                    window.addEventListener('paste', () => { marks.paste = performance.now(); }, { capture: true, once: true });
                    for (const type of ['beforeinput', 'input']) {
                        window.addEventListener(type, () => { marks.end = performance.now(); }, { once: true });
                    }
                });
                await page.keyboard.down('Control');
                await page.keyboard.press('KeyV');
                await page.keyboard.up('Control');
                const { value, ms } = await page.$eval(selector, (input) => (
                    { value: input.value, ms: window.pasteMarks.end - window.pasteMarks.paste }));
                assert.equal(value, kept, field);
                times.push(ms);
            }
            const best = Math.min(...times);
            console.log(`# ${field}: 100,000 characters pasted and filtered in ${times.map((ms) => ms.toFixed(1)).join(', ')} ms`);
            assert.ok(best > 0 && best < 100, `${field}: ${best.toFixed(1)} ms`);
        }
        await page.close();
    });

    // The separator follows the browser's language, as the desktop's follows the regional settings.
    it('in an English browser the separator is the point, in brusvol.html too', async () => {
        const english = await launch('en-US');
        try {
            for (const url of [`${server.origin}/index.html#board`, `${pathToFileURL(join(webDir, 'brusvol.html')).href}#board`]) {
                const page = await phonePage(english);
                await open(page, url);
                assert.equal(await page.evaluate(() => navigator.language), 'en-US');
                await runSequence(page, 'board', { name: `with the point, ${url}`, steps: [
                    { press: 'calculate', fields: { width: '2.5', height: '10', length: '400', count: '3' },
                        line: 'Доска шириной 2.5см высотой 10см длиной400см 3шт = 0.0300куб.', total: '0.03000' },
                    { press: 'perCubicMetre', fields: { width: '10', height: '5', length: '600' },
                        message: 'ТАКИХ ДОСОК НА 1 КУБИЧЕСКИЙ МЕТР НУЖНО 33.33 ШТУК' },
                ] });
                await page.close();
            }
        } finally {
            await english.close();
        }
    });

    it('bring up a numeric keyboard', async () => {
        const page = await phoneAt();
        const modes = await page.$$eval('input[type="text"]', (inputs) => inputs.map((i) => [i.name, i.inputMode]));
        for (const [name, mode] of modes) {
            assert.equal(mode, name === 'count' ? 'numeric' : 'decimal', name);
        }
        await page.close();
    });
});

describe('the message dialog', () => {
    const failure = emptyFieldFailure('iso');

    for (const closeBy of ['OK', 'Escape']) {
        it(`names the failure, is closed by ${closeBy} and gives the focus back`, async () => {
            const page = await phoneAt();
            for (const [name, text] of Object.entries(failure.fields)) await enter(page, 'iso', name, text);
            await page.focus('#iso button[name="calculate"]');
            await page.keyboard.press('Enter');
            await waitDialog(page, true);
            const { text, detail } = await dialog(page);
            assert.deepEqual([text, detail], [failure.heading, failure.error]);
            const labels = await page.$eval('dialog#message', (box) => [
                box.getAttribute('aria-labelledby'), box.getAttribute('aria-describedby'),
                box.contains(document.activeElement)]);
            assert.deepEqual(labels, ['message-title', 'message-text message-detail', true]);
            if (closeBy === 'OK') await page.keyboard.press('Enter');  // the focused OK button
            else await page.keyboard.press('Escape');
            await waitDialog(page, false);
            const focused = await page.evaluate(() => document.activeElement.getAttribute('name'));
            assert.equal(focused, 'calculate');
            assert.deepEqual(await state(page, 'iso'), { lines: [], total: '___', undoOffered: false });
            await page.close();
        });
    }
});

describe('the lists', () => {
    it('announce each new line with the total, and each undo\'s total, to a screen reader', async () => {
        const page = await phoneAt();
        const spoken = () => page.$$eval('[aria-live="polite"], [aria-live="assertive"], [role="status"]',
            (regions) => regions.map((region) => region.textContent).join(' | '));
        const [calculation, undo] = cases.iso[0].steps;
        await runSequence(page, 'iso', { name: 'calculation', steps: [calculation] });
        const afterCalculation = await spoken();
        assert.ok(afterCalculation.includes(calculation.line), afterCalculation);
        assert.ok(afterCalculation.includes(calculation.total), afterCalculation);
        await press(page, 'iso', 'undo');
        assert.ok((await spoken()).includes(undo.total), await spoken());
        // The undo button has gone: the focus is on the list, not lost to the page.
        assert.equal(await page.evaluate(() => document.activeElement.matches('#iso ol.lines')), true);
        await page.close();
    });

    // When a calculation is saved for a reload: when the page is next idle; after a short timer
    // where the browser has no idle callbacks (WebKit); at once when the page is hidden.
    const savings = [
        ['when the page is idle', () => {}, false],
        ['without idle callbacks, as in WebKit', () => { window.requestIdleCallback = undefined; }, false],
        ['at once when hidden, the page never idle', () => { window.requestIdleCallback = () => 0; }, true],
    ];
    for (const [name, setup, hide] of savings) {
        it(`are saved ${name}`, async () => {
            const page = await phoneAt('iso');
            await page.evaluate(setup);
            await runSequence(page, 'iso', { name, steps: [cases.iso[0].steps[0]] });
            const saved = () => JSON.parse(localStorage.getItem('brusvol.iso'))?.steps?.length === 1;
            if (hide) {
                // Saved by the time the event has been handled.
                assert.equal(await page.evaluate(() => {
                    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
                    document.dispatchEvent(new Event('visibilitychange'));
                    return JSON.parse(localStorage.getItem('brusvol.iso'))?.steps?.length === 1;
                }), true);
            } else {
                await page.waitForFunction(saved, { polling: 10, timeout: 2000 });
            }
            await page.close();
        });
    }

    // What the storage may hold from an older page, or a browser in another language: the page
    // starts with what it can use and calculates as ever. The earlier page kept a tab's list in the
    // tab's session storage: the tab takes it over.
    const [first] = cases.iso[0].steps;
    const storedRows = [
        ['not JSON', '{', [], '___'],
        ['steps of another kind', '{"steps":[5,null,{"inputs":"3"},{"separator":","}]}', [], '___'],
        ['an undo with nothing to undo', '{"steps":[{"undo":true}]}', [], '___'],
        ['a step under the point', '{"steps":[{"separator":".","inputs":["3,5","20","4",""]}]}',
            [first.line.replace('0,520', '0.520')], '0.520'],
        ['the earlier page, in the tab\'s session storage', '{"steps":[{"separator":",","inputs":["3,5","20","4",""]}]}',
            [first.line], first.total, 'sessionStorage'],
    ];
    for (const [name, stored, lines, total, storage = 'localStorage'] of storedRows) {
        it(`a stored list of ${name} gives way to the calculations`, async () => {
            const page = await phoneAt('iso');
            await page.evaluate((text, where) => window[where].setItem('brusvol.iso', text), stored, storage);
            // The first visit's worker installed before the reload (Firefox logs a fetch cut short
            // by a reload during the install).
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.reload({ waitUntil: 'load' });
            await page.evaluate(() => window.brusvolReady);
            const from = { lines, total, undoOffered: lines.length > 0 };
            const step = { ...first, total: lines.length > 0 ? '1,040' : first.total };
            await runSequence(page, 'iso', { name, steps: [step] }, from);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    // The page saves when idle, and at once when it is left: here it is never idle (the page asks
    // for idle callbacks at each save, so they are taken away after each load). The one-file page
    // replays the saved steps and then rehearses the logic on the page itself.
    const neverIdle = (page) => page.evaluate(() => { window.requestIdleCallback = () => 0; });
    const where = {
        'over HTTP': () => `${server.origin}/index.html#iso`,
        'in brusvol.html from a file': () => `${pathToFileURL(join(webDir, 'brusvol.html')).href}#iso`,
    };
    for (const [name, url] of Object.entries(where)) {
        it(`survive two reloads in a row, fields and undo included, ${name}; a new tab shows them too`, async () => {
            const tabs = tabsSharingStorage(browser);
            const page = await phonePage(tabs);
            await openEmpty(page, url());
            await neverIdle(page);
            // A sequence of each calculator in three parts, with two reloads after the first and one
            // after each other: the lines, the total, the undo and the fields go on as they were.
            const [iso] = cases.iso.filter((s) => s.steps.length === 5 && s.steps[2].press === 'undo');
            const [board] = cases.board.filter((s) => s.steps.length === 5);
            const parts = [{ to: 3, reloads: 2 }, { to: 4, reloads: 1 }, { to: 5, reloads: 1 }];
            const fields = () => page.$$eval('form input, form select', (all) => all.map((f) => `${f.id}=${f.value}`));
            const shown = { iso: undefined, board: undefined };
            let from = 0;
            for (const { to, reloads } of parts) {
                for (const [calculator, sequence] of [['iso', iso], ['board', board]]) {
                    await show(page, calculator);
                    shown[calculator] = await runSequence(page, calculator,
                        { name: `${sequence.name}, steps ${from + 1} to ${to}`, steps: sequence.steps.slice(from, to) },
                        shown[calculator]);
                }
                from = to;
                const fieldsBefore = await fields();
                for (let reload = 1; reload <= reloads; ++reload) {
                    await page.reload({ waitUntil: 'load' });
                    await page.evaluate(() => window.brusvolReady);
                    await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));  // after any rehearsal
                    await neverIdle(page);
                    for (const calculator of ['iso', 'board']) {
                        await show(page, calculator);
                        assert.deepEqual(await state(page, calculator), shown[calculator], `${calculator} after step ${to}, reload ${reload}`);
                    }
                    assert.deepEqual(await fields(), fieldsBefore, `the fields after step ${to}, reload ${reload}`);
                }
            }
            // A list cleared after the last save stays cleared; the other is kept.
            await press(page, 'board', 'clear');
            await page.reload({ waitUntil: 'load' });
            await page.evaluate(() => window.brusvolReady);
            assert.deepEqual(await state(page, 'board'), { lines: [], total: '___', undoOffered: false });
            await show(page, 'iso');
            assert.deepEqual(await state(page, 'iso'), shown.iso);

            const other = await phonePage(tabs);
            await open(other, url());
            assert.deepEqual(await state(other, 'iso'), shown.iso, 'iso in a new tab');
            assert.deepEqual(await state(other, 'board'), { lines: [], total: '___', undoOffered: false }, 'board in a new tab');
            await other.close();
            await page.close();
        });
    }

    // The page saves when idle (where the browser has requestIdleCallback; WebKit has not, and a
    // timer does it there), and at once when it is left (above): each way alone must keep the lists.
    const leavings = {
        // As a phone may end a tab in the background: what the page writes once it is left is
        // lost, and only what it saved while idle remains.
        'unannounced, the page idle a while before': {
            async beforeReload(page) {
                await page.evaluate(() => new Promise((done) => setTimeout(done, 1500)));
                await page.evaluate(() => {
                    Storage.prototype.setItem = () => {};
                });
            },
        },
    };
    for (const [leaving, { beforeReload }] of Object.entries(leavings)) {
        it(`survive a reload ${leaving}, undo included; a new tab shows them too`, async () => {
            const tabs = tabsSharingStorage(browser);
            const page = await phonePage(tabs);
            await openEmpty(page, `${server.origin}/index.html#iso`);
            const [iso] = cases.iso.filter((s) => s.steps.length > 2);
            // Up to the first undo: the undo is then still offered.
            const undoAt = iso.steps.findIndex((step) => step.press === 'undo');
            await runSequence(page, 'iso', { name: iso.name, steps: iso.steps.slice(0, undoAt) });
            await show(page, 'board');
            await runSequence(page, 'board', cases.board[0]);
            const before = { iso: await state(page, 'iso'), board: await state(page, 'board') };
            await beforeReload?.(page);

            await page.reload({ waitUntil: 'load' });
            await page.evaluate(() => window.brusvolReady);
            const other = await phonePage(tabs);
            await open(other, page.url());  // the calculator shown in the same
            for (const calculator of ['iso', 'board']) {
                assert.deepEqual(await state(page, calculator), before[calculator], calculator);
                assert.deepEqual(await state(other, calculator), before[calculator], `${calculator} in a new tab`);
            }
            await other.close();
            await show(page, 'iso');
            await press(page, 'iso', 'undo');
            assert.equal((await state(page, 'iso')).total, iso.steps[undoAt].total);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }
});

describe('on a phone', () => {
    it('every touch target is at least 48 px and nothing is wider than the screen', async () => {
        const page = await phoneAt();
        for (const calculator of calculators) {
            await show(page, calculator);
            // A calculation first, so that the undo button shows too.
            await runSequence(page, calculator, { name: 'first', steps: [cases[calculator][0].steps[0]] });
            const small = await page.$$eval('a[href], button, input, select, [tabindex]', (targets) => targets
                .filter((t) => t.checkVisibility() && !t.closest('dialog'))
                .map((t) => [t.getAttribute('name') || t.id || t.textContent.trim(), t.getBoundingClientRect()])
                .filter(([, r]) => r.width < 48 || r.height < 48)
                .map(([name, r]) => `${name} ${r.width}x${r.height}`));
            assert.deepEqual(small, [], calculator);
            assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 360), calculator);
        }
        await page.close();
    });

    // The address's fragment names the calculator shown and the tab marked as current.
    for (const [hash, shown] of [['', 'iso'], ['#gost', 'gost'], ['#board', 'board'], ['#nothing', 'iso']]) {
        it(`the address ${JSON.stringify(hash)} shows ${shown}`, async () => {
            const page = await phonePage(browser);
            await open(page, `${server.origin}/index.html${hash}`);
            const seen = await page.evaluate((ids) => ({
                sections: ids.filter((id) => document.getElementById(id).checkVisibility()),
                current: [...document.querySelectorAll('nav a[aria-current="page"]')].map((a) => a.hash),
            }), calculators);
            assert.deepEqual(seen, { sections: [shown], current: [`#${shown}`] });
            await page.close();
        });
    }

    it('the page is Russian, and shows the version and the maker\'s link', async () => {
        const page = await phoneAt();
        const version = /project\(\s*brusvol\s+VERSION\s+([\d.]+)/i.exec(
            readFileSync(new URL('../../CMakeLists.txt', import.meta.url), 'utf8'))[1];
        const shown = await page.evaluate(() => ({
            lang: document.documentElement.lang,
            version: document.getElementById('version').textContent,
            maker: document.getElementById('maker').href,
        }));
        assert.equal(shown.lang, 'ru');
        assert.ok(shown.version.includes(version), shown.version);
        assert.match(shown.maker, /^https:\/\//);
        await page.close();
    });
});

// A phone's page in a colour scheme, in a browser launched in it, one for each scheme, kept for
// the tests of this file.
const schemed = {};
after(async () => {
    for (const launched of Object.values(schemed)) await (await launched).close();
});
async function pageInScheme(scheme, hash = 'iso') {
    schemed[scheme] ??= launch('ru-RU', { scheme });
    const page = await phonePage(await schemed[scheme]);
    await open(page, `${server.origin}/index.html#${hash}`);
    assert.ok(await page.evaluate((query) => matchMedia(query).matches, schemes[scheme]), schemes[scheme]);
    return page;
}
const skipIn = (scheme) => ({ skip: scheme === 'forced colours' && gap('forced colours') });

describe('the keyboard', () => {
    it('reaches every control of the calculator shown, the navigation and the link', async () => {
        const page = await phoneAt('iso');
        await runSequence(page, 'iso', { name: 'first', steps: [cases.iso[0].steps[0]] });
        const controls = await page.$$eval('a[href], button, input, select', (all) => all
            .filter((c) => c.checkVisibility() && !c.closest('dialog'))
            .map((c) => c.id || `${c.closest('section')?.id ?? ''} ${c.getAttribute('name') ?? c.getAttribute('href')}`));
        const reached = new Set();
        for (let i = 0; i < controls.length + 5; ++i) {
            await page.keyboard.press('Tab');
            reached.add(await page.evaluate(() => {
                const c = document.activeElement;
                return c.id || `${c.closest('section')?.id ?? ''} ${c.getAttribute('name') ?? c.getAttribute('href')}`;
            }));
        }
        assert.deepEqual(controls.filter((c) => !reached.has(c)), []);
        await page.close();
    });

    it('Enter in a field calculates, as the button does, and leaves the page where it is', async () => {
        const page = await phoneAt('board');
        const [step] = cases.board[0].steps;
        for (const [name, text] of Object.entries(step.fields)) await enter(page, 'board', name, text);
        const address = page.url();
        await page.keyboard.press('Enter');
        await page.waitForSelector('#board ol.lines > li');
        assert.deepEqual(await state(page, 'board'), { lines: [step.line], total: step.total, undoOffered: false });
        assert.equal(page.url(), address);
        await page.close();
    });
});

// Field borders and the focus mark against the ground around them, at least 3:1, in each scheme
// (axe-core measures the text).
describe('marks and field borders stand out', () => {
    for (const scheme of Object.keys(schemes)) {
        it(scheme, skipIn(scheme), async () => {
            const page = await pageInScheme(scheme, 'board');
            await press(page, 'board', 'sheet');  // its price field and buttons too
            const weak = [];
            for (const selector of ['#board input', '#board button:not([hidden])', 'nav a']) {
                const count = await page.$$eval(selector, (all) => all.length);
                for (let i = 0; i < count; ++i) {
                    await page.evaluate((sel, n) => document.querySelectorAll(sel)[n].blur(), selector, i);
                    await page.keyboard.press('Tab');  // so that :focus-visible holds for the focus
                    const found = await page.evaluate((sel, n) => {
                        // Colours as painted: each over the ones beneath it, the page over white.
                        const paint = (...layers) => {
                            const canvas = new OffscreenCanvas(1, 1).getContext('2d');
                            for (const layer of ['white', ...layers]) {
                                canvas.fillStyle = layer;
                                canvas.fillRect(0, 0, 1, 1);
                            }
                            return [...canvas.getImageData(0, 0, 1, 1).data];
                        };
                        const luminance = ([r, g, b]) => [r, g, b].map((c) => c / 255)
                            .map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4))
                            .reduce((sum, c, k) => sum + c * [0.2126, 0.7152, 0.0722][k], 0);
                        const contrast = (a, b) => {
                            const [la, lb] = [luminance(a), luminance(b)];
                            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
                        };
                        const control = document.querySelectorAll(sel)[n];
                        const grounds = [];
                        for (let e = control.parentElement; e; e = e.parentElement) {
                            grounds.unshift(getComputedStyle(e).backgroundColor);
                        }
                        const around = paint(...grounds);
                        const on = (colour) => paint(...grounds, colour);
                        const name = control.getAttribute('name') || control.getAttribute('href');
                        const out = [];
                        const style = getComputedStyle(control);
                        if (control.tagName === 'INPUT' && contrast(on(style.borderTopColor), around) < 3) {
                            out.push(`${name} border ${style.borderTopColor} on ${around}`);
                        }
                        control.focus({ focusVisible: true });
                        const focused = getComputedStyle(control);
                        const marked = focused.outlineStyle !== 'none' && parseFloat(focused.outlineWidth) >= 2;
                        if (!marked || contrast(on(focused.outlineColor), around) < 3) {
                            out.push(`${name} focus ${focused.outlineStyle} ${focused.outlineWidth} ${focused.outlineColor} on ${around}`);
                        }
                        return out;
                    }, selector, i);
                    weak.push(...found);
                }
            }
            assert.deepEqual(weak, []);
            await page.close();
        });
    }
});

describe('axe-core finds no violation', () => {
    const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
    for (const scheme of Object.keys(schemes)) {
        it(scheme, skipIn(scheme), async () => {
            const page = await pageInScheme(scheme);
            await page.evaluate(axeSource);
            const violations = async (where) => {
                const found = await page.evaluate(async () => (await window.axe.run(document)).violations
                    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
                assert.deepEqual(found, [], `${scheme}, ${where}`);
            };
            for (const calculator of calculators) {
                await show(page, calculator);
                const failing = emptyFieldFailure(calculator);
                await runSequence(page, calculator, { name: 'first', steps: [cases[calculator][0].steps[0]] });
                await violations(`${calculator} with a line`);
                for (const [name, text] of Object.entries(failing.fields)) await enter(page, calculator, name, text);
                await press(page, calculator, failing.press);
                await waitDialog(page, true);
                await violations(`${calculator}'s error dialog`);
                await page.keyboard.press('Escape');
                await waitDialog(page, false);
            }
            await page.close();
        });
    }
});

describe('safe and small', () => {
    // Sources are the page's own origin, hashes of its own inline blocks, or none: no scheme, host
    // or wildcard, no eval and no inline script or style that is not hashed.
    it('the policy allows nothing from another origin and no eval', async () => {
        const allowed = /^('self'|'none'|'sha(256|384|512)-[A-Za-z0-9+/=]+'|'wasm-unsafe-eval')$/;
        for (const file of ['index.html', 'brusvol.html']) {
            const html = readFileSync(join(webDir, file), 'utf8');
            const policy = /<meta\s+http-equiv="Content-Security-Policy"\s+content="([^"]*)"/i.exec(html);
            assert.ok(policy, `${file}: no Content-Security-Policy`);
            const directives = new Map(policy[1].split(';').map((d) => d.trim().split(/\s+/))
                .filter((d) => d[0]).map(([name, ...values]) => [name, values]));
            assert.ok(directives.has('default-src'), `${file}: no default-src`);
            for (const [name, values] of directives) {
                if (!name.endsWith('-src')) continue;
                const others = values.filter((value) => !allowed.test(value));
                assert.deepEqual(others, [], `${file}: ${name}`);
            }
        }
    });

    it('the edition is at most 200 KB compressed, brusvol.html at most 400 KB', async () => {
        const files = (function walk(dir) {
            return readdirSync(dir).flatMap((name) => {
                const path = join(dir, name);
                return statSync(path).isDirectory() ? walk(path) : [path];
            });
        })(webDir).filter((path) => !path.endsWith('brusvol.html'));
        const compressed = files.reduce((sum, path) => sum + gzipSync(readFileSync(path), { level: 9 }).length, 0);
        const single = statSync(join(webDir, 'brusvol.html')).size;
        console.log(`# the edition: ${(compressed / 1024).toFixed(1)} KB compressed; brusvol.html ${(single / 1024).toFixed(1)} KB`);
        assert.ok(compressed <= 200 * 1024, `${compressed} bytes`);
        assert.ok(single <= 400 * 1024, `${single} bytes`);
    });
});
