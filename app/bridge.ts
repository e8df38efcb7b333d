// The HostBridge: the page's one way to the native host (files, dialogs, the
// command-line document, the data store) with a fallback for each operation in
// an ordinary browser, plus the recent-documents list.
import { hostIpc } from './ipc';
import type { HostWindow } from './window';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface RecentEntry {
  path: string;
  name: string;
  time: number;
}

/** Inside the host a chosen path; in browser mode the chosen file itself. */
export type PickedFile = { path: string; file?: undefined } | { file: File; path?: undefined };

export const openFilters: readonly FileFilter[] = [
  { name: 'Documents', extensions: ['docx', 'wendra', 'txt', 'md', 'html', 'htm'] },
  { name: 'Word Document', extensions: ['docx'] },
  { name: 'Wendra Document', extensions: ['wendra'] },
  { name: 'Text and Markdown', extensions: ['txt', 'md'] },
  { name: 'Web Page', extensions: ['html', 'htm'] },
];

const RECENT_KEY = 'wendra.recent';
const RECENT_LIMIT = 12;
const DATA_PREFIX = 'wendra.data.';
const DOWNLOAD_RELEASE_MS = 2000;

export const hostPresent: boolean = hostIpc !== null;

export function baseName(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

export function extensionOf(path: string): string {
  const dot = path.lastIndexOf('.');
  if (dot < 0 || dot === path.length - 1) return '';
  const rest = path.slice(dot + 1);
  return rest.includes('/') || rest.includes('\\') ? '' : rest.toLowerCase();
}

function pickInBrowser(): Promise<PickedFile | null> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.docx,.wendra,.txt,.md,.html,.htm';
    input.addEventListener('change', () => {
      const file = input.files?.[0];
      resolve(file ? { file } : null);
    });
    // Browsers that report a dismissed chooser do so with "cancel".
    input.addEventListener('cancel', () => resolve(null));
    input.click();
  });
}

export async function pickOpenFile(): Promise<PickedFile | null> {
  if (!hostIpc) return pickInBrowser();
  const { open } = await import('./dialogs');
  const answer = await open({ multiple: false, filters: openFilters });
  if (typeof answer === 'string') return { path: answer };
  if (answer && typeof answer === 'object' && typeof (answer as { path?: unknown }).path === 'string') {
    return { path: (answer as { path: string }).path };
  }
  return null;
}

export async function pickSavePath(defaultPath: string, filters: readonly FileFilter[]): Promise<string | null> {
  if (!hostIpc) return defaultPath;
  const { save } = await import('./dialogs');
  const answer = await save({ defaultPath, filters });
  return typeof answer === 'string' ? answer : null;
}

export async function readFile(path: string): Promise<Uint8Array> {
  if (!hostIpc) throw 'Files are opened through the file chooser in a browser.';
  const answer = await hostIpc.invoke('read_file', { path });
  return new Uint8Array(answer as ArrayBuffer);
}

export async function writeFile(path: string, bytes: Uint8Array): Promise<void> {
  if (hostIpc) {
    await hostIpc.invoke('write_file', bytes, { headers: { path: encodeURIComponent(path) } });
    return;
  }
  const url = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>]));
  const link = document.createElement('a');
  link.href = url;
  link.download = baseName(path);
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_RELEASE_MS);
}

export async function cliFile(): Promise<string | null> {
  if (!hostIpc) return null;
  try {
    const answer = await hostIpc.invoke('cli_file');
    return typeof answer === 'string' && answer ? answer : null;
  } catch {
    return null;
  }
}

export async function dataWrite(name: string, text: string): Promise<void> {
  if (hostIpc) {
    await hostIpc.invoke('data_write', new TextEncoder().encode(text), { headers: { name } });
    return;
  }
  try {
    localStorage.setItem(DATA_PREFIX + name, text);
  } catch {
    // Quota exceeded or storage disabled: the browser keeps nothing.
  }
}

export async function dataRead(name: string): Promise<string | null> {
  try {
    if (!hostIpc) return localStorage.getItem(DATA_PREFIX + name);
    if ((await hostIpc.invoke('data_exists', { name })) !== true) return null;
    const bytes = await hostIpc.invoke('data_read', { name });
    // Invalid sequences become U+FFFD and a leading byte-order mark is dropped.
    return new TextDecoder('utf-8').decode(bytes as ArrayBuffer);
  } catch {
    return null;
  }
}

export async function dataDelete(name: string): Promise<void> {
  try {
    if (hostIpc) {
      await hostIpc.invoke('data_delete', { name });
    } else {
      localStorage.removeItem(DATA_PREFIX + name);
    }
  } catch {
    // Nothing to report: a stale entry is harmless.
  }
}

export function readRecent(): RecentEntry[] {
  let stored: unknown;
  try {
    stored = JSON.parse(localStorage.getItem(RECENT_KEY) ?? '[]');
  } catch {
    return [];
  }
  if (!Array.isArray(stored)) return [];
  const list: RecentEntry[] = [];
  for (const item of stored as unknown[]) {
    if (item === null || typeof item !== 'object') continue;
    const { path, name, time } = item as Record<string, unknown>;
    if (typeof path !== 'string') continue;
    list.push({
      path,
      name: typeof name === 'string' ? name : baseName(path),
      time: typeof time === 'number' ? time : 0,
    });
  }
  return list;
}

function storeRecent(list: RecentEntry[]): void {
  try {
    localStorage.setItem(RECENT_KEY, JSON.stringify(list.slice(0, RECENT_LIMIT)));
  } catch {
    // The list is a convenience; losing an update is acceptable.
  }
}

export function addRecent(path: string): void {
  storeRecent([{ path, name: baseName(path), time: Date.now() }, ...readRecent().filter((e) => e.path !== path)]);
}

export function removeRecent(path: string): void {
  storeRecent(readRecent().filter((e) => e.path !== path));
}

/** The host window's operations, or null in browser mode. */
export async function loadWindow(): Promise<HostWindow | null> {
  if (!hostIpc) return null;
  return (await import('./window')).currentWindow();
}

export const HostBridge = {
  hostPresent,
  openFilters,
  pickOpenFile,
  pickSavePath,
  readFile,
  writeFile,
  cliFile,
  dataWrite,
  dataRead,
  dataDelete,
  readRecent,
  addRecent,
  removeRecent,
  baseName,
  extensionOf,
  loadWindow,
};
