// SPDX-License-Identifier: GPL-3.0-or-later
// The message box: an error (which field, then the logic's own text beneath it) or the answer of
// boards per cubic metre. The focus goes back where it was on closing.
'use strict';

const MessageBox = (() => {
  const dialog = document.getElementById('message');
  const message = document.getElementById('message-text');
  const detail = document.getElementById('message-detail');
  const okButton = dialog.querySelector('button[name=ok]');
  let focusBefore = null;

  okButton.addEventListener('click', (event) => {
    event.preventDefault();
    dialog.close();
  });
  dialog.addEventListener('close', () => {
    if (focusBefore && document.contains(focusBefore)) focusBefore.focus();
    focusBefore = null;
  });

  function show(kind, text, detailText = '') {
    focusBefore = document.activeElement;
    dialog.dataset.kind = kind;
    if (kind === 'error') dialog.setAttribute('role', 'alertdialog');
    else dialog.removeAttribute('role');
    message.textContent = text;
    detail.textContent = detailText;
    detail.hidden = detailText === '';
    dialog.showModal();
    okButton.focus();
  }

  return {
    error: (heading, logicText) => show('error', heading, logicText),
    info: (text) => show('info', text),
  };
})();
