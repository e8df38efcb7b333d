import { afterEach, describe, expect, it, vi } from 'vitest';
import { userEvent } from 'vitest/browser';
import '../../ui/style.css';
import { themeSwatches, tint } from './color';
import { comboBox, renderGroups, smallButton } from './controls';
import { makeElement } from './element';
import { dialogOpen, messageBox, promptBox, showDialog } from './dialog';
import { closeMenus, showMenu, showMenuAt, type MenuItem } from './menu';
import { toast, TOAST_MS } from './toast';

afterEach(() => {
  closeMenus();
  document.querySelectorAll('.dlg-backdrop, #toast, .kit-fixture').forEach((e) => e.remove());
  vi.useRealTimers();
});

const fixture = <T extends HTMLElement>(el: T): T => {
  el.classList.add('kit-fixture');
  document.body.append(el);
  return el;
};
const key = (target: EventTarget, k: string, init: KeyboardEventInit = {}) =>
  target.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true, ...init }));

describe('makeElement', () => {
  it('applies classes, styles, markup, listeners, properties and attributes', () => {
    let clicks = 0;
    const el = makeElement('input', {
      class: 'a b', style: { width: '10px' }, onClick: () => clicks++, value: 'v', disabled: false,
      'data-x': true, title: 7, hidden: null,
    });
    el.click();
    expect([el.className, el.style.width, clicks, el.value, el.disabled, el.getAttribute('data-x'), el.title, el.hasAttribute('hidden')])
      .toEqual(['a b', '10px', 1, 'v', false, '', '7', false]);
    const box = makeElement('div', { html: '<b>x</b>' }, 'text', [makeElement('i'), null, false], undefined);
    expect(box.innerHTML).toBe('<b>x</b>text<i></i>');
  });
});

describe('menus', () => {
  const items = (log: string[]): MenuItem[] => [
    { label: 'One', shortcut: 'Ctrl+1', cmd: () => log.push('one') },
    { sep: true },
    { label: 'Off', disabled: true, cmd: () => log.push('off') },
    { label: 'More', submenu: [{ label: 'Deep', cmd: () => log.push('deep') }] },
  ];

  it('runs a row, ignores disabled ones and closes', () => {
    const log: string[] = [];
    const menu = showMenuAt(10, 10, items(log));
    (menu.querySelectorAll('.menu-item')[1] as HTMLElement).click();
    expect(document.querySelector('.menu')).not.toBeNull();
    (menu.querySelector('.menu-item') as HTMLElement).click();
    expect(log).toEqual(['one']);
    expect(document.querySelector('.menu')).toBeNull();
  });

  it('closes the first menu when another opens, and on a press outside', () => {
    showMenuAt(10, 10, items([]));
    showMenuAt(50, 50, items([]));
    expect(document.querySelectorAll('.menu')).toHaveLength(1);
    document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    expect(document.querySelector('.menu')).toBeNull();
  });

  it('consumes Escape, so nothing behind the menu sees it', () => {
    let seen = 0;
    const listener = (e: KeyboardEvent) => { if (e.key === 'Escape') seen++; };
    document.addEventListener('keydown', listener);
    showMenuAt(10, 10, items([]));
    key(document.body, 'Escape');
    document.removeEventListener('keydown', listener);
    expect(document.querySelector('.menu')).toBeNull();
    expect(seen).toBe(0);
  });

  it('opens a submenu to the left of its row at the right edge of the window', () => {
    const menu = showMenuAt(window.innerWidth - 200, 10, items([]));
    const row = menu.querySelectorAll('.menu-item')[2] as HTMLElement;
    row.dispatchEvent(new MouseEvent('mouseenter'));
    const sub = document.querySelectorAll('.menu')[1] as HTMLElement;
    expect(sub.getBoundingClientRect().right).toBeLessThanOrEqual(row.getBoundingClientRect().left + 2.5);
  });

  it('places a menu taller than the window 4 px from the top, scrolling', () => {
    const many = Array.from({ length: 200 }, (_, i) => ({ label: `Row ${i}` }));
    const menu = showMenuAt(10, 300, many);
    expect(menu.getBoundingClientRect().top).toBe(4);
    expect(menu.scrollHeight).toBeGreaterThan(menu.clientHeight);
  });

  it('can be used from the keyboard', () => {
    const log: string[] = [];
    const anchor = fixture(makeElement('button', null, 'anchor'));
    anchor.focus();
    const menu = showMenu(anchor, items(log));
    (menu.querySelector('.menu-item') as HTMLElement).focus();
    key(document.activeElement as Element, 'ArrowDown');
    expect(document.activeElement?.textContent).toContain('More');
    key(document.activeElement as Element, 'ArrowRight');
    expect(document.activeElement?.textContent).toContain('Deep');
    key(document.activeElement as Element, 'Enter');
    expect(log).toEqual(['deep']);
    expect(document.activeElement).toBe(anchor);
    expect(menu.getAttribute('role')).toBe('menu');
  });
});

