// SPDX-License-Identifier: GPL-3.0-or-later
// The tally sheet of each calculator: its groups, pieces, volumes, totals, price and sum against
// figures worked out by hand from the tables; the clipboard's columns and the CSV file's bytes;
// and the sheet on paper, one A4 page for 40 groups with the totals under their table.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { applyMediaRules } from './media.mjs';
import { enter, launch, openEmpty, phonePage, press, serve, show } from './support.mjs';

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

async function calculate(page, calculator, fields) {
    for (const [name, text] of Object.entries(fields)) await enter(page, calculator, name, text);
    await press(page, calculator, 'calculate');
}

// The sheet's table as shown: its rows of cells, head, body and foot.
function table(page, calculator) {
    return page.$eval(`#${calculator} .sheet table`, (t) => {
        const rows = (part) => [...part.rows].map((row) => [...row.cells].map((cell) => cell.textContent));
        return { head: rows(t.tHead), body: rows(t.tBodies[0]), foot: rows(t.tFoot) };
    });
}

async function priced(page, calculator, price) {
    await enter(page, calculator, 'price', price);
    return page.$eval(`#${calculator} .sheet`, (sheet) => ({
        said: sheet.querySelector('.sheet-said').textContent,
        invalid: sheet.querySelector('input[name="price"]').getAttribute('aria-invalid'),
    }));
}

const LOG_HEAD = ['Длина, м', 'Диаметр, см', 'Штук', 'Объем 1 шт., м³', 'Объем, м³'];
const BOARD_HEAD = ['Ширина, см', 'Высота, см', 'Длина, см', 'Штук', 'Объем 1 шт., м³', 'Объем, м³'];

// Each calculator's sequence and its sheet, worked out by hand: GOST cells of four decimals
// (3 m x 17 cm = 0.0775), a group met twice apart, boards of one size typed two ways.
const sheets = [
    {
        calculator: 'gost',
        steps: [
            { length: '3,5', diameter: '17', count: '2' },
            { length: '3', diameter: '17', count: '1' },
            { length: '3', diameter: '16', count: '1' },
            { length: '3', diameter: '17', count: '2' },
        ],
        head: LOG_HEAD,
        body: [['3', '16', '1', '0,0690', '0,0690'], ['3', '17', '3', '0,0775', '0,2325'],
            ['3,5', '17', '2', '0,0925', '0,1850']],
        total: ['Итого', '', '6', '', '0,4865'],
        // 0.4865 x 1.5 = 0.72975
        price: '1,5', priceRows: [['Цена за 1 м³', '', '', '', '1,5'], ['Сумма', '', '', '', '0,73']],
    },
    {
        calculator: 'iso',
        steps: [{ length: '6', diameter: '50', count: '3' }, { length: '3', diameter: '16', count: '10' }],
        head: LOG_HEAD,
        body: [['3', '16', '10', '0,0720', '0,7200'], ['6', '50', '3', '1,3240', '3,9720']],
        total: ['Итого', '', '13', '', '4,6920'],
        // 4.692 x 1000.25 = 4693.173
        price: '1000,25', priceRows: [['Цена за 1 м³', '', '', '', '1000,25'], ['Сумма', '', '', '', '4693,17']],
    },
    {
        calculator: 'board',
        steps: [
            { width: '10', height: '5', length: '600', count: '2' },
            { width: '2,5', height: '10', length: '400', count: '3' },
            { width: '2,50', height: '10', length: '400', count: '1' },
        ],
        head: BOARD_HEAD,
        body: [['2,5', '10', '400', '4', '0,0100', '0,0400'], ['10', '5', '600', '2', '0,0300', '0,0600']],
        total: ['Итого', '', '', '6', '', '0,10000'],
        price: '2', priceRows: [['Цена за 1 м³', '', '', '', '', '2'], ['Сумма', '', '', '', '', '0,20']],
    },
];

describe('the sheet', () => {
    for (const expected of sheets) {
        const { calculator } = expected;
        it(`${calculator}: groups, pieces, volumes and totals; a price and its sum; a price that cannot be read`, async () => {
            const page = await phoneAt(calculator);
            for (const step of expected.steps) await calculate(page, calculator, step);
            await press(page, calculator, 'sheet');
            assert.deepEqual(await table(page, calculator),
                { head: [expected.head], body: expected.body, foot: [expected.total] });
            assert.deepEqual(await priced(page, calculator, expected.price), { said: '', invalid: 'false' });
            assert.deepEqual((await table(page, calculator)).foot, [expected.total, ...expected.priceRows]);
            const refused = await priced(page, calculator, '1,,5');
            assert.deepEqual(refused, {
                said: "Цена за 1 м³: не удается прочитать число. '1,,5' is not a valid floating point value.",
                invalid: 'true',
            });
            // The price is kept with the list.
            await enter(page, calculator, 'price', expected.price);
            await page.reload({ waitUntil: 'load' });
            await page.evaluate(() => window.brusvolReady);
            await press(page, calculator, 'sheet');
            assert.deepEqual((await table(page, calculator)).foot, [expected.total, ...expected.priceRows]);
            assert.deepEqual(page.errors, []);
            await page.close();
        });
    }

    it('the pieces of a board counted 400 digits long are exact', async () => {
        const page = await phoneAt('board');
        const count = '0'.repeat(100) + '1' + '0'.repeat(299);
        await calculate(page, 'board', { width: '10', height: '5', length: '600', count });
        await calculate(page, 'board', { width: '10', height: '5', length: '600', count: '7' });
        await press(page, 'board', 'sheet');
        const pieces = '1' + '0'.repeat(298) + '7';
        assert.equal((await table(page, 'board')).body[0][3], pieces);
        assert.equal(await page.$eval('#board output[name="pieces"]', (o) => o.textContent), pieces);
        await page.close();
    });
});

