// Drives the editor of the built page: documents go in and come out with the selection
// marked ("[" anchor, "]" focus, "|" caret), and keys arrive as real key events.
import { expect, test, type Page } from '@playwright/test';
import { loadMarked, readMarked } from '../test-support/marks';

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

/**
 * One page with the editor open for all the tests of a file, closed after them;
 * `use` hears of it once it is open.
 */
export function shareEditorPage(use: (page: Page) => void): void {
  let page: Page | undefined;
  test.beforeAll(async ({ browser }) => {
    page = await browser.newPage();
    await openEditor(page);
    use(page);
  });
  test.afterAll(async () => {
    await page?.close();
  });
}

/**
 * A fresh page for every test of the file, ready for file choosers: listening turns
 * on the interception of choosers, which the browser learns of a little later;
 * switched on only when a test waits for one, it missed the chooser of a key pressed
 * right after on a busy machine.
 */
export function freshPageForFiles(): void {
  test.beforeEach(async ({ page }) => {
    page.on('filechooser', () => {});
    await page.goto('/');
    await expect(page.locator('#doc')).toBeFocused();
  });
}

/** Opens a file as a user does: Ctrl+O and a file picked in the chooser. */
export async function openFile(page: Page, name: string, content: string | Uint8Array): Promise<void> {
  const chooser = page.waitForEvent('filechooser');
  await page.keyboard.press('Control+o');
  await (await chooser).setFiles({ name, mimeType: 'application/octet-stream', buffer: Buffer.from(content) });
}

/** A small document with a table between two paragraphs, its rows given. */
export const TABLE = (cells: string): string => `<p>x</p><table><tbody>${cells}</tbody></table><p>y</p>`;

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

/** One test per case, grouped, all on the page that `page` answers once it is open. */
export function keyCaseGroups(groups: Record<string, KeyCase[]>, page: () => Page): void {
  for (const [group, cases] of Object.entries(groups)) {
    test.describe(group, () => {
      for (const c of cases) {
        test(`${JSON.stringify(c[0])} in ${c[1]}`, async () => {
          await runKeyCase(page(), c);
        });
      }
    });
  }
}

/** A picture made in the page: drawn at a size, or just so many bytes of a type. */
export interface PictureRecipe {
  type: string;
  width?: number;
  height?: number;
  /** The file is padded with zero bytes to this size; data after a picture's end is ignored by decoders. */
  bytes?: number;
}

/** What a synthetic clipboard or drag carries. */
export interface Transfer {
  html?: string;
  text?: string;
  pictures?: PictureRecipe[];
}

/**
 * Dispatches a paste or a drop of the given material on the document, as the engine
 * does for a real one; a drop lands at a point of the viewport.
 */
export async function transfer(page: Page, kind: 'paste' | 'drop', what: Transfer, at = { x: 0, y: 0 }): Promise<void> {
  await page.evaluate(async ({ kind, what, at }) => {
    const picture = async (recipe: PictureRecipe): Promise<File> => {
      const parts: BlobPart[] = [];
      if (recipe.type === 'image/bmp') {
        // A 24-bit bottom-up bitmap of grey pixels; rows are padded to four bytes.
        const w = recipe.width ?? 1;
        const h = recipe.height ?? 1;
        const row = Math.ceil((w * 3) / 4) * 4;
        const buf = new DataView(new ArrayBuffer(54 + row * h));
        buf.setUint16(0, 0x4d42, true);
        buf.setUint32(2, buf.byteLength, true);
        buf.setUint32(10, 54, true);
        buf.setUint32(14, 40, true);
        buf.setInt32(18, w, true);
        buf.setInt32(22, h, true);
        buf.setUint16(26, 1, true);
        buf.setUint16(28, 24, true);
        for (let i = 54; i < buf.byteLength; i++) buf.setUint8(i, 128);
        parts.push(buf.buffer);
      } else if (recipe.width) {
        const canvas = document.createElement('canvas');
        canvas.width = recipe.width;
        canvas.height = recipe.height ?? recipe.width;
        const g = canvas.getContext('2d') as CanvasRenderingContext2D;
        g.fillStyle = '#3a6';
        g.fillRect(0, 0, canvas.width, canvas.height);
        parts.push(await new Promise<Blob>((done) => canvas.toBlob((b) => done(b as Blob), recipe.type)));
      }
      const size = parts.reduce((n, p) => n + (p instanceof Blob ? p.size : (p as ArrayBuffer).byteLength), 0);
      if (recipe.bytes && recipe.bytes > size) parts.push(new Uint8Array(recipe.bytes - size));
      return new File(parts, 'picture', { type: recipe.type });
    };
    const data = new DataTransfer();
    if (what.html !== undefined) data.setData('text/html', what.html);
    if (what.text !== undefined) data.setData('text/plain', what.text);
    for (const recipe of what.pictures ?? []) data.items.add(await picture(recipe));
    const init = { bubbles: true, cancelable: true, clientX: at.x, clientY: at.y };
    const event = kind === 'paste'
      ? new ClipboardEvent('paste', { ...init, clipboardData: data })
      : new DragEvent('drop', { ...init, dataTransfer: data });
    window.wendra.ed.root.dispatchEvent(event);
  }, { kind, what, at });
}

/**
 * Opens the page with these values in its storage before the program starts (on the
 * first load only, so a reload sees what the page stored); answers the page's errors.
 */
export async function startWithStorage(page: Page, stored: Record<string, string> = {}): Promise<string[]> {
  await page.addInitScript((values) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    localStorage.clear();
    for (const [k, v] of Object.entries(values)) localStorage.setItem(k, v);
  }, stored);
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto('/');
  await expect(page.locator('#doc')).toBeFocused();
  return errors;
}
