// SPDX-License-Identifier: GPL-3.0-or-later
// The page laid out for every reader of a phone: what is typed into a field that takes the focus
// replaces its text; the line just added and the total stay in view after a long tally, also while
// the list is scrolled, held upright and sideways; at 200 % text (the browser's own font size
// doubled) and at 200 % zoom nothing is wider than the screen or cut off, every control is at least
// 48 px and every picker shows its whole text.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import {
    calculators, cases, enter, gap, launch, open, phonePage, press, runSequence, serve, show, tally, tap,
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

// Runs test(page) on a phone's page of its own, with storage of its own (no list of another test),
// showing the calculator given; the page is closed however the test ends.
async function onPhone(calculator, test, { on = browser, viewport } = {}) {
    const context = await on.createBrowserContext();
    try {
        const page = await phonePage(context);
        if (viewport) await page.setViewport({ deviceScaleFactor: 2, isMobile: true, hasTouch: true, ...viewport });
        await open(page, `${server.origin}/index.html#${calculator}`);
        await test(page);
    } finally {
        await context.close();
    }
}

// The user types once the tap has been handled and drawn.
const nextFrame = (page) => page.evaluate(() => new Promise((done) => {
    requestAnimationFrame(() => requestAnimationFrame(done));
}));

describe('what is typed into a field that takes the focus replaces its text', () => {
    // calculator, field, its text, how it takes the focus, the keys typed, what it then holds: the
    // filters (a letter dropped, a point made the separator) and the caret (where a dropped key
    // leaves it) go on for what follows.
    const rows = [
        ['iso', 'count', '4', 'tap', '3', '3'],
        ['gost', 'count', '12', 'tap', '7x5', '75'],
        ['board', 'width', '10', 'tap', '2.5', '2,5'],
        ['board', 'count', '4', 'Tab', '3', '3'],
        ['board', 'length', '600', 'Tab', 'x4.5', '4,5'],
    ];
    for (const [calculator, name, text, how, typed, kept] of rows) {
        it(`${calculator} ${name}: «${text}», a ${how} and ${typed} give «${kept}»`, () => onPhone(calculator, async (page) => {
            const selector = `#${calculator} [name="${name}"]`;
            await enter(page, calculator, name, text);
            await page.$eval(selector, (field) => field.blur());
            if (how === 'tap') {
                await tap(await page.$(selector));
            } else {
                await page.$eval(selector, (field) => {
                    const fields = [...field.form.elements];
                    fields[fields.indexOf(field) - 1].focus();
                });
                await page.keyboard.press('Tab');
            }
            await nextFrame(page);
            assert.equal(await page.evaluate(() => document.activeElement.name), name);
            await page.keyboard.type(typed);
            const shown = await page.$eval(selector, (field) => ({ value: field.value, caret: field.selectionStart }));
            assert.deepEqual(shown, { value: kept, caret: kept.length });
        }));
    }
});

// What keeps the parts given (by name, a selector each) from being read: outside the viewport (the
// phone's, as set: a phone's browser would widen its viewport for a page too wide), or covered at
// their corners or centre by something drawn over them (the tabs, the bar).
function unseen(parts, [width, height]) {
    const problems = [];
    for (const [name, selector] of Object.entries(parts)) {
        const part = document.querySelector(selector);
        const box = part.getBoundingClientRect();
        if (box.height === 0 || box.top < 0 || box.left < 0 || box.bottom > height || box.right > width) {
            problems.push(`${name} outside the ${width} x ${height} viewport: ` +
                `${Math.round(box.left)},${Math.round(box.top)} to ${Math.round(box.right)},${Math.round(box.bottom)}`);
            continue;
        }
        // (inside the corners' rounding: a button's rounded corner is not the button)
        const points = [[box.left + 4, box.top + 4], [box.right - 4, box.bottom - 4], [box.left + box.width / 2, box.top + box.height / 2]];
        for (const [x, y] of points) {
            const top = document.elementFromPoint(x, y);
            if (!part.contains(top)) problems.push(`${name} covered at ${Math.round(x)},${Math.round(y)} by ${top?.outerHTML.slice(0, 60)}`);
        }
    }
    return problems;
}

