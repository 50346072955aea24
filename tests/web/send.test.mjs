// SPDX-License-Identifier: GPL-3.0-or-later
// A calculator's list sent on: to the phone's share sheet, or to the clipboard where there is none,
// as the page shows it; and the list on paper. The share sheet and the clipboard are stubbed in the
// page (a test cannot answer a real share sheet), the clipboard is also tried for real.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { pathToFileURL } from 'node:url';
import { applyMediaRules } from './media.mjs';
import {
    calculators, cases, dialog, launch, open, openEmpty, phonePage, press, runSequence, serve, show, state, webDir,
} from './support.mjs';

const COPIED = 'Список скопирован: его можно вставить в сообщение.';
const NOT_COPIED = 'Не удалось скопировать список: браузер не дал доступа к буферу обмена. ' +
    'Выделите строки списка и скопируйте их.';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser, server;
before(async () => {
    browser = await launch();
    server = await serve();
});
after(async () => {
    await browser?.close();
    await server?.close();
});

// Two calculations of the table in a row, so that the list has lines and a running total.
function twoLines(calculator) {
    const sequence = cases[calculator].find((s) => s.steps.length > 1 && s.steps[0].line && s.steps[1].line);
    return { name: `${sequence.name}, two lines`, steps: sequence.steps.slice(0, 2) };
}

// The page over HTTP, or the one-file page (with its strict policy) from a file.
const pages = {
    'index.html': () => `${server.origin}/index.html`,
    'brusvol.html from a file': () => pathToFileURL(join(webDir, 'brusvol.html')).href,
};

async function phoneAt(calculator, page = 'index.html', inBrowser = browser) {
    const tab = await phonePage(inBrowser);
    await openEmpty(tab, `${pages[page]()}#${calculator}`);
    return tab;
}

// The share sheet (absent, or answering done, cancelled or failed) and the clipboard (taking the
// text, refusing it, answering with no promise, or absent as from a page not served securely) as
// stubs in the page; window.handed records what each was given.
async function stubSending(page, share, clipboard) {
    await page.evaluate((share, clipboard) => {
        window.handed = [];
        const answer = (how) => (['done', 'ok'].includes(how) ? Promise.resolve()
            : how === 'no answer' ? undefined
                : Promise.reject(new DOMException('stubbed', how === 'cancel' ? 'AbortError' : 'NotAllowedError')));
        const shareStub = (data) => {
            window.handed.push(['share', data.title, data.text]);
            return answer(share);
        };
        const absent = share === 'none';
        Object.defineProperty(navigator, 'share', { configurable: true, value: absent ? undefined : shareStub });
        if (clipboard === 'absent') {
            delete Navigator.prototype.clipboard;
            delete navigator.clipboard;
            return;
        }
        Object.defineProperty(navigator.clipboard, 'writeText', { configurable: true, value: (text) => {
            window.handed.push(['clipboard', text]);
            return answer(clipboard);
        } });
    }, share, clipboard);
}

// What a calculator shows that can be sent, and what the page says around it.
function shown(page, calculator) {
    return page.$eval(`#${calculator}`, (section) => {
        const note = section.querySelector('.sent-note');
        return {
            title: section.querySelector('h2').textContent,
            lines: [...section.querySelectorAll('ol.lines > li')].map((li) => li.textContent),
            total: section.querySelector('.total').textContent,
            sendOffered: section.querySelector('button[name="send"]').checkVisibility(),
            note: note.checkVisibility() ? note.textContent : null,
            announced: document.getElementById('announce').textContent,
        };
    });
}

const asText = ({ title, lines, total }) => [title, ...lines, total].join('\n');

// Lets the page finish what a tap started (the stubs answer at once).
const settle = (page) => page.evaluate(() => new Promise((done) => setTimeout(done, 50)));

describe('the list goes to the share sheet as the page shows it', () => {
    for (const calculator of calculators) {
        it(calculator, async () => {
            const page = await phoneAt(calculator);
            await stubSending(page, 'done', 'ok');
            assert.equal((await shown(page, calculator)).sendOffered, false, 'offered with an empty list');
            const sequence = twoLines(calculator);
            await runSequence(page, calculator, sequence);
            const before = await shown(page, calculator);
            assert.ok(before.sendOffered, 'not offered with lines');
            assert.ok(before.total.includes(sequence.steps[1].total), before.total);

            await press(page, calculator, 'send');
            await page.waitForFunction(() => window.handed.length > 0);
            await settle(page);
            assert.deepEqual(await page.evaluate(() => window.handed), [['share', before.title, asText(before)]]);
            assert.deepEqual(await shown(page, calculator), before, 'the page changed');
            await page.close();
        });
    }
});