describe('dialogs', () => {
  it('answers the label of the button that closed a message box, and the last one for Escape', async () => {
    const first = messageBox('Wendra', 'Save?', ['Save', "Don't Save", 'Cancel']);
    (document.querySelectorAll('.dlg .btn')[1] as HTMLElement).click();
    expect(await first).toBe("Don't Save");
    const second = messageBox('Wendra', 'Save?', ['Save', "Don't Save", 'Cancel']);
    key(document.body, 'Escape');
    expect(await second).toBe('Cancel');
    expect(dialogOpen()).toBe(false);
  });

  it('keeps the dialog when a press in its field ends over the backdrop', async () => {
    const answer = promptBox('Rename', 'Name', 'old');
    await new Promise((r) => setTimeout(r, 10));
    const input = document.querySelector('.dlg input') as HTMLInputElement;
    const backdrop = document.querySelector('.dlg-backdrop') as HTMLElement;
    input.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    backdrop.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    expect(dialogOpen()).toBe(true);
    backdrop.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    backdrop.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    expect(await answer).toBeNull();
  });

  it('Enter in a text field clicks the default button; in a select box it does not', async () => {
    let clicked = 0;
    const select = makeElement('select', null, makeElement('option', null, 'a'));
    showDialog({ title: 'T', content: makeElement('div', null, makeElement('input', { type: 'text' }), select), buttons: [{ label: 'OK', primary: true, onClick: () => { clicked++; return false; } }] });
    await new Promise((r) => setTimeout(r, 10));
    const input = document.querySelector('.dlg input') as HTMLInputElement;
    expect(document.activeElement).toBe(input);
    key(input, 'Enter');
    key(select, 'Enter');
    expect(clicked).toBe(1);
  });

  it('validates a prompt in place and answers the text', async () => {
    const answer = promptBox('Rename', 'Name', 'old', (t) => (t.trim() ? null : 'A name is needed.'));
    await new Promise((r) => setTimeout(r, 10));
    const input = document.querySelector('.dlg input') as HTMLInputElement;
    expect(input.selectionStart === 0 && input.selectionEnd === 3).toBe(true);
    input.value = '  ';
    (document.querySelector('.dlg .btn.primary') as HTMLElement).click();
    await new Promise((r) => setTimeout(r, 0));
    expect(document.querySelector('.dlg .err')?.textContent).toBe('A name is needed.');
    input.value = 'new';
    (document.querySelector('.dlg .btn.primary') as HTMLElement).click();
    expect(await answer).toBe('new');
  });

  it('reports a failing button and stays open', async () => {
    showDialog({ title: 'T', content: makeElement('div'), buttons: [{ label: 'Go', primary: true, onClick: () => { throw new Error('disk full'); } }] });
    (document.querySelector('.dlg .btn') as HTMLElement).click();
    await new Promise((r) => setTimeout(r, 0));
    const dialogs = document.querySelectorAll('.dlg');
    expect(dialogs).toHaveLength(2);
    expect(dialogs[1].textContent).toContain('Something went wrong.\n\ndisk full');
  });

  it('keeps Tab inside the topmost dialog', async () => {
    showDialog({ title: 'T', content: makeElement('input', { type: 'text' }), buttons: [{ label: 'OK', primary: true }, { label: 'Cancel' }] });
    await new Promise((r) => setTimeout(r, 10));
    const stops = Array.from(document.querySelectorAll<HTMLElement>('.dlg button, .dlg input'));
    (stops[stops.length - 1]).focus();
    key(document.activeElement as Element, 'Tab');
    expect(document.activeElement).toBe(stops[0]);
  });
});

