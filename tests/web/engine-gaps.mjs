// SPDX-License-Identifier: GPL-3.0-or-later
// The engine the browser tests run in (BRUSVOL_BROWSER), and the one table of what an engine
// cannot check, with the reason: a test is skipped only through gap(), and skips-reporter.mjs
// fails a run in which a test is skipped otherwise, or in an engine that the table does not name.
export const engineNames = { chromium: 'Chromium', firefox: 'Firefox', webkit: 'WebKit' };

export const engine = process.env.BRUSVOL_BROWSER || 'chromium';
if (!Object.hasOwn(engineNames, engine)) {
    throw new Error(`BRUSVOL_BROWSER=${engine}: not one of ${Object.keys(engineNames).join(', ')}`);
}

// A check by its name: the engines that cannot make it, and why.
export const gaps = {
    installability: {
        in: ['firefox', 'webkit'], why: 'the installability check is the DevTools Protocol\'s',
    },
    'a timed real paste': {
        in: ['firefox', 'webkit'],
        why: 'the clipboard is opened to the page, and the paste timed, through the DevTools Protocol',
    },
    'forced colours': { in: ['webkit'], why: 'WebKit has no forced-colours mode (nor has Safari)' },
    'page zoom': {
        in: ['webkit'], why: 'MiniBrowser\'s window is at least 334 px wide, and WebKitWebDriver has no page zoom',
    },
    'a restart through the driver': {
        in: ['webkit'], why: 'a driven MiniBrowser keeps nothing: WebKit\'s own test follows',
    },
    'a restart of the plain browser': {
        in: ['chromium', 'firefox'], why: 'the others are restarted on their profile by their driver',
    },
};

// How a skip for a check of the table reads.
export const skipReason = (where, { why }) => `not in ${engineNames[where]}: ${why}`;

// The test's skip option for a check of the table: false where the engine can make it, else why not.
export function gap(check) {
    if (!Object.hasOwn(gaps, check)) throw new Error(`no check "${check}" in the table of engine-gaps.mjs`);
    return gaps[check].in.includes(engine) ? skipReason(engine, gaps[check]) : false;
}
