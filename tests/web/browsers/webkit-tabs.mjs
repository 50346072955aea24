// SPDX-License-Identifier: GPL-3.0-or-later
// Tabs of one WebKit session that share their storage, as a phone's tabs of one browser do: each
// page of the WebKit browser is a MiniBrowser of its own with storage of its own, so these tabs
// are windows of one MiniBrowser instead. The first is its full-screen phone window, the others
// windows beside it. Each call first makes its own window the driver's current one.
import { WebKitPage } from './webkit-page.mjs';

class WebKitTab extends WebKitPage {
    constructor(session, handle) {
        super(session.browser, session.driver, session.driverProcess);
        Object.assign(this, { session, handle });
    }

    async toFront() {
        if (this.session.current === this.handle) return;
        await this.driver.switchTo().window(this.handle);
        this.session.current = this.handle;
    }

    async run(body, args) {
        await this.toFront();
        return super.run(body, args);
    }

    async act(build) {
        await this.toFront();
        return super.act(build);
    }

    async script(text) {
        await this.toFront();
        return super.script(text);
    }

    async goto(url) {
        await this.toFront();
        return super.goto(url);
    }

    async reload() {
        await this.toFront();
        return super.reload();
    }

    async setViewport(viewport) {
        await this.toFront();
        return super.setViewport(viewport);
    }

    // Only this window closes; the session ends with the browser.
    async close() {
        if (!this.browser.pages.delete(this)) return;
        await this.run('undefined').catch(() => {});
        await this.driver.close().catch(() => {});
        this.session.current = null;
    }
}

// A context of puppeteer's shape whose pages are such tabs.
export function webKitTabs(browser) {
    let session = null;
    return {
        async newPage() {
            if (session === null) {
                session = await browser.newPage();
                session.current = await session.driver.getWindowHandle();
            } else {
                await session.driver.switchTo().newWindow('tab');
                session.current = await session.driver.getWindowHandle();
            }
            const tab = new WebKitTab(session, session.current);
            browser.pages.add(tab);
            return tab;
        },
    };
}
