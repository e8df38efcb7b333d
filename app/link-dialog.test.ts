import { afterEach, describe, expect, it, vi } from 'vitest';
import { userEvent } from 'vitest/browser';
import type { Editor } from '../editor/editor';
import { load, makeEditor } from '../test-support/editor';
import { buttonOf, clearShell, countingShell, fieldOf, openDialog } from '../test-support/shell';
import { completeAddress, linkDialog } from './link-dialog';

let ed: Editor;
afterEach(() => {
  clearShell();
  ed?.scroller.remove();
});

const HOSTILE = [
  'javascript:alert(1)',
  'JavaScript:alert(1)',
  '  javascript:alert(1)',
  '\u0001javascript:alert(1)',
  '\tjava\nscript:alert(1)',
  'vbscript:msgbox(1)',
  'data:text/html,<script>alert(1)</script>',
];
/** What the engine makes of a link's address: a page, a mail, or (":") no address it can follow. */
const SAFE_PROTOCOLS = ['https:', 'http:', 'mailto:', ':'];

/** Whether a link with this address, resolved as the engine resolves it, can only lead to a page, a mail or a place in the document. */
function safe(address: string): boolean {
  if (address.startsWith('#')) return true;
  const a = document.createElement('a');
  a.href = address;
  return SAFE_PROTOCOLS.includes(a.protocol);
}

describe('completeAddress', () => {
  it.each([
    ['www.x.org', 'https://www.x.org'],
    ['WWW.X.ORG/a', 'https://WWW.X.ORG/a'],
    ['a@b.co', 'mailto:a@b.co'],
    ['First.Last@Mail.Example.COM', 'mailto:First.Last@Mail.Example.COM'],
    ['a@b.c', 'https://a@b.c'],
    ['a b@c.org', 'https://a b@c.org'],
    ['#top', '#top'],
    ['http:x', 'http:x'],
    ['HTTPS://x.org', 'HTTPS://x.org'],
    ['mailto:a@b.co', 'mailto:a@b.co'],
    ['example.com/path', 'https://example.com/path'],
    ['  www.x.org  ', 'https://www.x.org'],
    ['javascript:alert(1)', 'https://javascript:alert(1)'],
    ['JavaScript:alert(1)', 'https://JavaScript:alert(1)'],
    [' javascript:alert(1)', 'https://javascript:alert(1)'],
  ])('%j becomes %j', (typed, address) => {
    expect(completeAddress(typed)).toBe(address);
  });

  it.each(HOSTILE)('%j never becomes a script link', (typed) => {
    expect(safe(completeAddress(typed))).toBe(true);
  });
});

describe('link dialog', () => {
  function open(html: string) {
    ed = makeEditor();
    load(ed, html);
    return countingShell(ed);
  }
  async function submit(html: string, fill: (d: HTMLElement) => Promise<void>, button = 'OK') {
    const app = open(html);
    const before = ed.getHtml();
    linkDialog(app);
    const dialog = await openDialog();
    await fill(dialog);
    await userEvent.click(buttonOf(dialog, button));
    return { dialog, before };
  }
  const address = (d: HTMLElement) => fieldOf(d, 'Address');

  it.each<[string, string, (d: HTMLElement) => Promise<void>, string, string]>([
    ['a selection becomes the text of a new link', '<p>see [here] now</p>',
      (d) => userEvent.fill(address(d), 'www.x.org'), 'OK', '<p>see <a href="https://www.x.org">here</a> now</p>'],
    ['at a caret the link goes in with its text', '<p>a |</p>', async (d) => {
      await userEvent.fill(fieldOf(d, 'Text to display'), 'mail me');
      await userEvent.fill(address(d), 'a@b.co');
    }, 'OK', '<p>a <a href="mailto:a@b.co">mail me</a>&nbsp;</p>'],
    ['a link gets a new address', '<p><a href="https://a.org">li|nk</a></p>',
      (d) => userEvent.fill(address(d), '#top'), 'OK', '<p><a href="#top">link</a></p>'],
    ['a link is removed', '<p>x <a href="https://a.org">li|nk</a></p>', async () => {}, 'Remove Link', '<p>x link</p>'],
  ])('%s, as one undo step', async (_, html, fill, button, after) => {
    const { before } = await submit(html, fill, button);
    expect(ed.getHtml()).toBe(after);
    expect(document.querySelector('.dlg')).toBeNull();
    ed.undo();
    expect(ed.getHtml()).toBe(before);
  });

  it.each<[string, string, string, string, string, string[]]>([
    ['a selection: Insert Link, the address takes the focus', '<p>[here]</p>', 'Insert Link', 'here', '', ['OK', 'Cancel']],
    ['a caret: Insert Link, the text takes the focus', '<p>a|</p>', 'Insert Link', '', '', ['OK', 'Cancel']],
    ['on a link: Edit Link with its text and address, and Remove Link', '<p><a href="https://a.org">li|nk</a></p>', 'Edit Link', 'link', 'https://a.org', ['OK', 'Remove Link', 'Cancel']],
  ])('opened with %s', async (name, html, title, text, href, buttons) => {
    linkDialog(open(html));
    const dialog = await openDialog();
    expect(dialog.querySelector('.dlg-title')?.textContent).toBe(title);
    expect([fieldOf(dialog, 'Text to display').value, address(dialog).value]).toEqual([text, href]);
    expect(Array.from(dialog.querySelectorAll('.dlg-foot button'), (b) => b.textContent)).toEqual(buttons);
    expect(document.activeElement).toBe(name.includes('the text takes') ? fieldOf(dialog, 'Text to display') : address(dialog));
  });

  it('an empty address says so and keeps the dialog open', async () => {
    const { dialog } = await submit('<p>[here]</p>', (d) => userEvent.fill(address(d), '   '));
    expect(dialog.querySelector('.err')?.textContent).toBe('Enter a web address.');
    expect(dialog.isConnected).toBe(true);
    expect(ed.root.querySelector('a')).toBeNull();
  });

  it.each(HOSTILE)('typing %j gives no script link', async (typed) => {
    const app = open('<p>[here]</p>');
    const insertLink = vi.spyOn(ed, 'insertLink');
    linkDialog(app);
    const dialog = await openDialog();
    // Set directly: a user can paste control characters that typing would not produce.
    address(dialog).value = typed;
    await userEvent.click(buttonOf(dialog, 'OK'));
    expect(insertLink).toHaveBeenCalledTimes(1);
    expect(safe(insertLink.mock.calls[0][0])).toBe(true);
    const link = ed.root.querySelector('a');
    expect(link && safe(link.getAttribute('href') ?? '')).toBe(true);
  });
});
