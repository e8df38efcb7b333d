// A short notice at the bottom of the window.
import { makeElement } from './element';

export const TOAST_MS = 2600;
let timer = 0;

export function toast(text: string): void {
  let el = document.getElementById('toast');
  if (!el) {
    el = makeElement('div', { id: 'toast', role: 'status', 'aria-live': 'polite' });
    document.body.append(el);
  }
  el.textContent = text;
  el.classList.add('show');
  clearTimeout(timer);
  timer = window.setTimeout(() => el.classList.remove('show'), TOAST_MS);
}
