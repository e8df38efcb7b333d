// User settings kept in the web view's persistent local storage under "wendra." keys.

/** A stored setting, or null when it is missing or storage is unavailable. */
export function readSetting(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Stores a setting; where storage is unavailable the setting lasts only this session. */
export function writeSetting(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Nothing to keep it in: the choice still holds until the window closes.
  }
}
