// Drag regions: a primary press on an element marked data-wendra-drag-region
// moves the window; the second press of a double click toggles maximized. The
// press must land on the marked element itself, and an unmarked interactive
// element around it takes precedence.
(() => {
  const mark = 'data-wendra-drag-region';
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

  window.addEventListener(
    'mousedown',
    (e) => {
      if (e.button !== 0 || (e.detail !== 1 && e.detail !== 2) || !isDragPress(e.target)) return;
      e.preventDefault();
      e.stopImmediatePropagation();
      const command = e.detail === 2 ? 'window.internal_toggle_maximize' : 'window.start_dragging';
      window.__WENDRA_IPC__.invoke(command).catch(() => {});
    },
    true,
  );
})();
