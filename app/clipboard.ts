// Paste from the system clipboard for the ribbon and the context menu, where no paste
// event carries the data: the clipboard is read, and what it holds goes through the
// editor's insertion, which reduces HTML to the content model.
import type { Editor } from '../editor/editor';
import { textToParagraphs } from '../model/sanitize';
import type { MenuItem } from './kit/menu';
import { toast } from './kit/toast';

export const PASTE_REFUSED = 'Use Ctrl+V to paste (Ctrl+Shift+V for plain text).';

/** Formatted: the first item's HTML, else its picture; otherwise, and when `plain`, the text as paragraphs. */
export async function pasteFromClipboard(ed: Editor, plain: boolean): Promise<void> {
  ed.focus();
  try {
    if (!plain && typeof navigator.clipboard?.read === 'function') {
      for (const item of await navigator.clipboard.read()) {
        if (item.types.includes('text/html')) {
          ed.insertHtml(await (await item.getType('text/html')).text());
          return;
        }
        const image = item.types.find((t) => t.startsWith('image/'));
        if (image) {
          await ed.insertImageFiles([new File([await item.getType(image)], 'image', { type: image })]);
          return;
        }
      }
    }
    const text = await navigator.clipboard.readText();
    if (text) ed.insertHtml(textToParagraphs(text));
  } catch {
    toast(PASTE_REFUSED);
  }
}

/** The two paste rows of the ribbon's Paste menu and the context menu. */
export function pasteItems(paste: (plain: boolean) => unknown): MenuItem[] {
  return [
    { label: 'Paste', icon: 'paste', shortcut: 'Ctrl+V', cmd: () => void paste(false) },
    { label: 'Paste as plain text', icon: 'pasteText', shortcut: 'Ctrl+Shift+V', cmd: () => void paste(true) },
  ];
}
