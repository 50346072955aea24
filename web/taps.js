// SPDX-License-Identifier: GPL-3.0-or-later
// Counting logs by tap, for a stack of one length: a button a diameter, each showing how many logs
// of it the list holds; a tap adds one log (a calculation with the count 1, through the
// calculator's own tally), or, while «Убирать по одному» is pressed, takes the last such log off.
// The counts come from the logic.
'use strict';

class DiameterTaps {
  constructor(calculator) {
    this.calculator = calculator;
    const section = calculator.section;
    this.panel = section.querySelector('.tap-panel');
    this.group = section.querySelector('.diameters');
    this.evenOnly = section.querySelector('input[name=evenOnly]');
    this.takeBack = section.querySelector('button[name=takeBack]');
    this.modes = {
      form: section.querySelector('button[name=byForm]'),
      tap: section.querySelector('button[name=byTap]'),
    };
    this.buttons = new Map();
  }

  start(diameters) {
    for (const diameter of diameters) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.diameter = diameter;
      const label = document.createElement('span');
      label.className = 'diameter';
      label.textContent = diameter;
      const count = document.createElement('span');
      count.className = 'count';
      button.append(label, count);
      button.addEventListener('click', () => this.tap(diameter));
      this.group.append(button);
      this.buttons.set(diameter, button);
    }
    for (const [mode, button] of Object.entries(this.modes)) {
      button.addEventListener('click', () => this.setMode(mode));
    }
    this.evenOnly.addEventListener('change', () => {
      this.calculator.keepPrefs({ evenOnly: this.evenOnly.checked });
      this.showEvenOnly();
    });
    this.takeBack.addEventListener('click', () => {
      this.takeBack.setAttribute('aria-pressed', String(this.takeBack.getAttribute('aria-pressed') !== 'true'));
      this.group.classList.toggle('taking-back', this.takingBack);
    });
    const { prefs } = this.calculator.store.record;
    this.evenOnly.checked = prefs.evenOnly === true;
    this.showEvenOnly();
    this.setMode(prefs.entry === 'tap' ? 'tap' : 'form', { keep: false });
  }

  get on() {
    return !this.panel.hidden;
  }

  get takingBack() {
    return this.takeBack.getAttribute('aria-pressed') === 'true';
  }

  // One list either way: the form and the buttons only change how a calculation is asked for.
  setMode(mode, { keep = true } = {}) {
    for (const [name, button] of Object.entries(this.modes)) {
      button.setAttribute('aria-pressed', String(name === mode));
    }
    this.calculator.section.dataset.entry = mode;
    this.panel.hidden = mode !== 'tap';
    if (keep) this.calculator.keepPrefs({ entry: mode });
    this.update();
    // The buttons come up above the bar, within the thumb's reach.
    if (keep && mode === 'tap') this.group.scrollIntoView({ block: 'end' });
  }

  // Odd diameters are hidden, not removed: the logs already counted at them stay in the list.
  showEvenOnly() {
    for (const [diameter, button] of this.buttons) {
      button.hidden = this.evenOnly.checked && Number(diameter) % 2 === 1;
    }
  }

  // The count on each button, for the length chosen.
  update() {
    if (!this.on) return;
    const length = this.calculator.field('length').value;
    const counts = BrusvolLogic.text('DiameterCounts', this.calculator.number, length).split('\n');
    let i = 0;
    // Only the buttons whose count changed are written: a tap changes one.
    for (const [diameter, button] of this.buttons) {
      const count = counts[i++] ?? '0';
      const shown = button.querySelector('.count');
      if (shown.textContent === count) continue;
      shown.textContent = count;
      button.setAttribute('aria-label', `${diameter}${this.group.dataset.unit}${count}`);
    }
  }

  tap(diameter) {
    const length = this.calculator.field('length').value;
    const done = this.takingBack
      ? this.calculator.takeBackLog(length, diameter)
      : this.calculator.addLogs(length, diameter, '1');
    if (!done) {
      if (this.takingBack) this.calculator.announce(this.group.dataset.none);
      return;
    }
    navigator.vibrate?.(20);
    const button = this.buttons.get(diameter);
    this.calculator.announce(button.getAttribute('aria-label'));
  }
}
