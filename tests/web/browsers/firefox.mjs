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

// Firefox with a fresh profile, removed on close, or the profile folder given, kept; in the
// language and colour scheme given.
export async function launchFirefox(language, { scheme, profile: kept } = {}) {
    const profile = kept ?? mkdtempSync(join(tmpdir(), 'brusvol-firefox-'));
    try {
        const browser = await puppeteer.launch({
            browser: 'firefox',
            executablePath: firefoxPath,
            headless: true,
            userDataDir: profile,
            extraPrefsFirefox: { 'intl.accept_languages': language, ...schemes[scheme] },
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
