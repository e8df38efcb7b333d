// Looks, saved themes and the wallpaper picture in the web view's persistent local
// storage. They belong to the installation, never to a document. Nothing here
// throws: damaged values are repaired or ignored, and refused writes leave what is
// in memory working.

import { isDarkLook, normalizeLook, presetLook, type Look } from './looks';

const LOOK_KEY = 'wendra.look';
/** Written with the look so that a start-up without a stored look can still pick the right darkness. */
const THEME_KEY = 'wendra.theme';
const SAVED_KEY = 'wendra.look.saved';
const IMAGE_KEY = 'wendra.look.image';
/** The most saved themes kept. */
export const SAVED_LOOKS_MAX = 40;

function read(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Whether storage took the value; it refuses when full or disabled. */
function write(key: string, value: string): boolean {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

/** The parsed value, or undefined (which JSON never gives) when the text is not JSON. */
function parseJson(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** The stored look, repaired; without one, the default look of the stored darkness. */
export function loadLook(): Look {
  const stored = read(LOOK_KEY);
  if (stored === null) return presetLook(read(THEME_KEY) === 'dark' ? 'dark' : 'classic');
  // A value that does not parse reaches normalizeLook as undefined and gives the default look.
  return normalizeLook(parseJson(stored));
}

export function storeLook(look: Look): void {
  write(LOOK_KEY, JSON.stringify(look));
  write(THEME_KEY, isDarkLook(look) ? 'dark' : 'light');
}

/** The saved themes, newest first, each repaired; an empty list when nothing usable is stored. */
export function loadSavedLooks(): Look[] {
  const stored = parseJson(read(SAVED_KEY) ?? '[]');
  return Array.isArray(stored) ? stored.slice(0, SAVED_LOOKS_MAX).map((value) => normalizeLook(value)) : [];
}

export function storeSavedLooks(list: readonly Look[]): void {
  write(SAVED_KEY, JSON.stringify(list));
}

/** The wallpaper picture as an image data URL, or null when none usable is stored. */
export function loadLookImage(): string | null {
  const stored = read(IMAGE_KEY);
  return stored?.startsWith('data:image/') ? stored : null;
}

/** Stores the wallpaper picture; false when storage refuses it, as it does a picture over its quota. */
export function storeLookImage(dataUrl: string): boolean {
  return write(IMAGE_KEY, dataUrl);
}
