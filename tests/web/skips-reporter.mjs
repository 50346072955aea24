// SPDX-License-Identifier: GPL-3.0-or-later
// A reporter of Node's test runner, beside its own, that CTest runs every browser test file with:
// it fails the run when a test was skipped (or marked todo) for a reason that the table of
// engine-gaps.mjs does not give for this engine, so that no check goes unmade unsaid.
import { engine, gaps, skipReason } from './engine-gaps.mjs';

// Node 20 reports the tests that --test-name-pattern leaves out as skipped so.
const FILTERED = 'test name does not match pattern';

// Read from the table here, not through gap(): a slip there must not blind this check too.
const allowed = new Set([FILTERED, ...Object.values(gaps).filter((row) => row.in.includes(engine))
    .map((row) => skipReason(engine, row))]);

export default async function* unlistedSkips(source) {
    const unlisted = [];
    for await (const { type, data } of source) {
        if (type !== 'test:pass' && type !== 'test:fail') continue;
        if (data.todo !== undefined) unlisted.push(`${data.name}: marked todo (${data.todo})`);
        else if (data.skip !== undefined && !allowed.has(data.skip)) unlisted.push(`${data.name}: skipped (${data.skip})`);
    }
    if (unlisted.length > 0) {
        process.exitCode = 1;
        yield `Skipped in ${engine} where engine-gaps.mjs does not say so:\n${unlisted.map((u) => `  ${u}\n`).join('')}`;
    }
}
