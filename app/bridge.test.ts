// The host bridge: its browser back end (local storage, downloads and the file
// chooser stand in for the host), its desktop back end over a fake of the host's
// IPC, the recent-documents list and the name helpers.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  addRecent,
  baseName,
  browserBridge,
  desktopBridge,
  extensionOf,
  readRecent,
  removeRecent,
  type HostBridge,
} from './bridge';
import type { HostIpc } from './ipc';

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe('names', () => {
  it.each([
    ['C:\\Docs\\Report.final.docx', 'Report.final.docx', 'docx'],
    ['/home/zoë/Mon fichier.wendra', 'Mon fichier.wendra', 'wendra'],
    ['notes', 'notes', ''],
    ['C:\\my.dir\\notes', 'notes', ''],
    ['/my.dir/notes', 'notes', ''],
    ['archive.tar.GZ', 'archive.tar.GZ', 'gz'],
    ['.hidden', '.hidden', 'hidden'],
    ['file.', 'file.', ''],
    ['mixed/sep\\name.MD', 'name.MD', 'md'],
    ['', '', ''],
  ])('%s has base name %s and extension "%s"', (path, base, ext) => {
    expect(baseName(path)).toBe(base);
    expect(extensionOf(path)).toBe(ext);
  });
});

describe('recent documents', () => {
  it('moves a reopened path to the top, once, with a newer time', () => {
    const now = vi.spyOn(Date, 'now');
    now.mockReturnValue(1000);
    addRecent('C:\\a\\x.docx');
    now.mockReturnValue(2000);
    addRecent('C:\\b\\y.md');
    now.mockReturnValue(3000);
    addRecent('C:\\a\\x.docx');
    expect(readRecent()).toEqual([
      { path: 'C:\\a\\x.docx', name: 'x.docx', time: 3000 },
      { path: 'C:\\b\\y.md', name: 'y.md', time: 2000 },
    ]);
  });

  it('keeps the 12 most recent of 13 documents', () => {
    for (let i = 1; i <= 13; i++) addRecent(`/docs/d${i}.docx`);
    const paths = readRecent().map((e) => e.path);
    expect(paths).toHaveLength(12);
    expect(paths[0]).toBe('/docs/d13.docx');
    expect(paths).not.toContain('/docs/d1.docx');
  });

  it('tells paths apart by letter case', () => {
    addRecent('C:\\A.docx');
    addRecent('c:\\a.docx');
    expect(readRecent().map((e) => e.path)).toEqual(['c:\\a.docx', 'C:\\A.docx']);
  });

  it('removes a path', () => {
    addRecent('/a.md');
    addRecent('/b.md');
    removeRecent('/a.md');
    expect(readRecent().map((e) => e.path)).toEqual(['/b.md']);
  });

  it.each([
    ['not JSON', '{oops', []],
    ['an object', '{"path":"/a.md"}', []],
    ['null', 'null', []],
    [
      'damaged elements',
      JSON.stringify([null, 5, { name: 'no path' }, { path: 7 }, { path: '/d/x.md' }, { path: '/y.txt', name: 3, time: 'x' }, { path: '/z.md', name: 'Z', time: 9 }]),
      [
        { path: '/d/x.md', name: 'x.md', time: 0 },
        { path: '/y.txt', name: 'y.txt', time: 0 },
        { path: '/z.md', name: 'Z', time: 9 },
      ],
    ],
  ])('reads a stored list that is %s', (_, stored, expected) => {
    localStorage.setItem('wendra.recent', stored);
    expect(readRecent()).toEqual(expected);
  });

  it('leaves a damaged list in place until it is next written', () => {
    localStorage.setItem('wendra.recent', '{oops');
    readRecent();
    expect(localStorage.getItem('wendra.recent')).toBe('{oops');
    addRecent('/n.md');
    expect(JSON.parse(localStorage.getItem('wendra.recent')!)).toHaveLength(1);
  });
});

