// User settings kept in the web view's persistent local storage under "wendra." keys.

/** A stored setting, or null when it is missing or storage is unavailable. */
export function readSetting(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** Stores a setting; where storage is full or unavailable nothing is kept, and nothing fails. */
export function writeSetting(key: string, value: string): void {
  try {
    localStorage.setItem(key, value);
  } catch {
    // Quota exceeded or storage disabled: what the caller keeps in memory still holds.
  }
}
