// Modal dialogs, and their two common forms: the message box and the prompt.
import { iconSvg } from '../icons';
import { makeElement } from './element';
import { closeMenus } from './menu';

export interface DialogButton {
  label: string;
  primary?: boolean;
  /** Answering false keeps the dialog open; a failure is reported and keeps it open too. */
  onClick?: () => unknown;
}

export interface DialogOptions {
  title: string;
  content: Node;
  width?: number;
  buttons?: DialogButton[];
  onClose?: () => void;
}

export interface DialogHandle {
  el: HTMLElement;
  close: () => void;
}

const FOCUSABLE = 'input:not([type="checkbox"]):not([type="radio"]):not([type="hidden"]), textarea, select';
const TABBABLE = 'button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), a[href], [tabindex]:not([tabindex="-1"])';
let nextId = 0;

/** Whether a dialog is open; window-wide shortcuts pause meanwhile. */
export function dialogOpen(): boolean {
  return document.querySelector('.dlg-backdrop') !== null;
}

export function showDialog(options: DialogOptions): DialogHandle {
  closeMenus();
  const titleId = `dlg-title-${++nextId}`;
  const buttons = options.buttons ?? [{ label: 'OK', primary: true }];
  const footer = makeElement('div', { class: 'dlg-foot' });
  const closeButton = makeElement('button', { type: 'button', class: 'dlg-x', title: 'Close', 'aria-label': 'Close', html: iconSvg('close', 12) });
  const box = makeElement('div', {
    class: 'dlg', role: 'dialog', 'aria-modal': 'true', 'aria-labelledby': titleId,
    style: options.width ? { width: `${options.width}px` } : null,
  },
  makeElement('div', { class: 'dlg-head' }, makeElement('span', { id: titleId, class: 'dlg-title' }, options.title), closeButton),
  makeElement('div', { class: 'dlg-body' }, options.content),
  footer);
  const backdrop = makeElement('div', { class: 'dlg-backdrop' }, box);
  const returnFocus = document.activeElement;
  let closed = false;

  const close = () => {
    if (closed) return;
    closed = true;
    backdrop.remove();
    document.removeEventListener('keydown', onKey, true);
    options.onClose?.();
    if (returnFocus instanceof HTMLElement) returnFocus.focus({ preventScroll: true });
  };

  let defaultButton: HTMLButtonElement | null = null;
  for (const b of buttons) {
    const el = makeElement('button', { type: 'button', class: b.primary ? 'btn primary' : 'btn' }, b.label);
    el.addEventListener('click', async () => {
      try {
        if ((await b.onClick?.()) === false) return;
      } catch (err) {
        void messageBox('Wendra', `Something went wrong.\n\n${err instanceof Error ? err.message : String(err)}`);
        return;
      }
      close();
    });
    if (b.primary) defaultButton = el;
    footer.append(el);
  }

  function onKey(e: KeyboardEvent): void {
    const all = document.querySelectorAll('.dlg-backdrop');
    if (all[all.length - 1] !== backdrop) return;
    const t = e.target as Element;
    if (e.key === 'Escape') {
      e.stopPropagation();
      e.preventDefault();
      close();
    } else if (e.key === 'Enter' && defaultButton && !t.closest?.('textarea, button, select')) {
      e.preventDefault();
      defaultButton.click();
    } else if (e.key === 'Tab') {
      // Keep the keyboard inside the topmost dialog.
      const stops = Array.from(box.querySelectorAll<HTMLElement>(TABBABLE));
      if (!stops.length) return;
      const at = stops.indexOf(document.activeElement as HTMLElement);
      const next = e.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : (at + 1) % stops.length;
      e.preventDefault();
      stops[next].focus();
    }
  }
  document.addEventListener('keydown', onKey, true);

  // Only a press that also started on the backdrop closes the dialog.
  let pressedOnBackdrop = false;
  backdrop.addEventListener('mousedown', (e) => { pressedOnBackdrop = e.target === backdrop; });
  backdrop.addEventListener('click', (e) => {
    if (pressedOnBackdrop && e.target === backdrop) close();
    pressedOnBackdrop = false;
  });
  closeButton.addEventListener('click', close);

  document.body.append(backdrop);
  setTimeout(() => {
    const field = box.querySelector<HTMLElement>(FOCUSABLE);
    const target = field ?? defaultButton;
    target?.focus();
    if (target instanceof HTMLInputElement) target.select();
  }, 0);
  return { el: box, close };
}

export function messageBox(title: string, text: string, buttons: string[] = ['OK']): Promise<string> {
  return new Promise((resolve) => {
    let answer = buttons[buttons.length - 1];
    showDialog({
      title,
      width: 380,
      content: makeElement('div', { class: 'msg' }, text),
      buttons: buttons.map((label, i) => ({ label, primary: i === 0, onClick: () => { answer = label; } })),
      onClose: () => resolve(answer),
    });
  });
}

export function promptBox(title: string, label: string, initial: string, validate?: (text: string) => string | null | undefined): Promise<string | null> {
  return new Promise((resolve) => {
    let result: string | null = null;
    const input = makeElement('input', { type: 'text', class: 'txt', value: initial, style: { width: '100%' }, 'aria-label': label });
    const error = makeElement('div', { class: 'err', role: 'alert' });
    showDialog({
      title,
      width: 360,
      content: makeElement('div', null, makeElement('div', { class: 'lbl' }, label), input, error),
      buttons: [
        {
          label: 'OK', primary: true, onClick: () => {
            const problem = validate?.(input.value);
            if (problem) {
              error.textContent = problem;
              return false;
            }
            result = input.value;
            return true;
          },
        },
        { label: 'Cancel' },
      ],
      onClose: () => resolve(result),
    });
  });
}