describe('browser mode', () => {
  const host = browserBridge();

  it('has no host, no command-line file and no host window', async () => {
    expect(host.hostPresent).toBe(false);
    expect(await host.cliFile()).toBeNull();
    expect(await host.loadWindow()).toBeNull();
    await expect(host.readFile('/x.docx')).rejects.toEqual(new Error('Files are opened through the file chooser in a browser.'));
  });

  it('keeps the data store in local storage', async () => {
    expect(await host.dataRead('recovery.json')).toBeNull();
    await host.dataWrite('recovery.json', '{"html":"Zoë"}');
    expect(localStorage.getItem('wendra.data.recovery.json')).toBe('{"html":"Zoë"}');
    expect(await host.dataRead('recovery.json')).toBe('{"html":"Zoë"}');
    await host.dataWrite('recovery.json', new TextEncoder().encode('{"html":"Zoë 😀"}'));
    expect(await host.dataRead('recovery.json')).toBe('{"html":"Zoë 😀"}');
    await host.dataDelete('recovery.json');
    expect(await host.dataRead('recovery.json')).toBeNull();
  });

  it('stores a write in a task of its own while the page is shown, and at once when it is hidden', async () => {
    const written = host.dataWrite('recovery.json', 'a copy');
    expect(localStorage.getItem('wendra.data.recovery.json')).toBeNull();
    await written;
    expect(localStorage.getItem('wendra.data.recovery.json')).toBe('a copy');
    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
    void host.dataWrite('recovery.json', 'last copy');
    expect(localStorage.getItem('wendra.data.recovery.json')).toBe('last copy');
  });

  it('stores at once as the page goes, a write still waiting and one asked for then', () => {
    void host.dataWrite('waiting.json', 'before');
    window.dispatchEvent(new Event('pagehide'));
    expect(localStorage.getItem('wendra.data.waiting.json')).toBe('before');
    void host.dataWrite('recovery.json', 'last copy');
    expect(localStorage.getItem('wendra.data.recovery.json')).toBe('last copy');
    window.dispatchEvent(new Event('pageshow'));
  });

  it('reads what was asked to be written before', async () => {
    void host.dataWrite('recovery.json', 'a copy');
    expect(await host.dataRead('recovery.json')).toBe('a copy');
  });

  it('stores in the order asked for: a delete asked for after a write is not undone by it', async () => {
    const written = host.dataWrite('recovery.json', 'a copy');
    const deleted = host.dataDelete('recovery.json');
    await Promise.all([written, deleted]);
    expect(localStorage.getItem('wendra.data.recovery.json')).toBeNull();
  });

  it('ignores a full or disabled storage', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    await expect(host.dataWrite('recovery.json', 'x')).resolves.toBeUndefined();
    expect(() => addRecent('/a.md')).not.toThrow();
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('disabled', 'SecurityError');
    });
    expect(await host.dataRead('recovery.json')).toBeNull();
  });

  it('saves by downloading under the base name, and releases the download later', async () => {
    vi.useFakeTimers();
    try {
      const clicked: { name: string; href: string }[] = [];
      vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
        clicked.push({ name: this.download, href: this.href });
      });
      const revoke = vi.spyOn(URL, 'revokeObjectURL');
      await host.writeFile('C:\\Docs\\Report.docx', new TextEncoder().encode('PK…'));
      expect(clicked).toHaveLength(1);
      expect(clicked[0].name).toBe('Report.docx');
      expect(new TextDecoder().decode(await (await fetch(clicked[0].href)).arrayBuffer())).toBe('PK…');
      vi.advanceTimersByTime(1999);
      expect(revoke).not.toHaveBeenCalled();
      vi.advanceTimersByTime(1);
      expect(revoke).toHaveBeenCalledWith(clicked[0].href);
    } finally {
      vi.useRealTimers();
    }
  });

  it('offers the suggested name for saving without a dialog', async () => {
    expect(await host.pickSavePath('Report.docx', [{ name: 'Word Document', extensions: ['docx'] }])).toBe('Report.docx');
  });

  it('opens through the file chooser, with the document types', async () => {
    let chooser: HTMLInputElement | undefined;
    vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(function (this: HTMLInputElement) {
      chooser = this;
    });
    const picked = host.pickOpenFile();
    expect(chooser?.type).toBe('file');
    expect(chooser?.accept).toBe('.docx,.wendra,.txt,.md,.html,.htm');
    const files = new DataTransfer();
    files.items.add(new File(['hello'], 'notes.md'));
    chooser!.files = files.files;
    chooser!.dispatchEvent(new Event('change'));
    const result = await picked;
    expect(result?.file?.name).toBe('notes.md');
    expect(await result?.file?.text()).toBe('hello');
  });

  it('answers null when the chooser is dismissed', async () => {
    let chooser: HTMLInputElement | undefined;
    vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(function (this: HTMLInputElement) {
      chooser = this;
    });
    const picked = host.pickOpenFile();
    chooser!.dispatchEvent(new Event('cancel'));
    expect(await picked).toBeNull();
  });
});