// How much of the viewport's height the parts fixed to it take (the tabs, the bar; not a message box).
function fixedShare(viewportHeight) {
    let height = 0;
    for (const element of document.querySelectorAll('body *:not(dialog)')) {
        if (!['fixed', 'sticky'].includes(getComputedStyle(element).position) || !element.checkVisibility()) continue;
        const box = element.getBoundingClientRect();
        height += Math.max(0, Math.min(box.bottom, viewportHeight) - Math.max(box.top, 0));
    }
    return height / viewportHeight;
}

describe('the line just added and the total stay in view', () => {
    // Upright and sideways; a log calculator and the board, whose total is the longer.
    const sizes = [
        { width: 360, height: 640, calculator: 'iso' },
        { width: 640, height: 360, calculator: 'board' },
    ];
    for (const { width, height, calculator } of sizes) {
        it(`at ${width} x ${height} after the 60th calculation, and while the list is scrolled`, () => onPhone(calculator, async (page) => {
            await tally(page, calculator, 60);
            const bar = { 'the last line': `#${calculator} .latest`, 'the total': `#${calculator} .total` };
            const lines = await page.$$eval(`#${calculator} ol.lines .line`, (all) => all.map((line) => line.textContent));
            assert.equal(lines.length, 60);
            assert.equal(await page.$eval(bar['the last line'], (latest) => latest.textContent), lines[59]);
            const problems = [];
            const look = async (where, parts) => {
                problems.push(...(await page.evaluate(unseen, parts, [width, height])).map((problem) => `${where}: ${problem}`));
            };
            await look('after the 60th calculation', bar);
            await page.$eval(`#${calculator} ol.lines > li:nth-child(30)`, (line) => line.scrollIntoView({ block: 'center', behavior: 'instant' }));
            await look('the list scrolled to its middle', bar);
            // At the page's end nothing stays behind the bar and the tabs: the list's last line,
            // its buttons and the footer's link show too.
            await page.evaluate(() => window.scrollTo({ top: document.documentElement.scrollHeight, behavior: 'instant' }));
            await look('at the page\'s end', {
                ...bar, 'the list\'s last line': `#${calculator} ol.lines > li:last-child`,
                'the clear button': `#${calculator} button[name="clear"]`, 'the maker\'s link': '#maker',
            });
            assert.deepEqual(problems, []);
            const share = await page.evaluate(fixedShare, height);
            assert.ok(share <= 0.5, `the tabs and the bar take ${Math.round(share * 100)} % of the height`);
        }, { viewport: { width, height } }));
    }

    // The pieces of a count of hundreds of digits make the total many lines long: the bar then
    // follows the buttons in the page, whole, rather than cover them.
    it('a total hundreds of digits long leaves the buttons and the page their room', () => onPhone('gost', async (page) => {
        await enter(page, 'gost', 'count', '9'.repeat(300));
        await press(page, 'gost', 'calculate');
        // (the second tap on what the first one drew)
        await nextFrame(page);
        await press(page, 'gost', 'calculate');
        assert.equal(await page.$$eval('#gost ol.lines > li', (all) => all.length), 2);
        const share = await page.evaluate(fixedShare, 640);
        assert.ok(share <= 0.5, `the tabs and the bar take ${Math.round(share * 100)} % of the height`);
        await page.$eval('#gost .total', (total) => total.scrollIntoView({ block: 'center', behavior: 'instant' }));
        assert.deepEqual(await page.evaluate(unseen, { 'the total': '#gost .total' }, [360, 640]), []);
    }));

    it('sideways, the tabs take less room than upright', () => onPhone('iso', async (page) => {
        const tabs = () => page.$eval('nav', (nav) => nav.getBoundingClientRect().height);
        const upright = await tabs();
        await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
        const sideways = await tabs();
        assert.ok(sideways < upright, `${sideways} px sideways, ${upright} px upright`);
    }));
});

