// User settings kept in the web view's persistent local storage under "wendra." keys.

/** A stored setting, or null when it is missing or storage is unavailable. */
export function readSetting(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}