interface Sent {
  command: string;
  args: unknown;
  headers?: Record<string, string>;
}

/** Stands in for the IPC the host injects: records every request and answers from a table, or fails as the host does. */
class FakeIpc implements HostIpc {
  readonly sent: Sent[] = [];
  readonly handlers = new Map<string, (e: { event: string; payload: unknown }) => void>();
  readonly answers: Record<string, unknown> = {};
  /** The host's failure answers: its message as a JSON string. */
  readonly failures: Record<string, unknown> = {};

  async invoke(command: string, args?: unknown, options?: { headers?: Record<string, string> }): Promise<unknown> {
    this.sent.push(options ? { command, args, headers: options.headers } : { command, args });
    if (command in this.failures) throw this.failures[command];
    return command in this.answers ? this.answers[command] : null;
  }

  async listen(event: string, handler: (e: { event: string; payload: unknown }) => void): Promise<() => Promise<void>> {
    const stop = await this.invoke('event.listen', { event });
    this.handlers.set(event, handler);
    return async () => {
      this.handlers.delete(event);
      await this.invoke('event.unlisten', { event, stop });
    };
  }
}

const bytesOf = (text: string) => new TextEncoder().encode(text);
const bufferOf = (bytes: Uint8Array | readonly number[]) => new Uint8Array(bytes).buffer;

