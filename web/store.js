// SPDX-License-Identifier: GPL-3.0-or-later
// What one calculator keeps on the phone, in localStorage, so that a closed tab, a restarted
// browser or a page the phone ended in the background loses nothing: its steps (each calculation
// with the separator it used, and each undo), when its list was started, the fields, the way of
// entering and the price (prefs), and the list last cleared, which can be given back until the
// next calculation. Every tab of the page shares
// it: a change is written as the stored record with this tab's changes replayed onto it, so that
// two tabs open at once lose no calculation of either.
'use strict';

const TallyStore = (() => {
  const empty = () => ({ started: null, steps: [], fields: {}, prefs: {}, cleared: null });

  // A stored record as far as it can be used; anything else starts empty.
  function valid(record) {
    if (!record || typeof record !== 'object' || !Array.isArray(record.steps)) return empty();
    // A calculation kept by an earlier page has no name yet: it gets one by its place.
    const steps = record.steps.filter((step) => step !== null && typeof step === 'object')
      .map((step, i) => (step.undo || typeof step.id === 'string' ? step : { ...step, id: `k${i}` }));
    const object = (value) => (value && typeof value === 'object' && !Array.isArray(value) ? value : {});
    const fields = object(record.fields);
    const prefs = object(record.prefs);
    const started = typeof record.started === 'string' ? record.started : null;
    const cleared = record.cleared && Array.isArray(record.cleared.steps) ? valid(record.cleared) : null;
    return { started, steps, fields, prefs, cleared: cleared && { started: cleared.started, steps: cleared.steps } };
  }

  // The calculations that stand in the list after the steps: each undo takes off the calculation
  // just before it, as the tally's undo does.
  function standing(steps) {
    const kept = [];
    let undoable = false;
    for (const step of steps) {
      if (step.undo) {
        if (undoable) kept.pop();
        undoable = false;
      } else {
        kept.push(step);
        undoable = true;
      }
    }
    return kept;
  }

  // One change to a record; pure, so that it can be replayed onto what another tab stored.
  const changes = {
    calculate: (record, { step, at }) => ({
      ...record, steps: [...record.steps, step], started: record.started ?? at, cleared: null,
    }),
    undo: (record) => ({ ...record, steps: [...record.steps, { undo: true }] }),
    remove: (record, { id }) => ({ ...record, steps: standing(record.steps).filter((step) => step.id !== id) }),
    clear: (record) => ({
      ...record, steps: [], started: null,
      cleared: record.steps.length > 0 ? { started: record.started, steps: record.steps } : record.cleared,
    }),
    giveBack: (record) => (record.cleared === null ? record : {
      ...record, steps: record.cleared.steps, started: record.cleared.started, cleared: null,
    }),
    fields: (record, { fields }) => ({ ...record, fields }),
    prefs: (record, { prefs }) => ({ ...record, prefs: { ...record.prefs, ...prefs } }),
  };
  const apply = (record, change) => changes[change.kind](record, change);

  // Storage refused or full is said once for the page (onRefused), and the page goes on with
  // what it holds.
  let refusedSaid = false;
  let onRefused = () => {};
  function refused() {
    if (refusedSaid) return;
    refusedSaid = true;
    onRefused();
  }

  function storage() {
    try {
      return window.localStorage;
    } catch (error) {
      return null;  // a browser that forbids it throws on the mere access
    }
  }

  class Store {
    // onChange(record) hears of a record changed by another tab.
    constructor(key, onChange) {
      this.key = key;
      this.onChange = onChange;
      this.pending = [];
      this.base = null;
      this.record = this.read() ?? empty();
      this.base = this.record;
      window.addEventListener('storage', (event) => {
        if (event.key === this.key || event.key === null) this.merge();
      });
    }

    // The stored record; null where the storage is refused, so that what the tab holds stands.
    read() {
      const store = storage();
      let text = null;
      try {
        if (!store) throw new Error('no localStorage');
        text = store.getItem(this.key);
        // The list of a tab of the earlier page, which kept its lists for the tab alone.
        if (text === null) text = window.sessionStorage?.getItem(this.key) ?? null;
      } catch (error) {
        refused();
        return null;
      }
      try {
        return valid(JSON.parse(text));
      } catch (error) {
        return empty();
      }
    }

    change(kind, details = {}) {
      const change = { kind, ...details };
      this.record = apply(this.record, change);
      this.pending.push(change);
      return this.record;
    }

    get hasPending() {
      return this.pending.length > 0;
    }

    // Writes this tab's changes onto what is stored now; true when another tab had changed it,
    // so that what is shown must be made again from this.record.
    write() {
      const stored = this.read();
      const other = stored !== null && JSON.stringify(stored) !== JSON.stringify(this.base);
      if (other) this.record = this.pending.reduce(apply, stored);
      this.pending = [];
      try {
        const store = storage();
        if (!store) throw new Error('no localStorage');
        store.setItem(this.key, JSON.stringify(this.record));
        this.base = this.record;
      } catch (error) {
        refused();
      }
      return other;
    }

    // Another tab wrote: take its record, with this tab's unwritten changes replayed onto it.
    merge() {
      const before = JSON.stringify(this.record);
      if (this.hasPending) this.write();
      else this.record = this.base = this.read() ?? this.record;
      if (JSON.stringify(this.record) !== before) this.onChange(this.record);
    }
  }

  Store.standing = standing;
  Store.whenRefused = (callback) => {
    onRefused = callback;
    if (refusedSaid) callback();
  };
  return Store;
})();
