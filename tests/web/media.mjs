// SPDX-License-Identifier: GPL-3.0-or-later
// A page's style for a medium or feature the browser cannot be told to emulate in every engine:
// in the page's own @media rules, the part that condition matches (`print`, `(scripting: none)`)
// is made to hold on the screen, and the rest of each rule's condition still decides, as it would
// for that medium or feature (`print and (prefers-color-scheme: light)` stays light-only).
export async function applyMediaRules(page, condition) {
    const applied = await page.evaluate((source) => {
        const wanted = new RegExp(source);
        let count = 0;
        for (const sheet of document.styleSheets) {
            for (const rule of sheet.cssRules) {
                if (rule.media && wanted.test(rule.media.mediaText)) {
                    rule.media.mediaText = rule.media.mediaText.replace(new RegExp(source, 'g'), 'all');
                    ++count;
                }
            }
        }
        return count;
    }, condition.source);
    if (applied === 0) throw new Error(`the page has no @media rule for ${condition}`);
}
