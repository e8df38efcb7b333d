// The host bridge in browser mode (no host): local storage, downloads and the
// file chooser stand in for the host.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  addRecent,
  baseName,
  cliFile,
  dataDelete,
  dataRead,
  dataWrite,
  extensionOf,
  hostPresent,
  loadWindow,
  pickOpenFile,
  pickSavePath,
  readFile,
  readRecent,
  removeRecent,
  writeFile,
} from './bridge';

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
  it('has no host, no command-line file and no host window', async () => {
    expect(hostPresent).toBe(false);
    expect(await cliFile()).toBeNull();
    expect(await loadWindow()).toBeNull();
    await expect(readFile('/x.docx')).rejects.toBeTruthy();
  });

  it('keeps the data store in local storage', async () => {
    expect(await dataRead('recovery.json')).toBeNull();
    await dataWrite('recovery.json', '{"html":"Zoë"}');
    expect(localStorage.getItem('wendra.data.recovery.json')).toBe('{"html":"Zoë"}');
    expect(await dataRead('recovery.json')).toBe('{"html":"Zoë"}');
    await dataDelete('recovery.json');
    expect(await dataRead('recovery.json')).toBeNull();
  });

  it('ignores a full or disabled storage', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    await expect(dataWrite('recovery.json', 'x')).resolves.toBeUndefined();
    expect(() => addRecent('/a.md')).not.toThrow();
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('disabled', 'SecurityError');
    });
    expect(await dataRead('recovery.json')).toBeNull();
  });

  it('saves by downloading under the base name, and releases the download later', async () => {
    vi.useFakeTimers();
    try {
      const clicked: { name: string; href: string }[] = [];
      vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
        clicked.push({ name: this.download, href: this.href });
      });
      const revoke = vi.spyOn(URL, 'revokeObjectURL');
      await writeFile('C:\\Docs\\Report.docx', new TextEncoder().encode('PK…'));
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
    expect(await pickSavePath('Report.docx', [{ name: 'Word Document', extensions: ['docx'] }])).toBe('Report.docx');
  });

  it('opens through the file chooser, with the document types', async () => {
    let chooser: HTMLInputElement | undefined;
    vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(function (this: HTMLInputElement) {
      chooser = this;
    });
    const picked = pickOpenFile();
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
    const picked = pickOpenFile();
    chooser!.dispatchEvent(new Event('cancel'));
    expect(await picked).toBeNull();
  });
});
