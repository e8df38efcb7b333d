// The HostBridge: the page's one way to the native host (files, dialogs, the
// command-line document, the data store). Start-up picks one of its two back
// ends: the desktop program's IPC, or an ordinary browser's file chooser,
// downloads and local storage. The recent-documents list and the name helpers
// work the same in both, so they are plain functions.
import type { FileFilter } from './document';
import type { HostIpc } from './ipc';
import { readSetting, writeSetting } from './settings';
import type { HostWindow } from './window';

/** The data-store entry that holds unsaved work for recovery after a crash. */
export const RECOVERY_RECORD = 'recovery.json';

export interface RecentEntry {
  path: string;
  name: string;
  time: number;
}

/** Inside the host a chosen path; in browser mode the chosen file itself. */
export type PickedFile = { path: string; file?: undefined } | { file: File; path?: undefined };

/** Everything the page asks of the host. Failures are Errors carrying the host's message. */
export interface HostBridge {
  /** True inside the desktop program, false in browser mode. */
  readonly hostPresent: boolean;
  /** Null when nothing was chosen. */
  pickOpenFile(): Promise<PickedFile | null>;
  /** The chosen path, or null when cancelled. */
  pickSavePath(defaultPath: string, filters: readonly FileFilter[]): Promise<string | null>;
  readFile(path: string): Promise<Uint8Array>;
  writeFile(path: string, bytes: Uint8Array): Promise<void>;
  /** The document named on the command line, or null; never fails. */
  cliFile(): Promise<string | null>;
  /** Stores a text, or one already encoded as UTF-8. */
  dataWrite(name: string, data: string | Uint8Array): Promise<void>;
  /** Null when absent or unreadable; never fails. */
  dataRead(name: string): Promise<string | null>;
  /** Never fails. */
  dataDelete(name: string): Promise<void>;
  /** The host window's operations, or null in browser mode. */
  loadWindow(): Promise<HostWindow | null>;
}

