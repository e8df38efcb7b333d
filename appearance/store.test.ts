import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { presetLook, type Look } from './looks';
import { loadLook, loadLookImage, loadSavedLooks, storeLook, storeLookImage, storeSavedLooks } from './store';

const KEYS = ['wendra.look', 'wendra.theme', 'wendra.look.saved', 'wendra.look.image'];
const clearKeys = () => KEYS.forEach((key) => localStorage.removeItem(key));

beforeEach(clearKeys);
afterEach(() => {
  vi.restoreAllMocks();
  clearKeys();
});

const refuseWrites = () => vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
  throw new DOMException('full', 'QuotaExceededError');
});
const refuseReads = () => vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
  throw new DOMException('disabled', 'SecurityError');
});

describe('loadLook', () => {
  it.each<[string, Record<string, string>, string]>([
    ['empty storage', {}, 'Wendra Classic'],
    ['only a dark theme', { 'wendra.theme': 'dark' }, 'Wendra Dark'],
    ['only a light theme', { 'wendra.theme': 'light' }, 'Wendra Classic'],
    ['malformed JSON', { 'wendra.look': '{"id": "ocean",' }, 'Wendra Classic'],
    ['malformed JSON with a dark theme', { 'wendra.look': '{oops', 'wendra.theme': 'dark' }, 'Wendra Classic'],
    ['an empty text', { 'wendra.look': '' }, 'Wendra Classic'],
    ['JSON that is no record', { 'wendra.look': '[1,2]', 'wendra.theme': 'dark' }, 'Wendra Classic'],
    ['a stored look', { 'wendra.look': '{"id":"ocean","name":"Ocean"}', 'wendra.theme': 'dark' }, 'Ocean'],
  ])('starts from %s with %s', (_name, stored, name) => {
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
    expect(loadLook().name).toBe(name);
  });

  it('repairs the stored look', () => {
    localStorage.setItem('wendra.look', JSON.stringify({ ...presetLook('ocean'), fontSize: 20, c: { accent: 'red' } }));
    expect(loadLook()).toMatchObject({ id: 'ocean', fontSize: 14, c: presetLook('ocean').c });
  });

  it('gives the classic look when storage cannot be read', () => {
    localStorage.setItem('wendra.theme', 'dark');
    refuseReads();
    expect(loadLook()).toEqual(presetLook('classic'));
  });
});

describe('storeLook', () => {
  it.each([
    ['ocean', 'light'],
    ['blackhole', 'dark'],
  ])('writes %s with its darkness, and reads it back whole', (id, theme) => {
    const look = presetLook(id);
    storeLook(look);
    expect(localStorage.getItem('wendra.theme')).toBe(theme);
    expect(loadLook()).toEqual(look);
  });

  it('ignores storage that refuses writes', () => {
    refuseWrites();
    expect(() => storeLook(presetLook('dark'))).not.toThrow();
    vi.restoreAllMocks();
    expect(loadLook().id).toBe('classic');
  });
});

describe('saved looks', () => {
  const saved = (n: number): Look[] => Array.from({ length: n }, (_, i) => ({ ...presetLook('mint'), id: `my-${i}`, name: `Theme ${i}` }));

  it('reads back what was stored, newest first', () => {
    const list = saved(3);
    storeSavedLooks(list);
    expect(loadSavedLooks()).toEqual(list);
  });

  it('lists only the first 40 of 41', () => {
    storeSavedLooks(saved(41));
    const names = loadSavedLooks().map((l) => l.name);
    expect(names).toHaveLength(40);
    expect(names.at(-1)).toBe('Theme 39');
  });

  it('repairs each stored theme', () => {
    localStorage.setItem('wendra.look.saved', JSON.stringify([{ id: 'my-1', radius: -3 }, 'junk']));
    expect(loadSavedLooks()).toMatchObject([{ id: 'my-1', radius: 0 }, { id: 'classic' }]);
  });

  it('gives an empty list when storage cannot be read', () => {
    storeSavedLooks(saved(2));
    refuseReads();
    expect(loadSavedLooks()).toEqual([]);
  });

  it('ignores storage that refuses writes', () => {
    refuseWrites();
    expect(() => storeSavedLooks(saved(2))).not.toThrow();
  });
});

describe('wallpaper picture', () => {
  const picture = 'data:image/png;base64,iVBORw0KGgo=';

  it('stores and reads back an image data URL', () => {
    expect(storeLookImage(picture)).toBe(true);
    expect(loadLookImage()).toBe(picture);
  });

  it('answers false when storage refuses the picture', () => {
    refuseWrites();
    expect(storeLookImage(picture)).toBe(false);
  });

  it('gives nothing when storage cannot be read', () => {
    localStorage.setItem('wendra.look.image', picture);
    refuseReads();
    expect(loadLookImage()).toBeNull();
  });
});

describe('missing or foreign values', () => {
  it.each<[string, string, string | null, () => unknown, unknown]>([
    ['no saved themes', 'wendra.look.saved', null, loadSavedLooks, []],
    ['saved themes of malformed JSON', 'wendra.look.saved', '[{"id":', loadSavedLooks, []],
    ['saved themes as a record', 'wendra.look.saved', '{"id":"ocean"}', loadSavedLooks, []],
    ['saved themes as a number', 'wendra.look.saved', '42', loadSavedLooks, []],
    ['no picture', 'wendra.look.image', null, loadLookImage, null],
    ['a picture as a web address', 'wendra.look.image', 'https://example.com/a.png', loadLookImage, null],
    ['a picture as a data URL that is no image', 'wendra.look.image', 'data:text/html,<p>hi</p>', loadLookImage, null],
    ['a picture as an empty text', 'wendra.look.image', '', loadLookImage, null],
  ])('%s read as nothing', (_name, key, stored, load, expected) => {
    if (stored !== null) localStorage.setItem(key, stored);
    expect(load()).toEqual(expected);
  });
});