// What a reader of large text cannot read: the page wider than the screen; a control smaller than a
// thumb or beyond the screen's edge; a text wider or taller than its box; a picker narrower than its
// longest item. The width is the phone's viewport as set.
function unreadable(width) {
    const problems = [];
    const name = (e) => e.tagName.toLowerCase() + ['name', 'href'].filter((a) => e.hasAttribute(a))
        .map((a) => `[${a}="${e.getAttribute(a)}"]`).join('') + (e.id ? `#${e.id}` : '') +
        (e.classList.length > 0 ? `.${e.classList[0]}` : '');
    const scrollWidth = document.documentElement.scrollWidth;
    if (scrollWidth > width || innerWidth !== width) problems.push(`the page is ${scrollWidth} px wide in ${width}`);
    const shown = [...document.querySelectorAll('body *')]
        .filter((e) => e.checkVisibility() && (!e.closest('dialog') || e.closest('dialog').open));
    for (const control of shown.filter((e) => e.matches('a[href], button, input, select'))) {
        const box = control.getBoundingClientRect();
        if (box.width < 48 || box.height < 48) problems.push(`${name(control)} is ${box.width} x ${box.height} px`);
        if (box.left < 0 || box.right > width) problems.push(`${name(control)} runs from ${box.left} to ${box.right} px`);
    }
    for (const element of shown.filter((e) => e.clientWidth > 1 && !e.matches('select'))) {
        if (element.scrollWidth > element.clientWidth + 1 || element.scrollHeight > element.clientHeight + 1) {
            problems.push(`${name(element)}'s text is ${element.scrollWidth} x ${element.scrollHeight} px in ${element.clientWidth} x ${element.clientHeight}`);
        }
    }
    for (const picker of shown.filter((e) => e.matches('select'))) {
        const width = picker.getBoundingClientRect().width;
        picker.style.width = 'max-content';
        const whole = picker.getBoundingClientRect().width;
        picker.style.width = '';
        if (width < whole - 0.5) problems.push(`${name(picker)} is ${width} px wide, its longest item needs ${whole}`);
    }
    return problems;
}

describe('at 200 % text and at 200 % zoom, everything can be read and pressed', () => {
    // The browser's default font size doubled, as a reader sets it (not the page's style), on a
    // phone; and a 360 px phone zoomed to 200 %: 180 x 320 CSS px at a pixel ratio of 4.
    const readers = [
        { name: '200 % text', fontSize: 32, viewport: { width: 360, height: 640, deviceScaleFactor: 2 } },
        {
            name: '200 % zoom', viewport: { width: 180, height: 320, deviceScaleFactor: 4 },
            skip: gap('page zoom'),
        },
    ];
    let largeText;
    after(async () => {
        await (await largeText)?.close();
    });
    for (const { name, fontSize = 16, viewport, skip } of readers) {
        it(name, { skip }, async () => {
            const on = fontSize === 16 ? browser : await (largeText ??= launch('ru-RU', { fontSize }));
            await onPhone('iso', async (page) => {
                assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).fontSize), `${fontSize}px`,
                    'the page\'s text does not follow the browser\'s font size');
                const look = async (where) => {
                    const problems = await page.evaluate(unreadable, viewport.width);
                    const share = await page.evaluate(fixedShare, viewport.height);
                    if (share > 0.5) problems.push(`the tabs and the bar take ${Math.round(share * 100)} % of the height`);
                    assert.deepEqual(problems, [], where);
                };
                for (const calculator of calculators) {
                    await show(page, calculator);
                    await look(calculator);
                    await runSequence(page, calculator, { name, steps: [cases[calculator][0].steps[0]] });
                    await look(`${calculator} with a line`);
                    await enter(page, calculator, 'count', '');
                    await press(page, calculator, 'calculate');
                    await page.waitForFunction(() => document.getElementById('message').open);
                    await look(`${calculator}'s error box`);
                    await page.keyboard.press('Escape');
                    await page.waitForFunction(() => !document.getElementById('message').open);
                }
            }, { on, viewport });
        });
    }
});
