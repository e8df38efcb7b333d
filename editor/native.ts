// The web view's own rich-text editing commands and their state queries. Either may
// throw in an engine that lacks a command; a command that cannot run did nothing.

export function runCommand(name: string, value?: string): boolean {
  try {
    return document.execCommand(name, false, value);
  } catch {
    return false;
  }
}

export function queryState(name: string): boolean {
  try {
    return document.queryCommandState(name);
  } catch {
    return false;
  }
}
