// SPDX-License-Identifier: GPL-3.0-or-later
// Where a browser's driver cannot see the page's console (WebKitWebDriver), the page records its
// own errors and requests: a small script put first into each HTML page, allowed by its hash in
// the page's policy. The driver's every call takes what was recorded since the last one.
import { createHash } from 'node:crypto';

// Uncaught errors and rejections, console.error, what the policy refused, and every URL the page
// asked for (the page's own, what the policy refused, what the browser's resource timing lists).
const script = `(() => {
  const errors = [];
  const requests = [location.href];
  addEventListener('error', (event) => errors.push(event.target === window
    ? String(event.error ?? event.message)
    : 'failed to load ' + (event.target.src || event.target.href)), true);
  addEventListener('unhandledrejection', (event) => errors.push(String(event.reason)));
  document.addEventListener('securitypolicyviolation', (event) => {
    requests.push(event.blockedURI);
    errors.push('refused ' + event.blockedURI + ' by ' + event.violatedDirective);
  });
  const consoleError = console.error.bind(console);
  console.error = (...parts) => {
    errors.push(parts.map(String).join(' '));
    consoleError(...parts);
  };
  new PerformanceObserver((list) => requests.push(...list.getEntries().map((entry) => entry.name)))
    .observe({ type: 'resource', buffered: true });
  window.brusvolRecorder = {
    drain: () => ({ errors: errors.splice(0), requests: requests.splice(0) }),
  };
})();`;

const hash = `'sha256-${createHash('sha256').update(script).digest('base64')}'`;

// The page with the recorder before its own scripts, just after its policy (or its head's start),
// and the recorder's hash in the policy's script-src (or default-src, where there is no script-src).
export function withRecorder(html) {
    const tag = `<script>${script}</script>`;
    const policy = /<meta\s+http-equiv="Content-Security-Policy"\s+content="([^"]*)"\s*\/?>/i;
    const found = policy.exec(html);
    if (!found) return html.replace(/<head>/i, () => `<head>\n${tag}`);
    const directives = found[1].split(';').map((d) => d.trim()).filter(Boolean);
    const name = directives.some((d) => d.split(/\s+/)[0] === 'script-src') ? 'script-src' : 'default-src';
    const allowed = directives.map((d) => (d.split(/\s+/)[0] === name ? `${d} ${hash}` : d)).join('; ');
    const meta = found[0].replace(found[1], () => allowed);
    return html.replace(found[0], () => `${meta}\n${tag}`);
}
