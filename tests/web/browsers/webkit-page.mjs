// SPDX-License-Identifier: GPL-3.0-or-later
// A tab of WebKit (MiniBrowser over WebDriver) with the part of puppeteer's Page that the tests
// use, so that they run unchanged: evaluate and its kin, the keyboard, taps, navigation. What the
// driver cannot see (errors, requests) the page records itself (recorder.mjs) and each call
// brings back, as the 'console' and 'request' events puppeteer would give.
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { Key } from 'selenium-webdriver';
import { withRecorder } from './recorder.mjs';

const KEYS = {
    Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Backspace: Key.BACK_SPACE,
    Delete: Key.DELETE, Control: Key.CONTROL, Shift: Key.SHIFT, Alt: Key.ALT, Meta: Key.META,
    ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN, Home: Key.HOME, End: Key.END, Space: ' ',
};

// A key by puppeteer's name (Enter, KeyV, Digit1) or a character, as WebDriver names it.
function keyOf(name) {
    const key = KEYS[name] ?? /^Key([A-Z])$/.exec(name)?.[1].toLowerCase() ?? /^Digit(\d)$/.exec(name)?.[1];
    if (key !== undefined) return key;
    if ([...name].length === 1) return name;
    throw new Error(`no key ${name} in the WebKit tests' keyboard`);
}

class Keyboard {
    constructor(page) { this.page = page; }
    press(name) { return this.page.act((actions) => actions.keyDown(keyOf(name)).keyUp(keyOf(name))); }
    down(name) { return this.page.act((actions) => actions.keyDown(keyOf(name))); }
    up(name) { return this.page.act((actions) => actions.keyUp(keyOf(name))); }
    async type(text) {
        for (const character of text) await this.press(character);
    }
    sendCharacter(text) {
        return this.page.evaluate((t) => document.execCommand('insertText', false, t), text);
    }
}

class Element {
    constructor(page, element) {
        this.page = page;
        this.element = element;
    }
    evaluate(fn, ...args) { return this.page.run(`(${fn})(...args)`, [this.element, ...args]); }
    // WebKitGTK's driver has mouse and keys, no touch: a tap is a click there.
    tap() { return this.element.click(); }
}

const find = `((selector) => {
    const found = document.querySelector(selector);
    if (!found) throw new Error('no element matches ' + selector);
    return found;
})`;

export class WebKitPage {
    constructor(browser, driver, driverProcess) {
        Object.assign(this, { browser, driver, driverProcess });
        this.address = 'about:blank';
        this.listeners = new Map();
        this.copies = new Map();  // a page from a file, with the recorder: the copy's folder URL -> the original's
        this.keyboard = new Keyboard(this);
    }

    on(event, listener) {
        this.listeners.set(event, [...(this.listeners.get(event) ?? []), listener]);
        return this;
    }

    // Runs body, an expression over `args`, in the page, and what it gives once settled; whatever
    // the page recorded since the last call comes back with it. Each of args is an argument of its
    // own: WebKitWebDriver finds elements among the arguments, not inside them.
    async run(body, args = []) {
        const answer = await this.driver.executeAsyncScript(`
            const [args, done] = [[...arguments].slice(0, -1), arguments[arguments.length - 1]];
            const finish = (answer) => done({ ...answer, url: location.href,
                records: window.brusvolRecorder ? window.brusvolRecorder.drain() : null });
            Promise.resolve().then(() => ${body}).then((value) => finish({ value }),
                (error) => finish({ failed: String(error) + (error && error.stack ? '\\n' + error.stack : '') }));`, ...args);
        this.take(answer);
        if (answer.failed !== undefined) throw new Error(answer.failed);
        return answer.value;
    }

    take({ url, records }) {
        this.address = this.original(url);
        const emit = (event, value) => (this.listeners.get(event) ?? []).forEach((listener) => listener(value));
        for (const text of records?.errors ?? []) emit('console', { type: () => 'error', text: () => text });
        for (const address of records?.requests ?? []) emit('request', { url: () => this.original(address) });
    }

    async act(build) {
        const actions = this.driver.actions({ async: true });
        build(actions);
        await actions.perform();
    }

