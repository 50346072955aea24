// SPDX-License-Identifier: GPL-3.0-or-later
// One calculator of the page: its fields, its list and total, and what it keeps on the phone. The
// logic computes every line, total and count of pieces; a list kept, given back or with a line
// removed is computed again by the logic, step by step, in its order.
'use strict';

const Calculator = (() => {
  class Calculator {
    // barChanged: called when the bar (the last line, the total, the pieces) has been written.
    constructor(id, announce, barChanged) {
      this.id = id;
      this.number = BrusvolLogic.CALCULATORS[id];
      this.announce = announce;
      this.barChanged = barChanged;
      this.section = document.getElementById(id);
      this.form = this.section.querySelector('form');
      this.lines = this.section.querySelector('ol.lines');
      this.total = this.section.querySelector('output[name=total]');
      this.pieces = this.section.querySelector('output[name=pieces]');
      this.latest = this.section.querySelector('.latest');
      this.started = this.section.querySelector('.started');
      this.undoButton = this.section.querySelector('button[name=undo]');
      this.clearButton = this.section.querySelector('button[name=clear]');
      this.giveBackButton = this.section.querySelector('button[name=giveBack]');
      this.sender = new ListSender(this.section);
      this.sheet = new TallySheet(this);
      this.taps = this.isLog ? new DiameterTaps(this) : null;
      this.store = new TallyStore('brusvol.' + id, () => this.render());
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
      // Made once, at the start: a formatter is slow to make, and the first tap of a list shows its day.
      Calculator.dayAndTime ??= new Intl.DateTimeFormat(document.documentElement.lang, {
        day: 'numeric', month: 'long', year: 'numeric', hour: '2-digit', minute: '2-digit',
      });
      if (this.isLog) {
        this.fillItems('length', 0);
        this.fillItems('diameter', 1);
      }
      this.restoreFields();
      this.taps?.start(BrusvolLogic.text('Items', 1).split('\n'));
      this.sheet.start();
      this.render();
      for (const input of this.form.querySelectorAll('input')) this.watch(input);
      for (const select of this.form.querySelectorAll('select')) {
        select.addEventListener('change', () => this.saveFields());
      }
      // The button answers its own click, which Enter in a field also gives, and the form is never
      // submitted: a submission first has the browser read every field for its form filling, a
      // pause of several milliseconds on a slow phone before the answer.
      this.form.querySelector('button[name=calculate]').addEventListener('click', (event) => {
        event.preventDefault();
        this.calculate(this.inputs());
      });
      this.form.addEventListener('submit', (event) => event.preventDefault());
      this.clearButton.addEventListener('click', () => this.clear());
      this.giveBackButton.addEventListener('click', () => this.giveBack());
      this.lines.addEventListener('click', (event) => {
        const button = event.target.closest('button.remove');
        if (button) this.remove(button.closest('li'));
      });
      if (this.isLog) {
        this.undoButton.addEventListener('click', () => this.undo());
        this.field('length').addEventListener('change', () => this.taps.update());
      }
      else {
        this.section.querySelector('button[name=perCubicMetre]')
          .addEventListener('click', () => this.boardsPerCubicMetre());
      }
    }

    fillItems(name, which) {
      const items = BrusvolLogic.text('Items', which).split('\n');
      this.field(name).replaceChildren(...items.map((item) => new Option(item, item)));
    }

    // A field's whole text is selected when it takes the focus, so that what is typed replaces it
    // (a tap would put the caret after the old text: «4» and a typed 3 made «43»).
    watch(input) {
      const kind = input.inputMode === 'decimal' ? BrusvolLogic.SIZE_FIELD : BrusvolLogic.COUNT_FIELD;
      input.addEventListener('focus', () => selectAll(input));
      selectAfterPress(input);
      input.addEventListener('input', () => {
        filterField(input, kind, input.value, input.selectionStart ?? input.value.length);
        this.saveFields();
      });
      input.addEventListener('beforeinput', (event) => {
        if (pasteFiltered(input, kind, event)) this.saveFields();
      });
    }

    restoreFields() {
      for (const [name, value] of Object.entries(this.store.record.fields)) {
        const element = this.field(name);
        if (element && element.tagName !== 'BUTTON' && typeof value === 'string') element.value = value;
      }
    }

    fieldValues() {
      const fields = {};
      for (const element of this.form.elements) {
        if (element.name && element.tagName !== 'BUTTON') fields[element.name] = element.value;
      }
      return fields;
    }

    saveFields() {
      this.store.change('fields', { fields: this.fieldValues() });
      scheduleSave(this);
    }

    // The way of entering and the price, kept with the list.
    keepPrefs(prefs) {
      this.store.change('prefs', { prefs });
      scheduleSave(this);
    }

    // The list from the kept steps: each calculation again with its own separator, each undo again,
    // so that the lines, the total and the undo are what they were.
    render() {
      const { lines, total } = this.replay();
      this.showLines(lines);
      this.showTotals(total);
    }

    replay() {
      const { call, reply } = BrusvolLogic;
      call('Clear', this.number);
      let total = reply(0);
      let separator = null;
      const lines = [];
      for (const step of this.store.record.steps) {
        if (step.undo) {
          if (call('UndoAvailable', this.number)) {
            call('Undo', this.number);
            total = reply(0);
            lines.pop();
          }
        } else if (Array.isArray(step.inputs)) {
          if (String(step.separator) !== separator) {
            separator = String(step.separator);
            call('SetSeparator', separator);
          }
          const inputs = [0, 1, 2, 3].map((i) => String(step.inputs[i] ?? ''));
          if (call('Calculate', this.number, ...inputs) === 0) {
            lines.push({ id: step.id, text: reply(0) });
            total = reply(1);
          }
        }
      }
      call('SetSeparator', Calculator.separator);
      return { lines, total };
    }

    // The list's items made to hold these lines, keeping the items of lines already shown: a long
    // list is then laid out again only where it changed (a line removed or added).
    showLines(lines) {
      const shown = new Map();
      for (const item of this.lines.children) {
        if (item.dataset.id !== undefined) shown.set(item.dataset.id, item);
      }
      const items = lines.map((line) => {
        const item = shown.get(line.id);
        shown.delete(line.id);
        return item?.firstElementChild.textContent === line.text ? item : this.lineItem(line);
      });
      const wanted = new Set(items);
      for (const item of [...this.lines.children]) if (!wanted.has(item)) item.remove();
      let next = this.lines.firstElementChild;
      for (const item of items) {
        if (item === next) next = next.nextElementSibling;
        else this.lines.insertBefore(item, next);
      }
    }

    lineItem({ id, text }) {
      const item = document.createElement('li');
      if (id !== undefined) item.dataset.id = id;
      const line = document.createElement('span');
      line.className = 'line';
      line.textContent = text;
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'remove';
      remove.setAttribute('aria-label', this.lines.dataset.removeLabel + text);
      item.append(line, remove);
      return item;
    }

    // The total, the pieces and the last line in the bar that stays in view; the undo, the sending,
    // the giving back and the day the list was started as they now stand.
    showTotals(total) {
      this.total.textContent = total;
      this.pieces.textContent = BrusvolLogic.text('Pieces', this.number);
      const last = this.lines.lastElementChild;
      this.latest.textContent = last ? last.querySelector('.line').textContent : '';
      if (this.isLog) this.undoButton.hidden = !BrusvolLogic.call('UndoAvailable', this.number);
      const { started, cleared } = this.store.record;
      this.giveBackButton.hidden = cleared === null || this.lines.childElementCount > 0;
      this.showStarted(started);
      this.sender.listChanged(this.lines.childElementCount > 0);
      this.taps?.update();
      this.sheet.listChanged();
      this.barChanged();
    }

    showStarted(started) {
      const time = this.started.querySelector('time');
      const when = started === null ? null : new Date(started);
      this.started.hidden = when === null || Number.isNaN(when.getTime());
      if (this.started.hidden) return;
      time.dateTime = started;
      time.textContent = Calculator.dayAndTime.format(when);
    }

    calculate(inputs) {
      const line = this.add(inputs);
      if (line !== null) this.announce(`${line} ${this.section.querySelector('.total').textContent}`);
    }

    // A calculation through the tally: its line, or null after the error box.
    add(inputs) {
      const result = BrusvolLogic.attempt('Calculate', this.number, ...inputs);
      if (!result.done) {
        if (this.isLog) this.undoButton.hidden = !BrusvolLogic.call('UndoAvailable', this.number);
        MessageBox.error(result.texts[0], result.texts[1]);
        return null;
      }
      const [line, total] = result.texts;
      const step = { id: newId(), separator: Calculator.separator, inputs };
      this.store.change('fields', { fields: this.fieldValues() });
      this.store.change('calculate', { step, at: new Date().toISOString() });
      this.lines.append(this.lineItem({ id: step.id, text: line }));
      this.showTotals(total);
      scheduleSave(this);
      return line;
    }

    addLogs(length, diameter, count) {
      return this.add([length, diameter, count, '']) !== null;
    }

    // Takes off the last line of one log length and diameter; false when the list has none.
    takeBackLog(length, diameter) {
      const steps = new Map(this.store.record.steps.filter((step) => step.id).map((step) => [step.id, step]));
      const item = [...this.lines.children].reverse().find((li) => {
        const inputs = steps.get(li.dataset.id)?.inputs;
        return inputs?.[0] === length && inputs?.[1] === diameter;
      });
      if (!item) return false;
      this.remove(item, { moveFocus: false });
      return true;
    }

    undo() {
      if (!BrusvolLogic.call('UndoAvailable', this.number)) return;
      BrusvolLogic.call('Undo', this.number);
      this.lines.lastElementChild?.remove();
      this.store.change('undo');
      this.showTotals(BrusvolLogic.reply(0));
      // The button has gone: the list takes the focus, as on the desktop.
      this.lines.focus();
      scheduleSave(this);
      this.announce(this.section.querySelector('.total').textContent);
    }

    // Any line can go: the rest are computed again by the logic, in their order. The focus moves to
    // the next line's button, else the previous one's, else the list.
    remove(item, { moveFocus = true } = {}) {
      const index = [...this.lines.children].indexOf(item);
      this.store.change('remove', { id: item.dataset.id });
      this.render();
      scheduleSave(this);
      if (!moveFocus) return;
      const next = this.lines.children[Math.min(index, this.lines.childElementCount - 1)];
      (next?.querySelector('button.remove') ?? this.lines).focus();
      this.announce(`${this.lines.dataset.removed} ${this.section.querySelector('.total').textContent}`);
    }

    clear() {
      this.store.change('clear');
      this.render();
      scheduleSave(this);
      if (!this.giveBackButton.hidden) this.giveBackButton.focus();
      this.announce(this.section.querySelector('.total').textContent);
    }

    giveBack() {
      this.store.change('giveBack');
      this.render();
      this.clearButton.focus();
      scheduleSave(this);
      this.announce(`${this.lines.dataset.givenBack} ${this.section.querySelector('.total').textContent}`);
    }

    boardsPerCubicMetre() {
      const [width, height, length] = this.inputs();
      const result = BrusvolLogic.attempt('BoardsPerCubicMetre', width, height, length);
      if (result.done) MessageBox.info(result.texts[0]);
      else MessageBox.error(result.texts[0], result.texts[1]);
    }

    // Writes what changed; what another tab wrote meanwhile is taken in, and the list made again.
    save() {
      if (this.store.write()) this.render();
    }
  }

  // The page's decimal separator, set before any input is taken.
  Calculator.separator = '.';

  // A step's name among every tab's steps, for removing it.
  function newId() {
    return Date.now().toString(36) + Math.random().toString(36).slice(2, 10);
  }

  function selectAll(input) {
    input.select();
    // A tap's own caret comes after the focus in some engines: select once more when it has.
    requestAnimationFrame(() => {
      if (document.activeElement === input && input.selectionStart === input.selectionEnd) input.select();
    });
  }

  // WebKit puts a click's caret where the press is released, after the click: the release of the
  // press that gave the field the focus is kept from doing so, and the text stays selected.
  function selectAfterPress(input) {
    let focusing = false;
    input.addEventListener('pointerdown', () => {
      focusing = document.activeElement !== input;
    });
    input.addEventListener('mouseup', (event) => {
      if (focusing) event.preventDefault();
      focusing = false;
    });
  }

  // Saving waits until the answer is on the screen (a first write to the storage is a pause on a slow
  // phone); a page that is left or hidden saves at once.
  const unsaved = new Set();
  function scheduleSave(calculator) {
    if (unsaved.has(calculator)) return;
    unsaved.add(calculator);
    const store = () => {
      if (unsaved.delete(calculator)) calculator.save();
    };
    if (window.requestIdleCallback) requestIdleCallback(store, { timeout: 1000 });
    else setTimeout(store, 100);
  }
  function saveAll() {
    for (const calculator of [...unsaved]) {
      unsaved.delete(calculator);
      calculator.save();
    }
  }
  window.addEventListener('pagehide', saveAll);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') saveAll();
  });

  // A field's text after the logic's filter, the cursor after the last kept character before it.
  function filterField(input, kind, value, cursor) {
    const kept = BrusvolLogic.filter(kind, value, cursor);
    if (kept.text === input.value) return;
    input.value = kept.text;
    if (document.activeElement === input) input.setSelectionRange(kept.cursor, kept.cursor);
  }

  // A long text pasted or dropped into a field goes through the filter before it reaches the field:
  // the browser's own editing of 100,000 characters of emoji and direction marks would take seconds,
  // while the filter takes milliseconds. Shorter texts take the usual way.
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

  return Calculator;
})();