describe('desktop', () => {
  let ipc: FakeIpc;
  let host: HostBridge;
  beforeEach(() => {
    ipc = new FakeIpc();
    host = desktopBridge(ipc);
  });

  it('is the host', () => {
    expect(host.hostPresent).toBe(true);
  });

  it('reads a file with read_file and answers its bytes', async () => {
    ipc.answers.read_file = bufferOf([0x50, 0x4b, 0, 255]);
    expect(await host.readFile('/home/zoë/Report.docx')).toEqual(new Uint8Array([0x50, 0x4b, 0, 255]));
    expect(ipc.sent).toEqual([{ command: 'read_file', args: { path: '/home/zoë/Report.docx' } }]);
  });

  it.each([
    ['C:\\Users\\Zoë\\Mon fichier.docx', 'C%3A%5CUsers%5CZo%C3%AB%5CMon%20fichier.docx'],
    ["/a-b_c.d!e~f*g'h(i)/€ 100%.md", "%2Fa-b_c.d!e~f*g'h(i)%2F%E2%82%AC%20100%25.md"],
  ])('writes %s as a raw body with the path percent-encoded in a header', async (path, header) => {
    await host.writeFile(path, bytesOf('PK…'));
    expect(ipc.sent).toEqual([{ command: 'write_file', args: bytesOf('PK…'), headers: { path: header } }]);
    expect(ipc.sent[0].args).toBeInstanceOf(Uint8Array);
  });

  it('stores data as UTF-8 under a name header that is not encoded, a text encoded and bytes as they are', async () => {
    await host.dataWrite('recovery.json', '{"html":"<p>Zoë</p>"}');
    await host.dataWrite('settings.json', bytesOf('{"x":"é"}'));
    expect(ipc.sent).toEqual([
      { command: 'data_write', args: bytesOf('{"html":"<p>Zoë</p>"}'), headers: { name: 'recovery.json' } },
      { command: 'data_write', args: bytesOf('{"x":"é"}'), headers: { name: 'settings.json' } },
    ]);
  });

  it('asks the host for the data store\'s operations one after another, in the order they were asked for', async () => {
    let finishWrite = () => {};
    const invoke = ipc.invoke.bind(ipc);
    ipc.invoke = (command, args, options) => (command === 'data_write'
      ? invoke(command, args, options).then(() => new Promise<null>((done) => { finishWrite = () => done(null); }))
      : invoke(command, args, options));
    const written = host.dataWrite('recovery.json', 'a large copy');
    const deleted = host.dataDelete('recovery.json');
    await vi.waitFor(() => expect(ipc.sent.map((s) => s.command)).toEqual(['data_write']));
    await new Promise((done) => setTimeout(done, 20));
    expect(ipc.sent.map((s) => s.command)).toEqual(['data_write']);
    finishWrite();
    await Promise.all([written, deleted]);
    expect(ipc.sent.map((s) => s.command)).toEqual(['data_write', 'data_delete']);
  });

  it('reads data only when it exists, as UTF-8 without a byte-order mark', async () => {
    ipc.answers.data_exists = true;
    ipc.answers.data_read = bufferOf([0xef, 0xbb, 0xbf, ...bytesOf('{"a":"Zoë"}'), 0xff]);
    expect(await host.dataRead('recovery.json')).toBe('{"a":"Zoë"}\ufffd');
    expect(ipc.sent).toEqual([
      { command: 'data_exists', args: { name: 'recovery.json' } },
      { command: 'data_read', args: { name: 'recovery.json' } },
    ]);
  });

  it('reads absent data as null without asking for it', async () => {
    ipc.answers.data_exists = false;
    expect(await host.dataRead('recovery.json')).toBeNull();
    expect(ipc.sent.map((s) => s.command)).toEqual(['data_exists']);
  });

  it.each(['data_exists', 'data_read'])('reads data as null when %s fails', async (command) => {
    ipc.answers.data_exists = true;
    ipc.failures[command] = 'Permission denied (os error 13)';
    expect(await host.dataRead('recovery.json')).toBeNull();
  });

  it('deletes data with data_delete and ignores a failure', async () => {
    await host.dataDelete('recovery.bad.json');
    ipc.failures.data_delete = 'Is a directory (os error 21)';
    await expect(host.dataDelete('recovery.json')).resolves.toBeUndefined();
    expect(ipc.sent).toEqual([
      { command: 'data_delete', args: { name: 'recovery.bad.json' } },
      { command: 'data_delete', args: { name: 'recovery.json' } },
    ]);
  });

  it.each([
    ['a path', '/docs/Zoë Letter.DOCX', '/docs/Zoë Letter.DOCX'],
    ['null', null, null],
    ['an empty text', '', null],
  ])('answers the command-line document from cli_file answering %s', async (_, answer, expected) => {
    ipc.answers.cli_file = answer;
    expect(await host.cliFile()).toBe(expected);
    expect(ipc.sent.map((s) => s.command)).toEqual(['cli_file']);
  });

  it('has no command-line document when cli_file fails', async () => {
    ipc.failures.cli_file = 'refused';
    expect(await host.cliFile()).toBeNull();
  });

  it.each([
    ['a path', '/docs/a.md', { path: '/docs/a.md' }],
    ['a record with a path', { path: '/docs/b.md' }, { path: '/docs/b.md' }],
    ['null', null, null],
  ])('opens through the native dialog, with the document filters, answering %s', async (_, answer, expected) => {
    ipc.answers['dialog.open'] = answer;
    expect(await host.pickOpenFile()).toEqual(expected);
    expect(ipc.sent).toEqual([{
      command: 'dialog.open',
      args: {
        options: {
          multiple: false,
          filters: [
            { name: 'Documents', extensions: ['docx', 'wendra', 'txt', 'md', 'html', 'htm'] },
            { name: 'Word Document', extensions: ['docx'] },
            { name: 'Wendra Document', extensions: ['wendra'] },
            { name: 'Text and Markdown', extensions: ['txt', 'md'] },
            { name: 'Web Page', extensions: ['html', 'htm'] },
          ],
        },
      },
    }]);
  });

  it.each([
    ['a path', '/docs/Report.docx', '/docs/Report.docx'],
    ['null', null, null],
  ])('saves through the native dialog with the suggested name and filters, answering %s', async (_, answer, expected) => {
    ipc.answers['dialog.save'] = answer;
    const filters = [{ name: 'Word Document', extensions: ['docx'] }, { name: 'Markdown', extensions: ['md'] }];
    expect(await host.pickSavePath('Report.docx', filters)).toBe(expected);
    expect(ipc.sent).toEqual([{ command: 'dialog.save', args: { options: { defaultPath: 'Report.docx', filters } } }]);
  });

  it.each([
    ['readFile', 'read_file', (h: HostBridge) => h.readFile('/nowhere/x.docx')],
    ['writeFile', 'write_file', (h: HostBridge) => h.writeFile('/nowhere/x.docx', bytesOf('x'))],
    ['dataWrite', 'data_write', (h: HostBridge) => h.dataWrite('../escape', 'x')],
    ['pickOpenFile', 'dialog.open', (h: HostBridge) => h.pickOpenFile()],
    ['pickSavePath', 'dialog.save', (h: HostBridge) => h.pickSavePath('Report.docx', [])],
  ])('%s fails with an Error carrying the host message of %s unchanged', async (_, command, run) => {
    ipc.failures[command] = 'No such file or directory (os error 2)';
    await expect(run(host)).rejects.toEqual(new Error('No such file or directory (os error 2)'));
  });

  it('passes an Error of the IPC layer through as it is', async () => {
    const failure = new TypeError('Failed to fetch');
    ipc.failures.read_file = failure;
    await expect(host.readFile('/x.docx')).rejects.toBe(failure);
  });

  describe('window', () => {
    it('sends the window operations and reads the answers', async () => {
      const win = (await host.loadWindow())!;
      ipc.answers['window.is_maximized'] = true;
      await win.minimize();
      await win.toggleMaximize();
      await win.close();
      await win.setTitle('Report • - Wendra');
      expect(await win.isMaximized()).toBe(true);
      await win.destroy();
      expect(ipc.sent).toEqual([
        { command: 'window.minimize', args: undefined },
        { command: 'window.toggle_maximize', args: undefined },
        { command: 'window.close', args: undefined },
        { command: 'window.set_title', args: { title: 'Report • - Wendra' } },
        { command: 'window.is_maximized', args: undefined },
        { command: 'window.destroy', args: undefined },
      ]);
    });

    it('fails with an Error carrying the host message', async () => {
      ipc.failures['window.set_title'] = 'refused: not the page origin';
      const win = (await host.loadWindow())!;
      await expect(win.setTitle('x')).rejects.toEqual(new Error('refused: not the page origin'));
    });

    it('destroys the window after a close request unless the handler prevents it', async () => {
      const win = (await host.loadWindow())!;
      let keepOpen = true;
      await win.onCloseRequested((event) => {
        if (keepOpen) event.preventDefault();
      });
      const request = () => ipc.handlers.get('close-requested')!({ event: 'close-requested', payload: null });
      await request();
      expect(ipc.sent.map((s) => s.command)).toEqual(['event.listen']);
      keepOpen = false;
      await request();
      expect(ipc.sent.map((s) => s.command)).toEqual(['event.listen', 'window.destroy']);
    });

    it('reports each resize and stops listening on request', async () => {
      const win = (await host.loadWindow())!;
      const sizes: { width: number; height: number }[] = [];
      const stop = await win.onResized((size) => sizes.push(size));
      ipc.handlers.get('resized')!({ event: 'resized', payload: { width: 1280, height: 820 } });
      await stop();
      expect(sizes).toEqual([{ width: 1280, height: 820 }]);
      expect(ipc.handlers.has('resized')).toBe(false);
      expect(ipc.sent.map((s) => s.command)).toEqual(['event.listen', 'event.unlisten']);
    });
  });
});
