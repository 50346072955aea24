// SPDX-License-Identifier: GPL-3.0-or-later
// Sending a calculator's list on: the list as the page shows it (the title, the lines, the total
// line) goes to the phone's share sheet; where there is none, or it fails other than by the user's
// cancelling, to the clipboard, which is then said on the screen and to a screen reader.
'use strict';

class ListSender {
  constructor(section) {
    this.section = section;
    this.button = section.querySelector('button[name=send]');
    this.note = section.querySelector('.sent-note');
    this.announcer = document.getElementById('announce');
    this.button.addEventListener('click', () => this.send());
  }

  // Sending is offered only with lines to send; a word about the last sending goes with the list
  // it was about.
  listChanged(hasLines) {
    this.button.hidden = !hasLines;
    this.note.hidden = true;
  }

  text() {
    const title = this.section.querySelector('h2').textContent;
    const lines = [...this.section.querySelectorAll('ol.lines .line')].map((line) => line.textContent);
    return { title, text: [title, ...lines, this.section.querySelector('.total').textContent].join('\n') };
  }

  async send() {
    const { title, text } = this.text();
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
    const said = copied ? this.announcer.dataset.copied : this.announcer.dataset.notCopied;
    this.note.textContent = said;
    this.note.hidden = false;
    this.announcer.textContent = said;
  }
}
