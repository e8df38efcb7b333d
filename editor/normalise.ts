// Repairs the editable root after every change so that the rest of the editor can
// rely on the document grammar.

/** Keeps at least one paragraph in the root and marks the empty document for its placeholder. */
export function ensureContent(root: HTMLElement): void {
  if (!root.firstChild) root.innerHTML = '<p><br></p>';
  const only = root.childElementCount === 1 ? root.firstElementChild : null;
  const empty = !!only && only.tagName === 'P' && !only.className && !only.textContent && !only.querySelector('img');
  root.classList.toggle('is-empty', empty);
}