describe('toast', () => {
  it('a second toast replaces the first and shows for a full period', () => {
    vi.useFakeTimers();
    toast('one');
    vi.advanceTimersByTime(2000);
    toast('two');
    const el = document.getElementById('toast') as HTMLElement;
    vi.advanceTimersByTime(TOAST_MS - 100);
    expect([el.textContent, el.classList.contains('show')]).toEqual(['two', true]);
    vi.advanceTimersByTime(100);
    expect(el.classList.contains('show')).toBe(false);
    expect(document.querySelectorAll('#toast')).toHaveLength(1);
  });
});

describe('colours', () => {
  it('derives the table of tints', () => {
    expect(themeSwatches()[1].slice(0, 4)).toEqual(['#f2f2f2', '#808080', '#d0cfcf', '#dadde1']);
    expect(themeSwatches()[4]).toEqual(['#a6a6a6', '#262626', '#3a3a3a', '#333f50', '#335693', '#b25e25', '#7c7c7c', '#bf9000', '#4474a0', '#548235']);
    expect(themeSwatches()[5][9]).toBe('#385724');
    expect(tint('#123456', 0)).toBe('#123456');
  });
});

describe('ribbon controls', () => {
  it('a typed size counts only once confirmed with Enter', async () => {
    let size = '11';
    const committed: string[] = [];
    const combo = comboBox(38, 'Font Size', () => ['10', '11', '12'], (v) => { committed.push(v); size = v; }, () => size);
    fixture(combo.el);
    combo.update?.();
    const input = combo.el.querySelector('input') as HTMLInputElement;
    await userEvent.click(input);
    await userEvent.keyboard('{Control>}a{/Control}13');
    (document.activeElement as HTMLElement).blur();
    await new Promise((r) => setTimeout(r, 200));
    expect(input.value).toBe('11');
    await userEvent.click(input);
    await userEvent.keyboard('{Control>}a{/Control}13{Enter}');
    expect(committed).toEqual(['13']);
    expect(input.value).toBe('13');
  });

  it('opens the list with the current value marked and commits a clicked row', async () => {
    let size = '11';
    const combo = comboBox(38, 'Font Size', () => ['10', '11', '12'], (v) => { size = v; }, () => size);
    fixture(combo.el);
    (combo.el.querySelector('.combo-arrow') as HTMLElement).click();
    const rows = Array.from(document.querySelectorAll('.combo-menu .menu-item'));
    expect(rows.map((r) => r.className.includes('sel'))).toEqual([false, true, false]);
    (rows[2] as HTMLElement).click();
    expect(size).toBe('12');
    expect(document.querySelector('.combo-menu')).toBeNull();
  });

  it('updates the pressed and disabled looks and lays groups out', () => {
    let on = false;
    const bold = smallButton('bold', 'Bold (Ctrl+B)', () => { on = !on; }, { active: () => on, enabled: () => !on });
    const ribbon = fixture(makeElement('section'));
    const all = renderGroups(ribbon, { id: 'home', label: 'Home', groups: () => [{ label: 'Font', rows: 'stack', ctls: [[bold], bold] }] });
    expect(all).toHaveLength(2);
    expect(ribbon.querySelector('.grp-lbl')?.textContent).toBe('Font');
    bold.el.click();
    bold.update?.();
    expect([bold.el.classList.contains('on'), (bold.el as HTMLButtonElement).disabled, bold.el.getAttribute('aria-pressed')]).toEqual([true, true, 'true']);
  });
});
