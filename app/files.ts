// The file commands: the unsaved-changes question, New, Open, Save, Save As and
// Export. They decide which converter a file goes through and what the user is told.
import type { Editor } from '../editor/editor';
import { defaultPageSetup, type PageSetup } from '../model/page';
import { parseNative, serializeNative } from '../model/native';
import { writeDocx } from '../formats/docx';
import { readDocx } from '../formats/docx-read';
import { markdownOf } from '../formats/markdown-export';
import { markdownToHtml } from '../formats/markdown-import';
import { plainTextFile } from '../formats/plain-text';
import { decodeTextFile } from '../formats/text-decoding';
import { htmlPageOf } from '../formats/web-page';
import { PICTURE_MAX_BYTES, PICTURE_TYPES } from '../model/pictures';
import { textToParagraphs } from '../model/sanitize';
import * as bridge from './bridge';
import type { DocFormat, DocumentState, FileFilter } from './document';
import { messageBox } from './kit/dialog';
import { toast } from './kit/toast';

/** What the file commands ask of the shell: the open document, the editor, the host. */
export interface FileShell {
  /** The open document; a command that opens, saves or starts a document updates it. */
  doc: DocumentState;
  /** How many untitled documents this session has started. */
  untitledCount: number;
  /** Changes since the last autosave. */
  dirtySinceAutosave: boolean;
  readonly ed: Editor;
  readonly host: bridge.HostBridge;
  updateTitle(): void;
  scheduleUi(): void;
  /** Closes what belonged to the last document (the find bar) and lists the new one's headings. */
  documentLoaded(): void;
}

export const FORMAT_FILTERS: Readonly<Record<DocFormat, FileFilter>> = {
  docx: { name: 'Word Document', extensions: ['docx'] },
  wendra: { name: 'Wendra Document', extensions: ['wendra'] },
  txt: { name: 'Plain Text', extensions: ['txt'] },
  md: { name: 'Markdown', extensions: ['md'] },
  html: { name: 'Web Page', extensions: ['html'] },
};
const FORMAT_ORDER: readonly DocFormat[] = ['docx', 'wendra', 'txt', 'md', 'html'];
export const PICTURES_TOO_LARGE = 'Pictures over 20 MB are skipped.';

/** The stages of opening a document, marked on the page's timeline where the benchmarks read them. */
const STAGES = ['start', 'read', 'parsed', 'loaded', 'shown'] as const;
const stage = (name: typeof STAGES[number]) => performance.mark(`wendra.open.${name}`);

const isFormat = (x: string): x is DocFormat => (FORMAT_ORDER as readonly string[]).includes(x);
const q = (s: string) => `\u201c${s}\u201d`;
const messageOf = (err: unknown) => (err instanceof Error ? err.message || String(err) : String(err));

/** Shows a file failure in the convention: what failed, an empty line, why. */
export function reportFailure(first: string, err: unknown): Promise<string> {
  return messageBox('Wendra', `${first}\n\n${messageOf(err)}`);
}

/** The file name without its last extension. */
export function stripExtension(fileName: string): string {
  const ext = bridge.extensionOf(fileName);
  return ext ? fileName.slice(0, fileName.length - ext.length - 1) : fileName;
}

export async function confirmDiscard(app: FileShell): Promise<boolean> {
  if (!app.doc.dirty) return true;
  const answer = await messageBox('Wendra', `Do you want to save the changes to ${q(app.doc.name)}?`, ['Save', "Don't Save", 'Cancel']);
  if (answer === 'Save') return save(app);
  return answer === "Don't Save";
}

/** Starts a clean document; false when the user kept the open one. */
export async function newDoc(app: FileShell): Promise<boolean> {
  if (!(await confirmDiscard(app))) return false;
  app.untitledCount++;
  loadContent(app, '', defaultPageSetup(), { name: `Document${app.untitledCount}`, path: null, format: 'wendra', dirty: false });
  return true;
}

export function loadContent(app: FileShell, html: string, page: PageSetup, doc: DocumentState): void {
  const ed = app.ed;
  ed.setPage(page);
  ed.loadHtml(html);
  stage('loaded');
  requestAnimationFrame(() => setTimeout(() => stage('shown')));
  ed.clearHistory();
  app.doc = doc;
  app.updateTitle();
  ed.scroller.scrollTop = 0;
  ed.focus();
  ed.caretIn(ed.root.firstChild ?? ed.root, true);
  app.documentLoaded();
  app.scheduleUi();
  void app.host.dataDelete(bridge.RECOVERY_RECORD);
}

/** Opens a document the user picks; false when none was picked. */
export async function open(app: FileShell): Promise<boolean> {
  if (!(await confirmDiscard(app))) return false;
  const picked = await app.host.pickOpenFile();
  if (!picked) return false;
  if (picked.path !== undefined) {
    await openPath(app, picked.path, true);
    return true;
  }
  const { file } = picked;
  try {
    await openBytes(app, file.name, null, new Uint8Array(await file.arrayBuffer()));
  } catch (err) {
    await reportFailure(`Could not open ${q(file.name)}.`, err);
  }
  return true;
}

export async function openPath(app: FileShell, path: string, alreadyAsked: boolean): Promise<void> {
  if (!alreadyAsked && !(await confirmDiscard(app))) return;
  for (const name of STAGES) performance.clearMarks(`wendra.open.${name}`);
  stage('start');
  try {
    const bytes = await app.host.readFile(path);
    stage('read');
    await openBytes(app, bridge.baseName(path), path, bytes);
    bridge.addRecent(path);
  } catch (err) {
    bridge.removeRecent(path);
    await reportFailure(`Could not open ${q(bridge.baseName(path))}.`, err);
  }
}

