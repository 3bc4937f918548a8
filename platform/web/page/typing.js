// The game's text fields in the page. While one has the keyboard (the game says so each frame),
// a text box of the page's own holds the focus: the browser makes the text there, as the
// keyboard's layout, an input method or a phone's on-screen keyboard gives it (a phone shows its
// keyboard for a focused text box only), and every change is handed to the game as characters
// taken back and text added. The box keeps one stand-in character before the typing, so a phone's
// Backspace, which often comes with no key of its own, still has something to take out.
(function () {
  'use strict';
  var standIn = ' ';
  var box = null, before = standIn, composing = false, typing = false;

  function hand(erase, text) {
    if (window.Module && Module.velmoraInput && (erase || text)) Module.velmoraInput.typed(erase, text);
  }
  function clear() {
    box.value = standIn;
    box.setSelectionRange(standIn.length, standIn.length);
    before = standIn;
  }
  // What turned `from` into `to`: the characters after their common start taken back, the rest of `to` added.
  function change(from, to) {
    var a = Array.from(from), b = Array.from(to);
    var same = 0;
    while (same < a.length && same < b.length && a[same] === b[same]) same++;
    return { erase: a.length - same, text: b.slice(same).join('') };
  }
  function follow() {
    var now = box.value;
    var edit = change(before, now);
    before = now;
    hand(edit.erase, edit.text);
    // A word still being composed stays in the box (its next change may rewrite it); else the box starts over.
    if (!composing) clear();
  }

  function setTyping(on) {
    on = !!on;
    if (!box || on === typing) return;
    typing = on;
    if (on) {
      clear();
      box.focus({ preventScroll: true });
    } else {
      composing = false;
      box.blur();
      var canvas = document.getElementById('canvas');
      if (canvas) canvas.focus({ preventScroll: true });
    }
  }

  function attach(element) {
    box = element;
    box.addEventListener('input', follow);
    box.addEventListener('compositionstart', function () { composing = true; });
    box.addEventListener('compositionend', function () { composing = false; follow(); });
    // A tap elsewhere takes the focus away while the game still types: it comes back on the next tap.
    box.addEventListener('blur', function () { if (typing) typing = false; });
  }

  window.velmoraTyping = { attach: attach, setTyping: setTyping, change: change };
})();
