// Drives the editor of the built page: documents go in and come out with the selection
// marked ("[" anchor, "]" focus, "|" caret), and keys arrive as real key events.
import { expect, type Page } from '@playwright/test';
import { loadMarked, readMarked } from '../editor/marks';

declare global {
  interface Window {
    marks: { load: typeof loadMarked; read: typeof readMarked };
  }
}

/** Opens the page and gives it the marking helpers. */
export async function openEditor(page: Page): Promise<void> {
  await page.goto('/');
  await expect(page.locator('#doc')).toBeFocused();
  await page.addScriptTag({ content: `window.marks = { load: ${loadMarked}, read: ${readMarked} };` });
}

/** Loads a marked document as a freshly opened one: no history behind it. */
export async function loadDoc(page: Page, html: string): Promise<void> {
  await page.evaluate((h) => {
    window.marks.load(window.wendra.ed, h);
    window.wendra.ed.clearHistory();
  }, html);
}

export const readDoc = (page: Page): Promise<string> => page.evaluate(() => window.marks.read(window.wendra.ed));

/** Types a key script: plain text is typed, "{Enter}" or "{Control+b}" is one press. */
export async function typeKeys(page: Page, script: string): Promise<void> {
  for (const part of script.split(/(\{[^}]+\})/)) {
    if (part.startsWith('{')) await page.keyboard.press(part.slice(1, -1));
    else if (part) await page.keyboard.type(part);
  }
}

/** One row of a table of cases: keys typed into a marked document, and what results. */
export type KeyCase = [keys: string, before: string, after: string];

export async function runKeyCase(page: Page, [keys, before, after]: KeyCase): Promise<void> {
  await loadDoc(page, before);
  await typeKeys(page, keys);
  expect(await readDoc(page)).toBe(after);
}