describe('the sheet leaves the phone', () => {
    it('as columns on the clipboard, and as a CSV file that a Russian spreadsheet reads', async () => {
        const page = await phoneAt('gost');
        const [gost] = sheets;
        for (const step of gost.steps) await calculate(page, 'gost', step);
        await press(page, 'gost', 'sheet');
        await enter(page, 'gost', 'price', gost.price);
        // The clipboard and the file stubbed: what each is handed is kept.
        await page.evaluate(() => {
            window.handed = {};
            Object.defineProperty(navigator, 'clipboard', { configurable: true, value: {
                writeText: async (text) => { window.handed.clipboard = text; },
            } });
            Object.defineProperty(navigator, 'canShare', { configurable: true, value: undefined });
            URL.createObjectURL = (blob) => {
                window.handed.file = blob.arrayBuffer().then((bytes) => [...new Uint8Array(bytes)]);
                return 'blob:stub';
            };
            HTMLAnchorElement.prototype.click = function click() { window.handed.name = this.download; };
        });
        await press(page, 'gost', 'copyTable');
        await press(page, 'gost', 'csv');
        const handed = await page.evaluate(async () => ({ ...window.handed, file: await window.handed.file }));
        const started = await page.$eval('#gost .started time', (t) => t.textContent);
        const rows = [...gost.body, gost.total, ...gost.priceRows];
        const tsv = handed.clipboard.split('\n').map((row) => row.split('\t'));
        assert.deepEqual(tsv.slice(0, 3), [['Кубатура (ГОСТ 2708-75 )'], ['Стандарт', 'ГОСТ 2708-75'], ['Начат', started]]);
        assert.equal(tsv[3][0], 'Составлен');
        assert.deepEqual(tsv.slice(4), [[''], gost.head, ...rows]);

        const bytes = Buffer.from(handed.file);
        assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], 'a UTF-8 byte order mark');
        const csv = bytes.subarray(3).toString('utf8');
        assert.ok(csv.endsWith('\r\n'), 'CRLF rows');
        const fields = csv.slice(0, -2).split('\r\n').map((row) => row.split(';'));
        assert.deepEqual(fields.slice(5), [gost.head, ...rows]);
        assert.match(handed.name, /^brusvol-gost-\d{4}-\d\d-\d\d\.csv$/);
        await page.close();
    });
});

describe('the sheet on paper', () => {
    // 40 groups of GOST logs: six lengths by the first diameters.
    it('40 groups fit one A4 page with their totals; the lines follow', async () => {
        const page = await phoneAt('gost');
        const lengths = ['3', '3,5', '4', '4,5', '5', '6'];
        const groups = Array.from({ length: 40 }, (_, i) => ({
            length: lengths[i % 6], diameter: String(16 + Math.floor(i / 6)), count: '1' }));
        await page.evaluate((steps) => {
            localStorage.setItem('brusvol.gost', JSON.stringify({
                started: '2026-12-18T08:00:00.000Z',
                steps: steps.map((s, i) => ({ id: `p${i}`, separator: ',', inputs: [s.length, s.diameter, s.count, ''] })),
            }));
        }, groups);
        await page.reload({ waitUntil: 'load' });
        await page.evaluate(() => window.brusvolReady);
        // A4 less the margins of 12 mm, at 96 CSS pixels to the inch (still a phone's tab: a
        // change of that reloads the page in some engines).
        const mm = 96 / 25.4;
        await page.setViewport({ width: Math.floor(186 * mm), height: 1000, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
        await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
        await applyMediaRules(page, /\bprint\b/);
        const paper = await page.$eval('#gost', (section) => {
            const top = section.querySelector('h2').getBoundingClientRect().top;
            const box = (selector) => section.querySelector(selector).getBoundingClientRect();
            return {
                sheetHeight: box('.sheet table').bottom - top,
                groups: section.querySelectorAll('.sheet tbody tr').length,
                // (collapsed borders: the two meet within a border's width)
                totalsUnderGroups: box('.sheet tfoot').top >= box('.sheet tbody').bottom - 2,
                linesAfterSheet: box('ol.lines').top >= box('.sheet').bottom,
                controls: [...section.querySelectorAll('button, input, select')].filter((e) => e.checkVisibility()).length,
            };
        });
        assert.equal(paper.groups, 40);
        assert.ok(paper.sheetHeight <= 273 * mm, `the sheet is ${(paper.sheetHeight / mm).toFixed(0)} mm tall`);
        assert.deepEqual({ ...paper, sheetHeight: 0 },
            { sheetHeight: 0, groups: 40, totalsUnderGroups: true, linesAfterSheet: true, controls: 0 });
        await page.close();
    });
});
