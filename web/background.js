// SPDX-License-Identifier: GPL-3.0-or-later
// What the page has done beside it, in a worker running this script: the decimal separator of the
// browser's language (its first number formatting loads locale data, a pause of a quarter second
// on a slow phone), then a rehearsal of the logic, so that the browser has compiled its code
// before the first calculation. The page opened from a file can have no worker: it calls
// decimalSeparatorOf itself, and rehearses in short tasks of its own.
'use strict';

// The character between the integer and the fractional digits as the language writes 1.5, or the
// point.
function decimalSeparatorOf(language) {
  try {
    const parts = new Intl.NumberFormat(language).formatToParts(1.5);
    const decimal = parts.find((part) => part.type === 'decimal');
    return decimal ? decimal.value : '.';
  } catch (error) {
    return '.';
  }
}

// The logic's parts, each rehearsed by one call: ISO, GOST, boards, the filters.
const REHEARSED_PARTS = [0, 1, 2, 3];

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  postMessage(decimalSeparatorOf(navigator.language));
  // The browser keeps one compiled copy of a WebAssembly module for the page and its workers:
  // what is compiled here is compiled for the page. A failure costs only time.
  try {
    importScripts('brusvol-logic.js');
    createBrusvolLogic().then((logic) => {
      for (const part of REHEARSED_PARTS) logic._BrusvolRehearse(part);
      close();
    }, () => close());
  } catch (error) {
    // Nothing is rehearsed then: the page's first calculation compiles what it needs.
    close();
  }
}
