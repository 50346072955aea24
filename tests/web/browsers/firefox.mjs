// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Firefox ESR, headless, through puppeteer-core over WebDriver BiDi (Debian has no
// geckodriver, and none is needed). Without the DevTools Protocol, the language and the colour
// scheme are the profile's preferences, set at launch.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const firefoxPath = process.env.FIREFOX_PATH || '/usr/bin/firefox-esr';

const schemes = {
    light: { 'layout.css.prefers-color-scheme.content-override': 1 },
    dark: { 'layout.css.prefers-color-scheme.content-override': 0 },
    'forced colours': { 'browser.display.document_color_use': 2 },
};

// The browser's default font size in px (fontSize), for Cyrillic and Western pages, as its
// settings would set it; monospace keeps its 13 to 16.
function fontPrefs(fontSize) {
    if (!fontSize) return {};
    const monospace = Math.round(fontSize * 13 / 16);
    return Object.fromEntries(['x-cyrillic', 'x-western'].flatMap((group) => [
        [`font.size.variable.${group}`, fontSize], [`font.size.monospace.${group}`, monospace]]));
}

// Firefox with a fresh profile, removed on close, or the profile folder given, kept; in the
// language, colour scheme and default font size given.
export async function launchFirefox(language, { scheme, fontSize, profile: kept } = {}) {
    const profile = kept ?? mkdtempSync(join(tmpdir(), 'brusvol-firefox-'));
    try {
        const browser = await puppeteer.launch({
            browser: 'firefox',
            executablePath: firefoxPath,
            headless: true,
            userDataDir: profile,
            extraPrefsFirefox: { 'intl.accept_languages': language, ...schemes[scheme], ...fontPrefs(fontSize) },
        });
        const close = browser.close.bind(browser);
        browser.close = async () => {
            await close();
            if (!kept) rmSync(profile, { recursive: true, force: true });
        };
        return browser;
    } catch (error) {
        if (!kept) rmSync(profile, { recursive: true, force: true });
        throw error;
    }
}

// Firefox tells of no request that the page's policy refused, as Chromium does: a script run
// before the page's own says each refused address on the console, which is handed to requested.
const REFUSED = 'brusvol: refused ';
export async function watchFirefoxPage(page, requested) {
    page.on('console', (message) => {
        if (message.type() === 'debug' && message.text().startsWith(REFUSED)) {
            requested(message.text().slice(REFUSED.length));
        }
    });
    // As text: a preload script over BiDi is given no arguments.
    await page.evaluateOnNewDocument(`addEventListener('securitypolicyviolation',
        (event) => console.debug(${JSON.stringify(REFUSED)} + event.blockedURI), true);`);
}