/** Converts a file's bytes by its extension and loads the result; fails with the reader's message. */
export async function openBytes(app: FileShell, fileName: string, path: string | null, bytes: Uint8Array): Promise<void> {
  const ext = bridge.extensionOf(fileName);
  let html: string;
  let page = defaultPageSetup();
  let format: DocFormat;
  switch (ext) {
    case 'wendra': {
      // The native format is UTF-8 alone; the decoder drops one leading byte-order mark.
      const r = parseNative(new TextDecoder().decode(bytes));
      if (!r.ok) throw new Error(r.error);
      ({ html, page } = r);
      format = 'wendra';
      break;
    }
    case 'docx': {
      const r = await readDocx(bytes);
      if (!r.ok) throw new Error(r.error);
      ({ html, page } = r);
      format = 'docx';
      break;
    }
    case 'html':
    case 'htm':
      html = decodeTextFile(bytes);
      format = 'html';
      break;
    case 'md':
      html = markdownToHtml(decodeTextFile(bytes));
      format = 'md';
      break;
    case 'txt':
    case '':
      html = textToParagraphs(decodeTextFile(bytes));
      format = 'txt';
      break;
    default:
      throw new Error('Wendra cannot open this type of file.');
  }
  stage('parsed');
  loadContent(app, html, page, { name: stripExtension(fileName), path, format, dirty: false });
  if (format === 'txt' || format === 'md' || format === 'html') toast(`Opened as ${format.toUpperCase()}. Some formatting may not be kept when saving in this format.`);
}

/** Takes the editor's caret anchors and empty wrappers out of a copy of the document. */
export function cleanCopy(copy: HTMLElement): HTMLElement {
  const walker = document.createTreeWalker(copy, NodeFilter.SHOW_TEXT);
  const empty: Text[] = [];
  for (let t = walker.nextNode() as Text | null; t; t = walker.nextNode() as Text | null) {
    if (t.data.includes('\u200b')) t.data = t.data.replace(/\u200b/g, '');
    if (!t.data) empty.push(t);
  }
  for (const t of empty) t.remove();
  const wrappers = Array.from(copy.querySelectorAll('span, b, i, u, s, sub, sup, a')).reverse();
  for (const el of wrappers) if (!el.hasChildNodes()) el.remove();
  return copy;
}

/** The document's bytes in a format. */
export function encode(app: FileShell, format: DocFormat): Uint8Array {
  const copy = cleanCopy(app.ed.contentCopy());
  if (format === 'wendra') return new TextEncoder().encode(serializeNative(copy.innerHTML, app.ed.page));
  switch (format) {
    case 'docx': return writeDocx(copy, app.ed.page);
    case 'txt': return plainTextFile(copy);
    case 'md': return new TextEncoder().encode(markdownOf(copy));
    case 'html': return new TextEncoder().encode(htmlPageOf(copy, app.ed.page, app.doc.name));
  }
}

export async function save(app: FileShell): Promise<boolean> {
  if (!app.doc.path || !app.host.hostPresent) return saveAs(app);
  return writeTo(app, app.doc.path, app.doc.format);
}

export async function saveAs(app: FileShell, fixed?: DocFormat): Promise<boolean> {
  const offered: DocFormat = fixed ?? (app.doc.format === 'wendra' || app.doc.format === 'docx' ? app.doc.format : 'docx');
  const filters = fixed ? [FORMAT_FILTERS[fixed]] : [offered, ...FORMAT_ORDER.filter((f) => f !== offered)].map((f) => FORMAT_FILTERS[f]);
  let path = await app.host.pickSavePath(`${app.doc.name}.${offered}`, filters);
  if (!path) return false;
  const ext = bridge.extensionOf(path);
  let format: DocFormat = offered;
  if (isFormat(ext)) format = ext;
  else if (ext) path = `${path}.${offered}`;
  const ok = await writeTo(app, path, format);
  if (ok && app.host.hostPresent) {
    app.doc.path = path;
    app.doc.format = format;
    app.doc.name = stripExtension(bridge.baseName(path));
    bridge.addRecent(path);
    app.updateTitle();
  }
  return ok;
}

export async function writeTo(app: FileShell, path: string, format: DocFormat): Promise<boolean> {
  try {
    await app.host.writeFile(path, encode(app, format));
  } catch (err) {
    await reportFailure(`Could not save ${q(bridge.baseName(path))}.`, err);
    return false;
  }
  app.doc.dirty = false;
  app.dirtySinceAutosave = false;
  void app.host.dataDelete(bridge.RECOVERY_RECORD);
  app.updateTitle();
  if (format === 'txt' || format === 'md') toast(`Saved as ${format.toUpperCase()}: formatting such as fonts, colors and pictures is not kept in this format.`);
  return true;
}

/** Writes a copy in another format; false when no path was chosen. */
export async function exportAs(app: FileShell, ext: Exclude<DocFormat, 'wendra'>): Promise<boolean> {
  const path = await app.host.pickSavePath(`${app.doc.name}.${ext}`, [{ name: ext.toUpperCase(), extensions: [ext] }]);
  if (!path) return false;
  try {
    await app.host.writeFile(path, encode(app, ext));
    toast(`Exported ${bridge.baseName(path)}`);
  } catch (err) {
    await reportFailure('Could not export.', err);
  }
  return true;
}

export function pickImage(app: FileShell): void {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = PICTURE_TYPES.join(',');
  input.multiple = true;
  input.addEventListener('change', () => {
    const files = Array.from(input.files ?? []);
    if (!files.length) return;
    if (files.some((f) => f.size > PICTURE_MAX_BYTES)) toast(PICTURES_TOO_LARGE);
    app.ed.focus();
    void app.ed.insertImageFiles(files);
  });
  input.click();
}
