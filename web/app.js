// SPDX-License-Identifier: GPL-3.0-or-later
// The page's behaviour. Every figure, line, total and message comes from the C++ logic (compiled
// to WebAssembly, reached through src/web/web_binding.cpp); this script only moves texts between
// the fields, the logic and the page (and a list, as the page shows it, to the share sheet or the
// clipboard), and keeps the calculations of this tab in sessionStorage so that a reload computes
// them again.
'use strict';

(() => {
  // The calculators as the logic numbers them.
  const CALCULATORS = { iso: 0, gost: 1, board: 2 };
  // The filters as the logic numbers them: digits alone, or digits and the decimal separator.
  const COUNT_FIELD = 0;
  const SIZE_FIELD = 1;
  const DONE = 0;

  let logic = null;

  // The decimal separator as the browser's language writes numbers, worked out beside the page by
  // a worker where there is one (background.js), which then rehearses the logic; set before the
  // page takes any input.
  let separator = '.';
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

  // Calls a function of the logic with texts, which live in its memory only for the call.
  const encoder = new TextEncoder();
  function call(name, ...args) {
    const pointers = [];
    try {
      const passed = args.map((arg) => {
        if (typeof arg !== 'string') return arg;
        const bytes = encoder.encode(arg);
        const pointer = logic._malloc(bytes.length + 1);
        pointers.push(pointer);
        logic.HEAPU8.set(bytes, pointer);
        logic.HEAPU8[pointer + bytes.length] = 0;
        return pointer;
      });
      return logic['_Brusvol' + name](...passed);
    } finally {
      pointers.forEach((pointer) => logic._free(pointer));
    }
  }
  const replyText = (which) => logic.UTF8ToString(logic._BrusvolReplyText(which));
  const text = (name, ...args) => logic.UTF8ToString(call(name, ...args));

  // The message box: errors and the boards-per-cubic-metre answer. Focus goes back on closing.
  const dialog = document.getElementById('message');
  const dialogText = document.getElementById('message-text');
  const okButton = dialog.querySelector('button[name=ok]');
  let focusBefore = null;
  function showMessage(kind, message) {
    focusBefore = document.activeElement;
    dialog.dataset.kind = kind;
    if (kind === 'error') dialog.setAttribute('role', 'alertdialog');
    else dialog.removeAttribute('role');
    dialogText.textContent = message;
    dialog.showModal();
    okButton.focus();
  }
  okButton.addEventListener('click', (event) => {
    event.preventDefault();
    dialog.close();
  });
  dialog.addEventListener('close', () => {
    if (focusBefore && document.contains(focusBefore)) focusBefore.focus();
    focusBefore = null;
  });

  // The calculators whose changes are not yet in sessionStorage.
  const unsaved = new Set();
  const storeAll = () => unsaved.forEach((calculator) => calculator.store());
  window.addEventListener('pagehide', storeAll);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') storeAll();
  });

  const announcer = document.getElementById('announce');
  function announce(message) {
    announcer.textContent = message;
  }

  // One calculator: its section, and what it keeps in sessionStorage: the fields and every
  // calculation, undo and clear since the tab was opened, each with the separator it used.
  class Calculator {
    constructor(id) {
      this.id = id;
      this.number = CALCULATORS[id];
      this.section = document.getElementById(id);
      this.form = this.section.querySelector('form');
      this.lines = this.section.querySelector('ol.lines');
      this.total = this.section.querySelector('output[name=total]');
      this.totalText = this.section.querySelector('.total');
      this.undoButton = this.section.querySelector('button[name=undo]');
      this.title = this.section.querySelector('h2');
      this.sendButton = this.section.querySelector('button[name=send]');
      this.sentNote = this.section.querySelector('.sent-note');
      this.key = 'brusvol.' + id;
      this.saved = { fields: {}, steps: [] };
    }

    get isLog() {
      return this.undoButton !== null;
    }

    field(name) {
      return this.form.elements.namedItem(name);
    }

    inputs() {
      return this.isLog
        ? [this.field('length').value, this.field('diameter').value, this.field('count').value, '']
        : ['width', 'height', 'length', 'count'].map((name) => this.field(name).value);
    }

    start() {
      if (this.isLog) {
        this.fillItems('length', 0);
        this.fillItems('diameter', 1);
      }
      this.restore();
      for (const input of this.form.querySelectorAll('input')) {
        const kind = input.inputMode === 'decimal' ? SIZE_FIELD : COUNT_FIELD;
        input.addEventListener('input', () => {
          filterField(input, kind, input.value, input.selectionStart ?? input.value.length);
          this.save();
        });
        input.addEventListener('beforeinput', (event) => {
          if (pasteFiltered(input, kind, event)) this.save();
        });
      }
      for (const select of this.form.querySelectorAll('select')) {
        select.addEventListener('change', () => this.save());
      }
      // The button answers its own click, which Enter in a field also gives, and the form is never
      // submitted: a submission first has the browser read every field for its form filling, a
      // pause of several milliseconds on a slow phone before the answer.
      this.form.querySelector('button[name=calculate]').addEventListener('click', (event) => {
        event.preventDefault();
        this.calculate();
      });
      this.form.addEventListener('submit', (event) => event.preventDefault());
      this.section.querySelector('button[name=clear]').addEventListener('click', () => this.clear());
      this.sendButton.addEventListener('click', () => this.send());
      if (this.isLog) this.undoButton.addEventListener('click', () => this.undo());
      else {
        this.section.querySelector('button[name=perCubicMetre]')
          .addEventListener('click', () => this.boardsPerCubicMetre());
      }
    }

    fillItems(name, which) {
      this.field(name).replaceChildren(...text('Items', which).split('\n').map((item) => new Option(item, item)));
    }

    // Runs the saved steps again, each with its own separator, so that the list, the total and
    // the undo are what they were before the reload.
    restore() {
      let saved = null;
      try {
        saved = JSON.parse(sessionStorage.getItem(this.key));
      } catch (error) {
        saved = null;
      }
      call('Clear', this.number);
      this.show(replyText(0), []);
      if (!saved || !Array.isArray(saved.steps)) return;
      for (const [name, value] of Object.entries(saved.fields || {})) {
        const element = this.field(name);
        if (element && typeof value === 'string') element.value = value;
      }
      const lines = [];
      let total = null;
      for (const step of saved.steps) {
        if (step === null || typeof step !== 'object') continue;
        if (step.undo) {
          if (call('UndoAvailable', this.number)) {
            call('Undo', this.number);
            total = replyText(0);
            lines.pop();
          }
        } else if (Array.isArray(step.inputs)) {
          call('SetSeparator', String(step.separator));
          const inputs = [0, 1, 2, 3].map((i) => String(step.inputs[i] ?? ''));
          if (call('Calculate', this.number, ...inputs) === DONE) {
            lines.push(replyText(0));
            total = replyText(1);
          }
        }
      }
      call('SetSeparator', separator);
      this.saved.steps = saved.steps;
      if (total !== null) this.show(total, lines);
    }

    // Saving waits until the answer is on the screen (a first write to the storage is a pause on a
    // slow phone); a page that is left or hidden saves at once.
    save() {
      if (unsaved.has(this)) return;
      unsaved.add(this);
      if (window.requestIdleCallback) requestIdleCallback(() => this.store(), { timeout: 1000 });
      else setTimeout(() => this.store(), 100);
    }

    store() {
      if (!unsaved.delete(this)) return;
      for (const element of this.form.elements) {
        if (element.name && element.tagName !== 'BUTTON') this.saved.fields[element.name] = element.value;
      }
      try {
        sessionStorage.setItem(this.key, JSON.stringify(this.saved));
      } catch (error) {
        // A full or forbidden storage only costs the list after a reload.
      }
    }

    show(total, lines) {
      this.total.textContent = total;
      this.lines.replaceChildren(...lines.map((line) => {
        const item = document.createElement('li');
        item.textContent = line;
        return item;
      }));
      this.showUndo();
      this.showSend();
    }

    showUndo() {
      if (this.isLog) this.undoButton.hidden = !call('UndoAvailable', this.number);
    }

    calculate() {
      const inputs = this.inputs();
      if (call('Calculate', this.number, ...inputs) !== DONE) {
        this.showUndo();
        showMessage('error', replyText(0));
        return;
      }
      const line = replyText(0);
      const item = document.createElement('li');
      item.textContent = line;
      this.lines.append(item);
      this.total.textContent = replyText(1);
      this.showUndo();
      this.showSend();
      this.saved.steps.push({ separator, inputs });
      this.save();
      announce(line + ' ' + this.totalText.textContent);
    }

    undo() {
      if (!call('UndoAvailable', this.number)) return;
      call('Undo', this.number);
      this.total.textContent = replyText(0);
      this.lines.lastElementChild?.remove();
      this.showUndo();
      this.showSend();
      // The button has gone: the list takes the focus, as on the desktop.
      this.lines.focus();
      this.saved.steps.push({ undo: true });
      this.save();
      announce(this.totalText.textContent);
    }

    clear() {
      call('Clear', this.number);
      this.show(replyText(0), []);
      this.saved.steps = [];
      this.save();
      announce(this.totalText.textContent);
    }

    // Sending is offered only with lines to send; a word about the last sending goes with the list
    // it was about.
    showSend() {
      this.sendButton.hidden = this.lines.childElementCount === 0;
      this.sentNote.hidden = true;
    }

    // The list as the page shows it (the title, the lines, the total line) goes to the phone's
    // share sheet; where there is none, or it fails other than by the user's cancelling, to the
    // clipboard, which is then said on the screen and to a screen reader.
    async send() {
      const title = this.title.textContent;
      const lines = [...this.lines.children].map((line) => line.textContent);
      const text = [title, ...lines, this.totalText.textContent].join('\n');
      if (typeof navigator.share === 'function') {
        try {
          await navigator.share({ title, text });
          return;
        } catch (error) {
          if (error?.name === 'AbortError') return;
        }
      }
      // Copied only when a clipboard took it: none at all (a page not served securely), a call that
      // answers with no promise, or one that fails, has copied nothing.
      let copied = false;
      try {
        const writing = navigator.clipboard?.writeText(text);
        if (typeof writing?.then === 'function') {
          await writing;
          copied = true;
        }
      } catch (error) {
        // refused: nothing copied
      }
      const said = copied ? announcer.dataset.copied : announcer.dataset.notCopied;
      this.sentNote.textContent = said;
      this.sentNote.hidden = false;
      announce(said);
    }

    boardsPerCubicMetre() {
      const [width, height, length] = this.inputs();
      const done = call('BoardsPerCubicMetre', width, height, length) === DONE;
      showMessage(done ? 'info' : 'error', replyText(0));
    }
  }

  // A field's text after the logic's filter, the cursor after the last kept character before it.
  function filterField(input, kind, value, cursor) {
    call('Filter', kind, value, encoder.encode(value.slice(0, cursor)).length);
    const kept = replyText(0);
    if (kept === input.value) return;
    const place = logic._BrusvolReplyCursor();
    input.value = kept;
    if (document.activeElement === input) input.setSelectionRange(place, place);
  }

  // A long text pasted or dropped into a field goes through the filter before it reaches the
  // field: the browser's own editing of 100,000 characters of emoji and direction marks would
  // take seconds, while the filter takes milliseconds. Shorter texts take the usual way.
  const LONG_INSERT = 256;
  function pasteFiltered(input, kind, event) {
    const text = event.data ?? event.dataTransfer?.getData('text/plain') ?? null;
    if (text === null || text.length < LONG_INSERT || !event.cancelable) return false;
    event.preventDefault();
    const start = input.selectionStart ?? input.value.length;
    const end = input.selectionEnd ?? start;
    const value = input.value.slice(0, start) + text + input.value.slice(end);
    filterField(input, kind, value, start + text.length);
    return true;
  }

  // The calculator shown follows the address's fragment; #iso by default.
  function showCalculator() {
    const id = Object.hasOwn(CALCULATORS, location.hash.slice(1)) ? location.hash.slice(1) : 'iso';
    for (const name of Object.keys(CALCULATORS)) {
      document.getElementById(name).hidden = name !== id;
    }
    for (const link of document.querySelectorAll('nav a')) {
      if (link.getAttribute('href') === '#' + id) link.setAttribute('aria-current', 'page');
      else link.removeAttribute('aria-current');
    }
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

  function start(module) {
    logic = module;
    call('SetSeparator', separator);
    document.getElementById('version').textContent = text('Version');
    const maker = document.getElementById('maker');
    maker.textContent = text('MakerCaption');
    maker.href = text('MakerAddress');
    for (const id of Object.keys(CALCULATORS)) new Calculator(id).start();
    // The first calculation should answer at once: without the worker, the page rehearses the logic
    // itself, in short tasks after it is shown.
    if (inOneFile) for (const part of REHEARSED_PARTS) setTimeout(() => call('Rehearse', part), 0);
  }

  // The logic and the separator; the page's controls show once they answer (style.css).
  async function load() {
    // The one-file page carries the WebAssembly in itself, as base64 in a data block.
    const embedded = document.getElementById('logic-wasm');
    const options = embedded
      ? { wasmBinary: Uint8Array.from(atob(embedded.textContent.trim()), (c) => c.charCodeAt(0)) }
      : {};
    const [module, setting] = await Promise.all([createBrusvolLogic(options), separatorSetting()]);
    separator = setting;
    start(module);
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
