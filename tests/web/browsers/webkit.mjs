// SPDX-License-Identifier: GPL-3.0-or-later
// WebKit as Debian's WebKitGTK has it: WebKitWebDriver (webkit2gtk-driver) driving MiniBrowser
// (libwebkit2gtk-4.1-0's), through selenium-webdriver's client. MiniBrowser is a desktop browser,
// here in an X server of the tests' own (Xvfb) with no window manager, where --full-screen drops
// the toolbar that keeps a window 447 px wide at least: so its window can be a phone's 360 x 640,
// and GDK_SCALE gives the phone's pixel ratio. Its language is the C library's locale, compiled
// into a folder of the tests' own (LOCPATH), nothing of the system's touched.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { arch, tmpdir } from 'node:os';
import { join } from 'node:path';
import { Builder } from 'selenium-webdriver';
import { WebKitPage } from './webkit-page.mjs';

// Under the multiarch library folder (x86_64-linux-gnu, aarch64-linux-gnu, ...): this machine's
// own first, where another architecture's is installed beside it.
function findMiniBrowser() {
    const cpu = { x64: 'x86_64', arm64: 'aarch64', ia32: 'i386', ppc64: 'powerpc64le', s390x: 's390x' }[arch()];
    const found = readdirSync('/usr/lib')
        .map((folder) => join('/usr/lib', folder, 'webkit2gtk-4.1', 'MiniBrowser'))
        .filter((path) => existsSync(path))
        .sort((a, b) => Number(b.includes(`/${cpu}`)) - Number(a.includes(`/${cpu}`)));
    return found[0];
}
export const miniBrowserPath = process.env.MINIBROWSER_PATH || findMiniBrowser();

// The locales compiled for this run, once each, removed when it ends.
let locales;
export function locale(language) {
    if (!locales) {
        locales = mkdtempSync(join(tmpdir(), 'brusvol-locales-'));
        process.on('exit', () => rmSync(locales, { recursive: true, force: true }));
    }
    const name = `${language.replace('-', '_')}.UTF-8`;
    if (!existsSync(join(locales, name, 'LC_CTYPE'))) {
        // localedef's status 1 is warnings only: the locale is written all the same.
        const made = spawnSync('localedef', ['-i', name.split('.')[0], '-f', 'UTF-8', join(locales, name)], { encoding: 'utf8' });
        if (!existsSync(join(locales, name, 'LC_CTYPE'))) {
            throw new Error(`localedef could not compile ${name} (the locales package has its sources): ${made.error ?? made.stderr}`);
        }
    }
    return { LOCPATH: locales, LC_ALL: name };
}

// A program of this browser's, ended with it; fails when it cannot start.
export function start(command, args, options) {
    const child = spawn(command, args, options);
    const failed = new Promise((resolve, reject) => {
        child.once('error', (error) => reject(new Error(`${command}: ${error.message}`)));
    });
    return { child, failed };
}

