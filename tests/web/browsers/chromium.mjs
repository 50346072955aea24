// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium, headless, through puppeteer-core over the Chrome DevTools Protocol.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const chromiumPath = process.env.CHROME_PATH || '/usr/bin/chromium';

// Chromium as CI runs it: no sandbox (root), no GPU, nothing fetched of its own accord.
export const chromiumFlags = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// The media features of each colour scheme, which the protocol emulates in each tab (puppeteer's
// own call knows no forced-colors).
const schemes = {
    light: [{ name: 'prefers-color-scheme', value: 'light' }],
    dark: [{ name: 'prefers-color-scheme', value: 'dark' }],
    'forced colours': [{ name: 'forced-colors', value: 'active' }],
};

// Chromium with a fresh profile, removed on close, or the profile folder given, kept; in the
// browser's language given; every new tab in the colour scheme given; fontSize, the browser's
// default font size in px, as its settings would set it.
export async function launchChromium(language, { scheme, fontSize, profile: kept } = {}) {
    const profile = kept ?? mkdtempSync(join(tmpdir(), 'brusvol-chromium-'));
    if (fontSize) writeFontSize(profile, fontSize);
    const browser = await puppeteer.launch({
        executablePath: chromiumPath,
        headless: true,
        userDataDir: profile,
        args: [...chromiumFlags, `--lang=${language}`, `--accept-lang=${language}`],
        env: { ...process.env, LANGUAGE: language.replace('-', '_') },
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        if (!kept) rmSync(profile, { recursive: true, force: true });
    };
    if (scheme) {
        const newPage = browser.newPage.bind(browser);
        browser.newPage = async () => {
            const page = await newPage();
            const session = await page.createCDPSession();
            await session.send('Emulation.setEmulatedMedia', { features: schemes[scheme] });
            return page;
        };
    }
    return browser;
}

// The profile's preferences, as the settings page writes them; monospace keeps its 13 to 16.
function writeFontSize(profile, fontSize) {
    mkdirSync(join(profile, 'Default'));
    const webprefs = { default_font_size: fontSize, default_fixed_font_size: Math.round(fontSize * 13 / 16) };
    writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify({ webkit: { webprefs } }));
}
