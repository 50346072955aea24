// SPDX-License-Identifier: GPL-3.0-or-later
// MiniBrowser without its driver, for what a driven one cannot show: under automation it keeps
// every site's data in memory only, while a plain MiniBrowser keeps them in its data folder, so a
// second run on the same folder finds what the first kept, as after a browser's restart.
import { join } from 'node:path';
import { locale, miniBrowserPath, start, startX } from './webkit.mjs';

// Opens url in a plain MiniBrowser whose home and data are the folder profile, in an X server of
// its own, and waits until the page closes its window (which a window opened with one page may
// do). Gives the messages the page wrote to its console, in order.
export async function runPlainWebKit(url, profile, { language = 'ru-RU', timeout = 120000 } = {}) {
    if (!miniBrowserPath) throw new Error('no MiniBrowser under /usr/lib/*/webkit2gtk-4.1/');
    const { x, display } = await startX(360, 640);
    try {
        const env = {
            ...process.env, ...locale(language), DISPLAY: display, HOME: profile,
            XDG_CONFIG_HOME: join(profile, 'config'), XDG_CACHE_HOME: join(profile, 'cache'),
            XDG_DATA_HOME: join(profile, 'data'), WEBKIT_DISABLE_DMABUF_RENDERER: '1', NO_AT_BRIDGE: '1',
        };
        // The console's messages come on the web process's standard error.
        const { child, failed } = start(miniBrowserPath, ['--enable-write-console-messages-to-stdout=true', url],
            { env, stdio: ['ignore', 'pipe', 'pipe'] });
        let output = '';
        for (const stream of [child.stdout, child.stderr]) stream.on('data', (chunk) => { output += chunk; });
        const ended = new Promise((resolve) => child.once('close', resolve));  // its output read to the end
        const stop = () => child.kill();
        const timer = setTimeout(stop, timeout);
        process.once('exit', stop);  // also when the tests are interrupted
        try {
            await Promise.race([ended, failed]);
        } finally {
            clearTimeout(timer);
            process.off('exit', stop);
            stop();
        }
        return output.split('\n').flatMap((line) => /: CONSOLE \w+ (.*)$/.exec(line)?.slice(1) ?? []);
    } finally {
        x.kill();
    }
}
