// SPDX-License-Identifier: GPL-3.0-or-later
// A page's style for a medium or feature the browser cannot be told to emulate in every engine:
// the page's own @media rules whose condition matches are made to apply on the screen.
export async function applyMediaRules(page, condition) {
    const applied = await page.evaluate((source) => {
        const wanted = new RegExp(source);
        let count = 0;
        for (const sheet of document.styleSheets) {
            for (const rule of sheet.cssRules) {
                if (rule.media && wanted.test(rule.media.mediaText)) {
                    rule.media.mediaText = 'all';
                    ++count;
                }
            }
        }
        return count;
    }, condition.source);
    if (applied === 0) throw new Error(`the page has no @media rule for ${condition}`);
}
