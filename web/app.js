// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start: the logic and the decimal separator, the three calculators, the tab shown by
// the address, the page's word where the browser cannot run the logic, and the service worker.
// Every figure, line, total and message comes from the C++ logic (logic.js); the scripts only move
// texts between the fields, the logic and the page.
'use strict';

(() => {
  // The decimal separator as the browser's language writes numbers, worked out beside the page by
  // a worker where there is one (background.js), which then rehearses the logic; set before the
  // page takes any input.
  const inOneFile = document.getElementById('logic-wasm') !== null;
  function separatorSetting() {
    const here = () => decimalSeparatorOf(navigator.language);
    if (inOneFile) return Promise.resolve(here());
    return new Promise((resolve) => {
      try {
        const worker = new Worker('background.js');
        worker.onmessage = (event) => resolve(String(event.data));
        worker.onerror = () => {
          worker.terminate();
          resolve(here());
        };
      } catch (error) {
        resolve(here());
      }
    });
  }

  const announcer = document.getElementById('announce');
  const announce = (message) => {
    announcer.textContent = message;
  };

  // The calculator shown follows the address's fragment; #iso by default.
  function showCalculator() {
    const ids = Object.keys(BrusvolLogic.CALCULATORS);
    const id = ids.includes(location.hash.slice(1)) ? location.hash.slice(1) : 'iso';
    for (const name of ids) document.getElementById(name).hidden = name !== id;
    for (const link of document.querySelectorAll('nav a')) {
      if (link.getAttribute('href') === '#' + id) link.setAttribute('aria-current', 'page');
      else link.removeAttribute('aria-current');
    }
    measureDock();
  }

  // What this browser lacks for the calculators: WebAssembly (missing, or refused by the page's
  // policy, which the smallest module shows at once) or the logic's script; null if nothing.
  const EMPTY_MODULE = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
  function lacking() {
    try {
      new WebAssembly.Module(EMPTY_MODULE);
    } catch (error) {
      return 'wasm';
    }
    return typeof createBrusvolLogic === 'function' ? null : 'script';
  }

  // Some browsers refuse WebAssembly only when a module is started, not when it is made (WebKit
  // under a policy without 'wasm-unsafe-eval'): a failed start is put down to WebAssembly when even
  // the smallest module cannot start, and to the logic's files otherwise.
  async function wasmRefused() {
    try {
      await WebAssembly.instantiate(EMPTY_MODULE);
      return false;
    } catch (error) {
      return true;
    }
  }

  // The calculators, their tabs and the footer give way to the page's message saying what the
  // browser lacks: nothing is left that would do nothing.
  function cannotRun(lack) {
    window.removeEventListener('hashchange', showCalculator);
    for (const part of document.querySelectorAll('nav, main > section, footer')) part.hidden = true;
    const message = document.getElementById('cannot-run');
    message.querySelector(`[data-lacks="${lack}"]`).hidden = false;
    message.hidden = false;
  }

  // The page leaves room at its foot for the tabs and the bar above them, as tall as they are drawn
  // (they grow with the browser's font size and with long lines). A bar that would take over a third
  // of the screen (a total of hundreds of digits) follows the buttons in the page instead.
  // Measured before the next frame is drawn, whenever a calculator has written its bar or the tabs
  // or the bars are resized otherwise (a turned phone, a larger font): not at once, which would lay
  // the page out inside a tap's own handler, nor in the observer's callback, where what it sets
  // resizes the observed parts again, which an engine reports as a loop (WebKit as an error).
  let measureDock = () => {};
  function followDock() {
    const nav = document.querySelector('nav');
    const bars = [...document.querySelectorAll('.tally-bar')];
    const root = document.documentElement.style;
    const measure = () => {
      root.setProperty('--nav-height', `${nav.getBoundingClientRect().height}px`);
      const bar = Math.max(0, ...bars.map((b) => b.getBoundingClientRect().height));
      const tall = bar > window.innerHeight / 3;
      document.body.classList.toggle('tall-bar', tall);
      root.setProperty('--bar-height', tall ? '0px' : `${bar}px`);
    };
    let pending = false;
    measureDock = () => {
      if (pending) return;
      pending = true;
      requestAnimationFrame(() => {
        pending = false;
        measure();
      });
    };
    const observer = new ResizeObserver(() => measureDock());
    for (const part of [nav, ...bars]) observer.observe(part);
  }

  function start(module, separator) {
    BrusvolLogic.use(module);
    Calculator.separator = separator;
    BrusvolLogic.call('SetSeparator', separator);
    document.getElementById('version').textContent = BrusvolLogic.text('Version');
    const maker = document.getElementById('maker');
    maker.textContent = BrusvolLogic.text('MakerCaption');
    maker.href = BrusvolLogic.text('MakerAddress');
    TallyStore.whenRefused(() => {
      document.getElementById('storage-refused').hidden = false;
    });
    followDock();
    for (const id of Object.keys(BrusvolLogic.CALCULATORS)) new Calculator(id, announce, () => measureDock()).start();
    // The first calculation should answer at once: without the worker, the page rehearses the logic
    // itself, in short tasks after it is shown.
    if (inOneFile) {
      for (const part of REHEARSED_PARTS) setTimeout(() => BrusvolLogic.call('Rehearse', part), 0);
    }
  }

  // The logic and the separator; the page's controls show once they answer (style.css).
  async function load() {
    // The one-file page carries the WebAssembly in itself, as base64 in a data block.
    const embedded = document.getElementById('logic-wasm');
    const options = embedded
      ? { wasmBinary: Uint8Array.from(atob(embedded.textContent.trim()), (c) => c.charCodeAt(0)) }
      : {};
    const [module, separator] = await Promise.all([createBrusvolLogic(options), separatorSetting()]);
    start(module, separator);
    document.body.dataset.state = 'ready';
  }

  // What is known at once is said before anything is shown; a logic that fails later (its
  // WebAssembly not fetched, or not compiled) says so when it fails.
  const lack = lacking();
  if (lack) {
    cannotRun(lack);
    window.brusvolReady = Promise.reject(new Error(`this browser lacks ${lack}`));
  } else {
    showCalculator();
    window.addEventListener('hashchange', showCalculator);
    window.brusvolReady = load().catch(async (error) => {
      cannotRun((await wasmRefused()) ? 'wasm' : 'script');
      throw error;
    });
  }
  // Tests await the promise; the page itself has nothing more to do with a failure.
  window.brusvolReady.catch(() => {});

  // Offline after the first visit; a page opened from a file (brusvol.html) has no worker.
  if ('serviceWorker' in navigator && document.querySelector('link[rel=manifest]')) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(() => {});
    });
  }
})();
