// SPDX-License-Identifier: GPL-3.0-or-later
// The page's way into the C++ logic (compiled to WebAssembly, reached through
// src/web/web_binding.cpp): every figure, line, total and message the page shows comes from here.
'use strict';

const BrusvolLogic = (() => {
  // The calculators and the field filters as the logic numbers them.
  const CALCULATORS = { iso: 0, gost: 1, board: 2 };
  const COUNT_FIELD = 0;
  const SIZE_FIELD = 1;
  const DONE = 0;

  let module = null;
  const encoder = new TextEncoder();

  // Calls a function of the logic with texts, which live in its memory only for the call.
  function call(name, ...args) {
    const pointers = [];
    try {
      const passed = args.map((arg) => {
        if (typeof arg !== 'string') return arg;
        const bytes = encoder.encode(arg);
        const pointer = module._malloc(bytes.length + 1);
        pointers.push(pointer);
        module.HEAPU8.set(bytes, pointer);
        module.HEAPU8[pointer + bytes.length] = 0;
        return pointer;
      });
      return module['_Brusvol' + name](...passed);
    } finally {
      pointers.forEach((pointer) => module._free(pointer));
    }
  }
  const reply = (which) => module.UTF8ToString(module._BrusvolReplyText(which));
  const text = (name, ...args) => module.UTF8ToString(call(name, ...args));

  // A field's text after its filter, and where the cursor goes (counted in UTF-16 units, as the
  // field counts; the logic counts UTF-8 bytes).
  function filter(kind, value, cursor) {
    call('Filter', kind, value, encoder.encode(value.slice(0, cursor)).length);
    const kept = reply(0);
    return { text: kept, cursor: module._BrusvolReplyCursor() };
  }

  // A call that can fail: { done, texts } with the reply's texts; a failure's are its heading and
  // the logic's own text.
  function attempt(name, ...args) {
    const done = call(name, ...args) === DONE;
    return { done, texts: [reply(0), reply(1), reply(2)] };
  }

  return {
    CALCULATORS, COUNT_FIELD, SIZE_FIELD,
    use(loaded) { module = loaded; },
    call, reply, text, filter, attempt,
  };
})();
