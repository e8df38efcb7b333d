// Drag regions: a primary press on an element marked data-drag-region
// moves the window; the second press of a double click toggles maximized. The
// press must land on the marked element itself, and an unmarked interactive
// element around it takes precedence. The native move starts with the first
// movement of the pressed pointer: once the window manager holds the pointer
// for a move the page sees no further clicks, so a move begun at the press
// would swallow the double click.
(() => {
  const mark = 'data-drag-region';
  const interactiveTags = new Set(['A', 'BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'LABEL', 'SUMMARY']);
  const interactiveRoles = new Set([
    'button', 'link', 'menuitem', 'menuitemcheckbox', 'menuitemradio', 'tab', 'checkbox', 'radio', 'switch', 'option',
  ]);

  function interactive(el) {
    if (interactiveTags.has(el.tagName) || el.isContentEditable) return true;
    const tabIndex = el.getAttribute('tabindex');
    if (tabIndex !== null && tabIndex.trim() !== '-1') return true;
    const role = el.getAttribute('role');
    return role !== null && interactiveRoles.has(role.trim().toLowerCase());
  }

  function isDragPress(target) {
    if (!(target instanceof Element) || !target.hasAttribute(mark)) return false;
    for (let el = target; el; el = el.parentElement) {
      if (!el.hasAttribute(mark) && interactive(el)) return false;
    }
    return true;
  }

  const send = (command) => window.__WENDRA_IPC__.invoke(command).catch(() => {});
  let pressed = false;

  window.addEventListener(
    'mousedown',
    (e) => {
      pressed = false;
      if (e.button !== 0 || (e.detail !== 1 && e.detail !== 2) || !isDragPress(e.target)) return;
      e.preventDefault();
      e.stopImmediatePropagation();
      if (e.detail === 2) {
        send('window.internal_toggle_maximize');
      } else {
        pressed = true;
      }
    },
    true,
  );
  window.addEventListener(
    'mousemove',
    (e) => {
      if (!pressed) return;
      pressed = false;
      if (e.buttons & 1) send('window.start_dragging');
    },
    true,
  );
  window.addEventListener('mouseup', () => { pressed = false; }, true);
})();
