// The Insert Link / Edit Link dialog and the completion of a typed address.
import { showDialog } from './kit/dialog';
import { makeElement } from './kit/element';
import type { MenuShell } from './page-setup';

const EMAIL = /^[^\s:/]+@[^\s:/@]+\.\p{L}{2,}$/u;
const KEPT = /^(?:https?:|mailto:|#)/i;
/** The dialog puts the focus into the address this long after opening, after the dialog's own first focus. */
const ADDRESS_FOCUS_MS = 10;

/**
 * The address a link gets for what was typed. Only web, mail and in-document
 * addresses pass unchanged; anything else is taken for a web address, so that no
 * other scheme ("javascript:") can reach a link.
 */
export function completeAddress(text: string): string {
  const t = text.trim();
  if (/^www\./i.test(t)) return `https://${t}`;
  if (EMAIL.test(t)) return `mailto:${t}`;
  if (KEPT.test(t)) return t;
  return `https://${t}`;
}

export function linkDialog(app: MenuShell): void {
  const ed = app.ed;
  const link = ed.linkAt();
  const range = ed.range();
  const selected = range && !range.collapsed ? range.toString() : '';
  const saved = ed.saveSel();
  const text = makeElement('input', { type: 'text', class: 'txt full', value: link?.textContent ?? selected, 'aria-label': 'Text to display' });
  const address = makeElement('input', {
    type: 'text', class: 'txt full', value: link?.getAttribute('href') ?? '', placeholder: 'https://www.example.com', 'aria-label': 'Address',
  });
  const error = makeElement('div', { class: 'err', role: 'alert' });
  const backToText = (then: () => void) => {
    ed.focus();
    ed.restoreSel(saved);
    then();
  };
  const ok = () => {
    if (!address.value.trim()) {
      error.textContent = 'Enter a web address.';
      return false;
    }
    backToText(() => ed.insertLink(completeAddress(address.value), text.value));
    return true;
  };
  showDialog({
    title: link ? 'Edit Link' : 'Insert Link',
    width: 420,
    content: makeElement('div', { class: 'form col' },
      makeElement('span', { class: 'lbl' }, 'Text to display'), text,
      makeElement('span', { class: 'lbl' }, 'Address'), address,
      error),
    buttons: [
      { label: 'OK', primary: true, onClick: ok },
      ...(link ? [{ label: 'Remove Link', onClick: () => backToText(() => ed.removeLink()) }] : []),
      { label: 'Cancel' },
    ],
  });
  if (link || selected) setTimeout(() => address.focus(), ADDRESS_FOCUS_MS);
}