const openFilters: readonly FileFilter[] = [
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

export function baseName(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

export function extensionOf(path: string): string {
  const dot = path.lastIndexOf('.');
  if (dot < 0 || dot === path.length - 1) return '';
  const rest = path.slice(dot + 1);
  return rest.includes('/') || rest.includes('\\') ? '' : rest.toLowerCase();
}

// The host rejects with its message as a bare JSON string; the failure boxes show
// an Error's message, so the text must come through unchanged.
function asError(reason: unknown): Error {
  return reason instanceof Error ? reason : new Error(String(reason));
}

/** The injected IPC with every failure turned into an Error. */
function rejectingWithErrors(ipc: HostIpc): HostIpc {
  const guard = <T>(answer: Promise<T>): Promise<T> =>
    answer.catch((reason: unknown) => {
      throw asError(reason);
    });
  return {
    invoke: (command, args, options) => guard(ipc.invoke(command, args, options)),
    listen: async (event, handler) => {
      const stop = await guard(ipc.listen(event, handler));
      return () => guard(stop());
    },
  };
}

/** The back end inside the desktop program, over the IPC the host injects into the page. */
export function desktopBridge(injected: HostIpc): HostBridge {
  const ipc = rejectingWithErrors(injected);
  // The data store's operations reach the host in the order they were asked for, each
  // after the one before ended: a large write still going must not land after the
  // delete of a save that followed it, leaving a record of a saved document.
  let dataQueue: Promise<unknown> = Promise.resolve();
  const inOrder = <T>(operation: () => Promise<T>): Promise<T> => {
    const result = dataQueue.then(operation, operation);
    dataQueue = result.catch(() => {});
    return result;
  };
  return {
    hostPresent: true,
    async pickOpenFile() {
      const { open } = await import('./dialogs');
      const answer = await open(ipc, { multiple: false, filters: openFilters });
      if (typeof answer === 'string') return { path: answer };
      if (answer && typeof answer === 'object' && typeof (answer as { path?: unknown }).path === 'string') {
        return { path: (answer as { path: string }).path };
      }
      return null;
    },
    async pickSavePath(defaultPath, filters) {
      const { save } = await import('./dialogs');
      const answer = await save(ipc, { defaultPath, filters });
      return typeof answer === 'string' ? answer : null;
    },
    async readFile(path) {
      return new Uint8Array((await ipc.invoke('read_file', { path })) as ArrayBuffer);
    },
    async writeFile(path, bytes) {
      await ipc.invoke('write_file', bytes, { headers: { path: encodeURIComponent(path) } });
    },
    async cliFile() {
      try {
        const answer = await ipc.invoke('cli_file');
        return typeof answer === 'string' && answer ? answer : null;
      } catch {
        return null;
      }
    },
    dataWrite(name, data) {
      return inOrder(async () => {
        // Encoding and handing over a long text is a task of its own, apart from the
        // caller's: together they would hold the page longer than a frame.
        await new Promise((done) => setTimeout(done));
        const bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data;
        await ipc.invoke('data_write', bytes, { headers: { name } });
      });
    },
    dataRead(name) {
      return inOrder(async () => {
        try {
          if ((await ipc.invoke('data_exists', { name })) !== true) return null;
          const bytes = await ipc.invoke('data_read', { name });
          // Invalid sequences become U+FFFD and a leading byte-order mark is dropped.
          return new TextDecoder('utf-8').decode(bytes as ArrayBuffer);
        } catch {
          return null;
        }
      });
    },
    dataDelete(name) {
      return inOrder(async () => {
        try {
          await ipc.invoke('data_delete', { name });
        } catch {
          // Nothing to report: a stale entry is harmless.
        }
      });
    },
    async loadWindow() {
      return (await import('./window')).currentWindow(ipc);
    },
  };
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

/**
 * The data store in local storage. While the page is shown a write waits for a task
 * of its own, since a long one would hold its caller's; once the page is hidden or
 * going it is written at once. Reads and deletes see every write asked for before them.
 */
function localDataStore(): Pick<HostBridge, 'dataWrite' | 'dataRead' | 'dataDelete'> {
  const pending = new Map<string, string | Uint8Array>();
  let written: Promise<void> | null = null;
  let going = false;
  const flush = () => {
    for (const [name, data] of pending) writeSetting(DATA_PREFIX + name, typeof data === 'string' ? data : new TextDecoder().decode(data));
    pending.clear();
  };
  window.addEventListener('pagehide', () => {
    going = true;
    flush();
  });
  window.addEventListener('pageshow', () => {
    going = false;
  });
  return {
    dataWrite(name, data) {
      pending.set(name, data);
      if (going || document.visibilityState === 'hidden') {
        flush();
        return Promise.resolve();
      }
      return written ??= new Promise((done) => setTimeout(() => {
        written = null;
        flush();
        done();
      }));
    },
    async dataRead(name) {
      flush();
      return readSetting(DATA_PREFIX + name);
    },
    async dataDelete(name) {
      pending.delete(name);
      try {
        localStorage.removeItem(DATA_PREFIX + name);
      } catch {
        // Nothing to report: a stale entry is harmless.
      }
    },
  };
}

/** The back end in an ordinary browser: the file chooser, downloads and local storage stand in for the host. */
export function browserBridge(): HostBridge {
  return {
    hostPresent: false,
    pickOpenFile: pickInBrowser,
    // The browser's download decides where the file goes.
    pickSavePath: async (defaultPath) => defaultPath,
    async readFile() {
      throw new Error('Files are opened through the file chooser in a browser.');
    },
    async writeFile(path, bytes) {
      const url = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>]));
      const link = document.createElement('a');
      link.href = url;
      link.download = baseName(path);
      link.click();
      setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_RELEASE_MS);
    },
    cliFile: async () => null,
    ...localDataStore(),
    // The browser owns the window.
    loadWindow: async () => null,
  };
}

export function readRecent(): RecentEntry[] {
  let stored: unknown;
  try {
    stored = JSON.parse(readSetting(RECENT_KEY) ?? '[]');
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
  writeSetting(RECENT_KEY, JSON.stringify(list.slice(0, RECENT_LIMIT)));
}

export function addRecent(path: string): void {
  storeRecent([{ path, name: baseName(path), time: Date.now() }, ...readRecent().filter((e) => e.path !== path)]);
}

export function removeRecent(path: string): void {
  storeRecent(readRecent().filter((e) => e.path !== path));
}
