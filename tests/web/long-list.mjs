// SPDX-License-Identifier: GPL-3.0-or-later
// For make web-audit: the page with a 1,000-line list kept on the phone, in Debian's Chromium.
// A line removed (the other 999 computed again by the logic, one replay, and the new list laid out)
// at the machine's own speed; the page ready with the list, computed again from what it kept,
// after a reload with the CPU slowed four times, beside the same page with an empty list.
import { launchChromium } from './browsers/chromium.mjs';
import { open, phonePage } from './support.mjs';

const LINES = 1000;

// 1,000 calculations on the ISO calculator, each with its own count, as the button makes them.
async function fill(page) {
    await page.evaluate((lines) => {
        const count = document.querySelector('#iso [name="count"]');
        const button = document.querySelector('#iso button[name="calculate"]');
        for (let i = 1; i <= lines; ++i) {
            count.value = String(i);
            button.click();
        }
    }, LINES);
}

// The page's main thread's longest task while fn runs, from a trace: its time by the clock and the
// thread's own CPU time in it (which other work on a busy machine does not lengthen), in ms.
async function longestTask(page, fn) {
    await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
    await fn();
    const { traceEvents } = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
    const mainThreads = new Set(traceEvents
        .filter((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
    const tasks = traceEvents.filter((e) => e.name === 'RunTask' && e.tdur !== undefined && mainThreads.has(`${e.pid}:${e.tid}`));
    const longest = tasks.reduce((a, b) => (b.dur > a.dur ? b : a));
    return { wall: longest.dur / 1000, cpu: longest.tdur / 1000 };
}

// A line's removal from the click on its button to the new list laid out, for lines far apart in
// the list (which has 1,000 lines less one for each removed before): { wall, cpu } in ms each.
export async function removalTimes(origin) {
    const browser = await launchChromium('ru-RU');
    try {
        const page = await phonePage(browser);
        await open(page, `${origin}/index.html#iso`);
        await fill(page);
        const times = [];
        for (const at of [500, 100, 900, 300, 700]) {
            await new Promise((done) => setTimeout(done, 200));
            times.push(await longestTask(page, () => page.evaluate((n) => {
                document.querySelectorAll('#iso ol.lines > li')[n].querySelector('button.remove').click();
                document.body.getBoundingClientRect();  // the browser's style and layout of the new list
            }, at)));
        }
        return times;
    } finally {
        await browser.close();
    }
}

// When the page's promise brusvolReady settled, and when the frame after it was drawn, in ms from
// the start of the navigation.
function recordReady() {
    Object.defineProperty(window, 'brusvolReady', {
        configurable: true,
        set(promise) {
            Object.defineProperty(window, 'brusvolReady', { value: promise, writable: true, configurable: true });
            promise.then(() => {
                window.readyAt = performance.now();
                requestAnimationFrame(() => setTimeout(() => { window.drawnAt = performance.now(); }));
            }, () => {});
        },
    });
}

// Reloads with the CPU slowed four times, a few times: each time the page's longest task (which
// computes its lists again and lays them out), and when the page was ready and drawn.
async function reloads(page, count) {
    await page.evaluateOnNewDocument(recordReady);
    await page.emulateCPUThrottling(4);
    const times = [];
    for (let i = 0; i < count; ++i) {
        let drawn;
        const task = await longestTask(page, async () => {
            await page.reload({ waitUntil: 'load' });
            drawn = await page.waitForFunction(() => window.drawnAt).then((handle) => handle.jsonValue());
        });
        times.push({ task, drawn });
    }
    await page.emulateCPUThrottling(1);
    return times;
}

// The page reloaded with the 1,000-line list kept and with none, CPU slowed four times: { kept,
// empty }, each a few reloads' figures (reloads above).
export async function restoreTimes(origin, count = 3) {
    const browser = await launchChromium('ru-RU');
    try {
        const page = await phonePage(browser);
        await open(page, `${origin}/index.html#iso`);
        await fill(page);
        const kept = await reloads(page, count);
        const lines = await page.$$eval('#iso ol.lines > li', (all) => all.length);
        if (lines !== LINES) throw new Error(`the page came back with ${lines} lines, not ${LINES}`);
        const context = await browser.createBrowserContext();
        const fresh = await phonePage(context);
        await open(fresh, `${origin}/index.html#iso`);
        const empty = await reloads(fresh, count);
        return { kept, empty };
    } finally {
        await browser.close();
    }
}