describe('sending', () => {
    it('is offered only with lines: not after an undo or a clear empties the list, again after a reload', async () => {
        const page = await phoneAt('iso');
        const offered = async () => (await shown(page, 'iso')).sendOffered;
        const [first] = twoLines('iso').steps;
        await runSequence(page, 'iso', { name: 'one line', steps: [first] });
        assert.equal(await offered(), true, 'after a calculation');
        await press(page, 'iso', 'undo');
        assert.equal(await offered(), false, 'after the undo of the only line');
        await press(page, 'iso', 'calculate');
        assert.equal(await offered(), true, 'after a calculation again');

        // The page loaded again in the same tab (another address, so a whole new load).
        await open(page, `${server.origin}/index.html?again#iso`);
        assert.deepEqual((await state(page, 'iso')).lines, [first.line]);
        assert.equal(await offered(), true, 'after a reload');
        await press(page, 'iso', 'clear');
        assert.equal(await offered(), false, 'after a clear');
        await page.close();
    });

    it('cancelled by the user, changes nothing and says nothing', async () => {
        const page = await phoneAt('board');
        await runSequence(page, 'board', twoLines('board'));
        await stubSending(page, 'cancel', 'ok');
        const before = await shown(page, 'board');
        await press(page, 'board', 'send');
        await page.waitForFunction(() => window.handed.length > 0);
        await settle(page);
        assert.deepEqual(await page.evaluate(() => window.handed.map(([to]) => to)), ['share']);
        assert.deepEqual(await shown(page, 'board'), before);
        assert.equal((await dialog(page)).open, false);
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    // share sheet, clipboard, where the text went, what the page then says.
    const rows = [
        ['none', 'ok', ['clipboard'], COPIED],
        ['failing', 'ok', ['share', 'clipboard'], COPIED],
        ['none', 'refused', ['clipboard'], NOT_COPIED],
        ['failing', 'refused', ['share', 'clipboard'], NOT_COPIED],
        ['none', 'absent', [], NOT_COPIED],
        ['failing', 'no answer', ['share', 'clipboard'], NOT_COPIED],
    ];
    for (const [share, clipboard, went, said] of rows) {
        it(`with the share sheet ${share} and the clipboard ${clipboard}, goes to ${went.join(' then ') || 'nowhere'}`, async () => {
            const page = await phoneAt('gost');
            await runSequence(page, 'gost', twoLines('gost'));
            await stubSending(page, share, clipboard);
            const before = await shown(page, 'gost');
            await press(page, 'gost', 'send');
            await page.waitForFunction(() => document.querySelector('#gost .sent-note').checkVisibility());
            const handed = await page.evaluate(() => window.handed);
            assert.deepEqual(handed.map(([to]) => to), went);
            if (went.length > 0) assert.equal(handed.at(-1)[1], asText(before));
            assert.deepEqual(await shown(page, 'gost'), { ...before, note: said, announced: said });
            assert.equal((await dialog(page)).open, false);

            // The word is about the list it went with: a change of the list takes it away.
            await press(page, 'gost', 'undo');
            await page.waitForFunction((n) => document.querySelectorAll('#gost ol.lines > li').length === n,
                {}, before.lines.length - 1);  // Firefox may click after the tap has returned
            assert.equal((await shown(page, 'gost')).note, null);
            await page.close();
        });
    }

    // The word after sending, in light and in dark (the page's dark style applied on the screen).
    it('says what it did in words that axe-core finds no fault with', async () => {
        const page = await phoneAt('board');
        await runSequence(page, 'board', twoLines('board'));
        await stubSending(page, 'none', 'refused');
        await press(page, 'board', 'send');
        await page.waitForFunction(() => document.querySelector('#board .sent-note').checkVisibility());
        await page.evaluate(axeSource);
        for (const scheme of ['light', 'dark']) {
            if (scheme === 'dark') await applyMediaRules(page, /\(prefers-color-scheme: dark\)/);
            const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
                .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
            assert.deepEqual(violations, [], scheme);
        }
        await page.close();
    });

    // Where the engine lets a page write to the clipboard on a tap: the text read back by a paste.
    for (const where of Object.keys(pages)) {
        it(`puts the list on the real clipboard where there is no share sheet: ${where}`, async () => {
            const page = await phoneAt('iso', where);
            if (await page.evaluate(() => typeof navigator.share === 'function')) {
                await page.evaluate(() => Object.defineProperty(navigator, 'share', { value: undefined }));
            }
            await runSequence(page, 'iso', twoLines('iso'));
            await press(page, 'iso', 'send');
            await page.waitForFunction(() => document.querySelector('#iso .sent-note').checkVisibility());
            const sent = await shown(page, 'iso');
            assert.equal(sent.note, COPIED);
            await page.evaluate(() => {
                const box = document.createElement('textarea');
                box.id = 'pasted';
                document.body.append(box);
                box.focus();
            });
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyV');
            await page.keyboard.up('Control');
            assert.equal(await page.$eval('#pasted', (box) => box.value), asText(sent));
            await page.close();
        });
    }
});

// Printed (the page's print style applied on the screen, which every engine can be asked to do)
// from a browser in either colour scheme, after the list was sent: the shown calculator's title
// and standard, its tally sheet, then its list and the total under it, dark on white, and nothing
// to press or fill in.
describe('on paper', () => {
    let dark;
    after(async () => { await dark?.close(); });
    const browsers = {
        light: () => browser,
        dark: async () => {
            dark ??= await launch('ru-RU', { scheme: 'dark' });
            return dark;
        },
    };
    for (const scheme of Object.keys(browsers)) {
        for (const where of Object.keys(pages)) {
            it(`from the ${scheme} scheme, the title, the sheet, the list and the total under it, dark on white; no tabs, buttons or footer: ${where}`, async () => {
                const page = await phoneAt('iso', where, await browsers[scheme]());
                assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark');
                await show(page, 'gost');
                await runSequence(page, 'gost', twoLines('gost'));
                // Sent first: the word said about it is for the screen only.
                await stubSending(page, 'none', 'ok');
                await press(page, 'gost', 'send');
                await page.waitForFunction(() => document.querySelector('#gost .sent-note').checkVisibility());
                const { title, lines, total } = await shown(page, 'gost');
                await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
                await applyMediaRules(page, /\bprint\b/);
                const { text, ...paper } = await page.evaluate(onPaper);
                assert.deepEqual(paper, { controls: [], inOrder: true, faint: [] });
                // Every text of the list, and the sheet's totals, on paper.
                assert.equal(text[0], title);
                for (const line of ['Расчеты', ...lines, total]) assert.ok(text.includes(line), line);
                assert.ok(text.some((row) => row.startsWith('Итого')), text.join('\n'));
                await page.close();
            });
        }
    }
});

// What the page shows as it stands: its text, the controls to be seen, whether the title, the
// standard, the sheet, the list and the total come in that order, and the text not dark on white
// (its ink under 7:1 against a white ground).
function onPaper() {
    const visible = (selector) => [...document.querySelectorAll(selector)].filter((e) => e.checkVisibility());
    const rgb = (colour) => colour.match(/[\d.]+/g).map(Number);
    const luminance = (colour) => 0.05 + rgb(colour).slice(0, 3)
        .map((c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4))
        .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
    // The first ground that is not see-through, up to the canvas of the page's colour scheme.
    const ground = (element) => {
        for (let e = element; e; e = e.parentElement) {
            const colour = getComputedStyle(e).backgroundColor;
            if (rgb(colour)[3] !== 0) return colour;
        }
        return getComputedStyle(document.documentElement).colorScheme === 'light' ? 'rgb(255, 255, 255)' : 'canvas';
    };
    const inked = visible('body *').filter((e) => [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim()));
    const top = (selector) => document.querySelector(selector).getBoundingClientRect().top;
    return {
        text: document.body.innerText.split('\n').map((line) => line.trim()).filter(Boolean),
        controls: visible('a[href], button, input, select, nav, footer, dialog').map((e) => e.getAttribute('name') ?? e.tagName),
        inOrder: ['#gost h2', '#gost .standard', '#gost .sheet table', '#gost ol.lines', '#gost .total']
            .map(top).every((y, i, all) => i === 0 || y > all[i - 1]),
        faint: inked.filter((e) => ground(e) !== 'rgb(255, 255, 255)' || 1.05 / luminance(getComputedStyle(e).color) < 7)
            .map((e) => `${e.tagName} ${getComputedStyle(e).color} on ${ground(e)}`),
    };
}
