// SPDX-License-Identifier: GPL-3.0-or-later
// A calculator's tally sheet, for the buyer or the office: the list grouped (logs by length and
// diameter, boards by their sizes) with pieces and volumes, the totals, an optional price and its
// sum, the day the list was started and the day the sheet was made; on paper, as a table for the
// clipboard, and as a CSV file. The logic makes every row and every figure of it.
'use strict';

class TallySheet {
  constructor(calculator) {
    this.calculator = calculator;
    const section = calculator.section;
    this.toggle = section.querySelector('button[name=sheet]');
    this.box = section.querySelector('.sheet');
    this.price = this.box.querySelector('input[name=price]');
    this.table = this.box.querySelector('table');
    this.said = this.box.querySelector('.sheet-said');
    this.exports = null;
  }

  start() {
    this.toggle.addEventListener('click', () => this.show(this.box.hidden));
    this.price.value = String(this.calculator.store.record.prefs.price ?? '');
    this.price.addEventListener('focus', () => this.price.select());
    this.price.addEventListener('input', () => {
      const kept = BrusvolLogic.filter(BrusvolLogic.SIZE_FIELD, this.price.value,
        this.price.selectionStart ?? this.price.value.length);
      if (kept.text !== this.price.value) {
        this.price.value = kept.text;
        this.price.setSelectionRange(kept.cursor, kept.cursor);
      }
      this.calculator.keepPrefs({ price: this.price.value });
      this.make();
    });
    this.box.querySelector('button[name=copyTable]').addEventListener('click', () => this.copy());
    this.box.querySelector('button[name=csv]').addEventListener('click', () => this.saveCsv());
    this.box.querySelector('button[name=print]').addEventListener('click', () => window.print());
    // Printed from the browser's menu too: the sheet of the calculator shown, as it stands now.
    window.addEventListener('beforeprint', () => {
      if (!this.calculator.section.hidden) this.make();
    });
  }

  show(open) {
    this.box.hidden = !open;
    this.toggle.setAttribute('aria-expanded', String(open));
    if (open) this.make();
  }

  listChanged() {
    if (!this.box.hidden) this.make();
  }

  // The sheet from the logic: its table, and the two texts it is exported as. A price that cannot
  // be read leaves the table without price and sum, and says why beside the field.
  make() {
    const section = this.calculator.section;
    const title = section.querySelector('h2').textContent;
    const started = section.querySelector('.started time');
    const startedText = section.querySelector('.started').hidden ? '' : started.textContent;
    const made = new Date();
    const madeText = made.toLocaleString(document.documentElement.lang, {
      day: 'numeric', month: 'long', year: 'numeric', hour: '2-digit', minute: '2-digit',
    });
    const result = BrusvolLogic.attempt('Sheet', this.calculator.number, this.price.value, title,
      startedText, madeText);
    const startedLine = this.box.querySelector('.sheet-started');
    startedLine.hidden = startedText === '';
    startedLine.querySelector('time').textContent = startedText;
    const madeTime = this.box.querySelector('.sheet-made');
    madeTime.dateTime = made.toISOString();
    madeTime.textContent = madeText;
    this.box.querySelector('.sheet-note').hidden = this.calculator.isLog;
    this.price.setAttribute('aria-invalid', String(!result.done));
    if (!result.done) {
      this.exports = null;
      this.say(`${result.texts[0]} ${result.texts[1]}`);
      return;
    }
    this.say('');
    const [table, csv, tsv] = result.texts;
    this.exports = { csv, tsv, day: made.toISOString().slice(0, 10) };
    this.fill(table.split('\n').map((row) => row.split('\t')), this.price.value.trim() !== '');
  }

  // The header row, a row a group, then the totals (with the price and the sum when a price is
  // given), which stay together at the table's foot.
  fill(rows, priced) {
    const feet = priced ? 3 : 1;
    const [head, ...rest] = rows;
    const body = rest.slice(0, rest.length - feet);
    const foot = rest.slice(rest.length - feet);
    const row = (cells, tag) => {
      const tr = document.createElement('tr');
      tr.append(...cells.map((cell, i) => {
        const td = document.createElement(tag === 'th' || i === 0 ? 'th' : 'td');
        if (tag !== 'th' && i === 0) td.scope = 'row';
        if (tag === 'th') td.scope = 'col';
        td.textContent = cell;
        return td;
      }));
      return tr;
    };
    this.table.tHead.replaceChildren(row(head, 'th'));
    this.table.tBodies[0].replaceChildren(...body.map((cells) => row(cells, 'td')));
    this.table.tFoot.replaceChildren(...foot.map((cells) => row(cells, 'td')));
  }

  say(text) {
    this.said.textContent = text;
  }

  async copy() {
    if (!this.exports) return;
    try {
      // Throws where there is no clipboard at all (a page not served securely) or none allowed.
      await navigator.clipboard.writeText(this.exports.tsv);
      this.say(this.said.dataset.copied);
    } catch (error) {
      this.say(this.said.dataset.notCopied);
    }
  }

  // The CSV goes to the share sheet where the browser can share files, else it is downloaded.
  async saveCsv() {
    if (!this.exports) return;
    const name = `brusvol-${this.calculator.id}-${this.exports.day}.csv`;
    // The logic writes the byte order mark, but the text decoder that brings its texts over drops
    // it: a spreadsheet needs it to read UTF-8.
    const csv = this.exports.csv.startsWith('\uFEFF') ? this.exports.csv : '\uFEFF' + this.exports.csv;
    const file = new File([csv], name, { type: 'text/csv' });
    if (typeof navigator.canShare === 'function' && navigator.canShare({ files: [file] })) {
      try {
        await navigator.share({ files: [file], title: name });
        return;
      } catch (error) {
        if (error?.name === 'AbortError') return;
      }
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    this.say(this.said.dataset.saved);
  }
}
