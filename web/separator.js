// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator of the browser's language. The first use of the browser's number
// formatting loads its locale data, a pause of a quarter second on a slow phone, so the page asks
// a worker running this script (the page opened from a file, which can have no worker, calls the
// function itself).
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

if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  postMessage(decimalSeparatorOf(navigator.language));
}
