// SPDX-License-Identifier: GPL-3.0-or-later
// make web-audit: Lighthouse's mobile audit of the built page, served from 127.0.0.1, in Debian's
// Chromium. Prints the scores of the median run; fails below performance 95, accessibility 100,
// best practices 100, naming the audits that cost points, or when the first calculation takes
// longer than a frame with the CPU slowed four times; and, with a 1,000-line list kept
// (long-list.mjs), when a line's removal takes the page's thread over 100 ms, or the page's
// restore of the list over 1 s with the CPU slowed four times; or when a tap's count takes longer
// than a frame so slowed, or the tally sheet of 1,000 lines over 50 ms.
import { cpus, loadavg } from 'node:os';
import lighthouse from 'lighthouse';
import { launchChromium } from './browsers/chromium.mjs';
import { removalTimes, restoreTimes } from './long-list.mjs';
import { open, phonePage, serve } from './support.mjs';

const wanted = { performance: 95, accessibility: 100, 'best-practices': 100 };

// Lighthouse's own advice for its variable performance score: several runs, the median one.
const runs = Number(process.env.BRUSVOL_AUDIT_RUNS || 3);

async function audit(origin) {
    const browser = await launchChromium('ru-RU');
    try {
        const page = await browser.newPage();
        const { lhr } = await lighthouse(`${origin}/index.html`, {
            logLevel: 'error',
            onlyCategories: Object.keys(wanted),
        }, undefined, page);
        if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.message}`);
        return lhr;
    } finally {
        await browser.close();
    }
}

// The first calculation after the page has loaded, on a phone's screen with the CPU slowed four
// times: from the tap's click to the line in the list, which the click's handler writes at once.
// The slowing pauses the page now and then, so one figure may or may not take a pause: each is
// the median of a few first calculations, each in a page loaded afresh.
const loads = 5;
async function firstCalculation(origin) {
    const browser = await launchChromium('ru-RU');
    try {
        const times = [];
        for (let i = 0; i < loads; ++i) {
            const page = await phonePage(browser);
            await page.emulateCPUThrottling(4);
            await open(page, `${origin}/index.html`);
            times.push(await page.evaluate(() => {
                const button = document.querySelector('#iso button[name="calculate"]');
                const start = performance.now();
                button.click();
                const ms = performance.now() - start;
                return document.querySelector('#iso ol.lines > li') ? ms : Infinity;
            }));
            await page.close();
        }
        return median(times);
    } finally {
        await browser.close();
    }
}

function median(values) {
    return [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
}

// A tap on a diameter button with the CPU slowed four times: from the click to the button's new
// count, which the click's handler writes at once; and the tally sheet of a 1,000-line list made
// (the click that opens it draws it at once) at the machine's own speed. Medians of a few pages.
async function tapAndSheet(origin) {
    const browser = await launchChromium('ru-RU');
    try {
        const taps = [];
        const sheets = [];
        for (let i = 0; i < loads; ++i) {
            const page = await phonePage(browser);
            await open(page, `${origin}/index.html?tap${i}#iso`);
            await page.evaluate(() => localStorage.clear());
            await open(page, `${origin}/index.html?tapped${i}#iso`);
            await page.evaluate(() => document.querySelector('#iso button[name="byTap"]').click());
            await page.emulateCPUThrottling(4);
            taps.push(await page.evaluate(() => {
                const button = document.querySelector('#iso .diameters button[data-diameter="24"]');
                const start = performance.now();
                button.click();
                const ms = performance.now() - start;
                return button.querySelector('.count').textContent === '1' ? ms : Infinity;
            }));
            await page.emulateCPUThrottling(1);
            sheets.push(await page.evaluate((lines) => {
                const button = document.querySelector('#iso .diameters button[data-diameter="30"]');
                for (let n = 1; n < lines; ++n) button.click();
                const start = performance.now();
                document.querySelector('#iso button[name="sheet"]').click();
                const ms = performance.now() - start;
                return document.querySelectorAll('#iso .sheet tbody tr').length === 2 ? ms : Infinity;
            }, 1000));
            await page.close();
        }
        return { tap: median(taps), sheet: median(sheets), taps, sheets };
    } finally {
        await browser.close();
    }
}