    evaluate(fn, ...args) {
        if (typeof fn === 'string') return this.script(fn);
        return this.run(`(${fn})(...args)`, args);
    }

    // A script given as text runs as the driver's own (in a function, not as an expression).
    async script(text) {
        await this.driver.executeScript(text);
        return this.run('undefined');
    }

    $eval(selector, fn, ...args) { return this.run(`(${fn})(${find}(args[0]), ...args.slice(1))`, [selector, ...args]); }
    $$eval(selector, fn, ...args) {
        return this.run(`(${fn})([...document.querySelectorAll(args[0])], ...args.slice(1))`, [selector, ...args]);
    }
    async $(selector) {
        const element = await this.run('document.querySelector(args[0])', [selector]);
        return element ? new Element(this, element) : null;
    }
    focus(selector) { return this.$eval(selector, (element) => element.focus()); }

    // As puppeteer does: the options chosen, then input and change.
    select(selector, ...values) {
        return this.$eval(selector, (select, wanted) => {
            for (const option of select.options) option.selected = wanted.includes(option.value);
            select.dispatchEvent(new Event('input', { bubbles: true }));
            select.dispatchEvent(new Event('change', { bubbles: true }));
            return [...select.selectedOptions].map((option) => option.value);
        }, values);
    }

    async waitForFunction(fn, { polling = 100, timeout = 30000 } = {}, ...args) {
        const end = Date.now() + timeout;
        for (;;) {
            const value = await this.evaluate(fn, ...args);
            if (value) return value;
            if (Date.now() > end) throw new Error(`waited ${timeout} ms in vain for ${String(fn).slice(0, 80)}`);
            await new Promise((resume) => setTimeout(resume, polling));
        }
    }

    async waitForSelector(selector, options) {
        await this.waitForFunction((s) => document.querySelector(s) !== null, options, selector);
        return this.$(selector);
    }

    // Goes to url and waits for its load. A page from a file is opened as a copy with the recorder
    // in it, in this browser's own folder, and named by the original's URL all the same.
    async goto(url) {
        await this.run('undefined');  // what the page left recorded
        await this.driver.get(url.startsWith('file:') ? this.copyOf(url) : url);
        await this.run('undefined');
    }

    async reload() {
        await this.run('undefined');
        await this.driver.navigate().refresh();
        await this.run('undefined');
    }

    copyOf(url) {
        const address = new URL(url);
        const path = fileURLToPath(address);
        const folder = mkdtempSync(join(this.browser.profile, 'file-'));
        writeFileSync(join(folder, basename(path)), withRecorder(readFileSync(path, 'utf8')));
        this.copies.set(pathToFileURL(folder).href + '/', pathToFileURL(dirname(path)).href + '/');
        return pathToFileURL(join(folder, basename(path))).href + address.search + address.hash;
    }

    original(url) {
        for (const [copy, original] of this.copies) if (url.startsWith(copy)) return original + url.slice(copy.length);
        return url;
    }

    url() { return this.address; }
    title() { return this.driver.getTitle(); }
    async bringToFront() {}

    // The window is the viewport; the pixel ratio is the browser's own (GDK_SCALE, at its launch).
    async setViewport({ width, height, deviceScaleFactor = this.browser.scale }) {
        if (deviceScaleFactor !== this.browser.scale) {
            throw new Error(`this WebKit was launched at a pixel ratio of ${this.browser.scale}, not ${deviceScaleFactor}`);
        }
        await this.driver.manage().window().setRect({ x: 0, y: 0, width, height });
    }

    // WebKitWebDriver has no network conditions: the tests take the network away by closing the server.
    async setOfflineMode() {}

    evaluateOnNewDocument() {
        throw new Error('WebKitWebDriver runs no script before the page\'s own');
    }

    async screenshot({ path } = {}) {
        const png = Buffer.from(await this.driver.takeScreenshot(), 'base64');
        if (path) writeFileSync(path, png);
        return png;
    }

    async close() {
        if (!this.browser.pages.delete(this)) return;
        await this.run('undefined').catch(() => {});
        await this.driver.quit().catch(() => {});
        this.driverProcess.kill();
    }
}