export async function startX(width, height) {
    const { child, failed } = start('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
        { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    const display = new Promise((resolve, reject) => {
        child.stdio[3].once('data', (number) => resolve(`:${String(number).trim()}`));
        child.once('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it took a display`)));
    });
    return { x: child, display: await Promise.race([display, failed]) };
}

async function freePort() {
    const server = createServer();
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const { port } = server.address();
    await new Promise((resolve) => server.close(resolve));
    return port;
}

async function startDriver(env) {
    const port = await freePort();
    const { child, failed } = start('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
        { env, stdio: ['ignore', 'ignore', 'ignore'] });
    const url = `http://127.0.0.1:${port}`;
    const ready = (async () => {
        for (let tries = 0; tries < 100; ++tries) {
            if (await fetch(`${url}/status`).then((r) => r.ok, () => false)) return;
            await new Promise((resume) => setTimeout(resume, 100));
        }
        throw new Error('WebKitWebDriver did not answer within 10 s');
    })();
    await Promise.race([ready, failed]);
    return { driverProcess: child, url };
}

// The browsers running: their programs end with this process, however its tests end, also when
// it is interrupted or told to end (as puppeteer does for Chromium and Firefox).
const running = new Set();
process.on('exit', () => running.forEach((browser) => browser.stop()));
for (const [signal, number] of [['SIGINT', 2], ['SIGTERM', 15], ['SIGHUP', 1]]) {
    process.once(signal, () => process.exit(128 + number));
}

// MiniBrowser's settings file, for the browser's default font size in px (fontSize), which its
// command line cannot set; monospace keeps its 13 to 16.
function settingsFile(profile, fontSize) {
    const file = join(profile, 'minibrowser.ini');
    writeFileSync(file, `[websettings]\ndefault-font-size=${fontSize}\n` +
        `default-monospace-font-size=${Math.round(fontSize * 13 / 16)}\n`);
    return file;
}

// A browser here is what its pages share: the X server, the language, the colour scheme and the
// pixel ratio. Each page is a MiniBrowser of its own, with a driver of its own: only a
// MiniBrowser's first window can be full-screen, so only it can be a phone's size. Pages share
// no storage, as if each had a browser context of its own.
class WebKitBrowser {
    async launch(language, { scheme, scale = 2, fontSize }) {
        if (!miniBrowserPath) throw new Error('no MiniBrowser under /usr/lib/*/webkit2gtk-4.1/ (scripts/install-deps.sh web installs webkit2gtk-driver)');
        Object.assign(this, { language, scheme, scale, pages: new Set() });
        running.add(this);
        try {
            this.profile = mkdtempSync(join(tmpdir(), 'brusvol-webkit-'));
            this.settings = fontSize ? settingsFile(this.profile, fontSize) : null;
            Object.assign(this, await startX(360 * scale, 640 * scale));
        } catch (error) {
            this.stop();
            throw error;
        }
        this.env = {
            ...process.env, ...locale(language), DISPLAY: this.display, GDK_SCALE: String(scale),
            HOME: this.profile, XDG_CONFIG_HOME: join(this.profile, 'config'),
            XDG_CACHE_HOME: join(this.profile, 'cache'), XDG_DATA_HOME: join(this.profile, 'data'),
            // Frames drawn into shared memory: the GPU buffers that WebKit would share with the X
            // server cost a second a frame in Xvfb.
            WEBKIT_DISABLE_DMABUF_RENDERER: '1', NO_AT_BRIDGE: '1',
        };
        return this;
    }

    async newPage() {
        const { driverProcess, url } = await startDriver(this.env);
        try {
            const args = ['--automation', '--full-screen', ...(this.scheme === 'dark' ? ['--dark-mode'] : []),
                ...(this.settings ? [`--config=${this.settings}`] : [])];
            const driver = await new Builder().usingServer(url).withCapabilities({
                browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: miniBrowserPath, args },
            }).build();
            await driver.manage().setTimeouts({ script: 120000 });
            const page = new WebKitPage(this, driver, driverProcess);
            this.pages.add(page);
            await page.setViewport({ width: 360, height: 640 });
            return page;
        } catch (error) {
            driverProcess.kill();
            throw error;
        }
    }

    // Pages share nothing already: a context only closes the pages opened through it.
    createBrowserContext() {
        const pages = new Set();
        return {
            newPage: async () => {
                const page = await this.newPage();
                pages.add(page);
                return page;
            },
            close: async () => {
                for (const page of pages) await page.close();
            },
        };
    }
    defaultBrowserContext() { return this; }

    async close() {
        for (const page of this.pages) await page.close();
        this.stop();
    }

    // The X server's end ends MiniBrowser too, should its driver have left it.
    stop() {
        for (const page of this.pages ?? []) page.driverProcess.kill();
        this.x?.kill();
        if (this.profile) rmSync(this.profile, { recursive: true, force: true });
        running.delete(this);
    }
}

export function launchWebKit(language, options = {}) {
    return new WebKitBrowser().launch(language, options);
}