const server = await serve();
const reports = [];
const firsts = [];
let removals, restores, tapped;
try {
    for (let i = 0; i < runs; ++i) {
        reports.push(await audit(server.origin));
        firsts.push(await firstCalculation(server.origin));
    }
    removals = await removalTimes(server.origin);
    restores = await restoreTimes(server.origin);
    tapped = await tapAndSheet(server.origin);
} finally {
    await server.close();
}
const frameMs = 1000 / 60;
const first = median(firsts);
console.log(`first calculation, CPU slowed 4 times, medians of ${loads} loads: ` +
    `${firsts.map((ms) => ms.toFixed(1)).join(', ')} ms (median ${first.toFixed(1)} ms, one frame ${frameMs.toFixed(1)} ms)`);
const performance = (lhr) => lhr.categories.performance.score;
console.log(`performance in ${runs} runs: ${reports.map((lhr) => Math.round(performance(lhr) * 100)).join(', ')}`);
const lhr = [...reports].sort((a, b) => performance(a) - performance(b))[Math.floor(runs / 2)];

let failed = false;
for (const [id, minimum] of Object.entries(wanted)) {
    const category = lhr.categories[id];
    const score = Math.round(category.score * 100);
    console.log(`${category.title}: ${score} (at least ${minimum})`);
    if (score >= minimum) continue;
    failed = true;
    for (const { id: audit, weight } of category.auditRefs) {
        const result = lhr.audits[audit];
        if (weight > 0 && result.score !== null && result.score < 1) {
            console.log(`  ${audit}: ${result.score} ${result.displayValue ?? ''}`);
        }
    }
}
const metrics = ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
    'cumulative-layout-shift', 'speed-index'];
console.log(metrics.map((id) => `${lhr.audits[id].title}: ${lhr.audits[id].displayValue}`).join('; '));
console.log(`Lighthouse ${lhr.lighthouseVersion}, ${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)?.[0]}, ` +
    `${lhr.configSettings.formFactor}, ${lhr.configSettings.throttlingMethod} throttling, ` +
    `this machine's benchmark index ${Math.round(lhr.environment.benchmarkIndex)} (a busy or slow ` +
    'machine scores lower: Lighthouse slows its CPU four times more)');
const ms = (values) => values.map((v) => v.toFixed(0)).join(', ');
const removal = median(removals.map((t) => t.cpu));
console.log(`a line removed from a 1,000-line list, one replay and the new list laid out: the page's thread ` +
    `${ms(removals.map((t) => t.cpu))} ms (median ${removal.toFixed(0)} ms, at most 100), ` +
    `by the clock ${ms(removals.map((t) => t.wall))} ms`);
const restore = median(restores.kept.map((t) => t.task.wall));
console.log(`the 1,000-line list restored, CPU slowed 4 times: ${ms(restores.kept.map((t) => t.task.wall))} ms ` +
    `(median ${restore.toFixed(0)} ms, at most 1,000); the page ready and drawn ` +
    `${ms(restores.kept.map((t) => t.drawn))} ms after the navigation began, with an empty list ` +
    `${ms(restores.empty.map((t) => t.drawn))} ms`);
console.log(`a tap's count, CPU slowed 4 times: ${ms(tapped.taps)} ms (median ${tapped.tap.toFixed(1)} ms, one frame ` +
    `${frameMs.toFixed(1)} ms); the tally sheet of a 1,000-line list made: ${ms(tapped.sheets)} ms (median ` +
    `${tapped.sheet.toFixed(1)} ms, at most 50 ms)`);
console.log(`load average ${loadavg().map((load) => load.toFixed(1)).join(', ')} on ${cpus().length} cores`);
process.exitCode = failed || !(first <= frameMs) || !(removal <= 100) || !(restore <= 1000)
    || !(tapped.tap <= frameMs) || !(tapped.sheet <= 50) ? 1 : 0;
