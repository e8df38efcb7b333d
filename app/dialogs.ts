// The host's native open and save dialogs, loaded on demand inside the host only.
import { requireHost } from './ipc';
import type { FileFilter } from './bridge';

export function open(options: { multiple: boolean; filters: readonly FileFilter[] }): Promise<unknown> {
  return requireHost().invoke('dialog.open', { options });
}

export function save(options: { defaultPath: string; filters: readonly FileFilter[] }): Promise<unknown> {
  return requireHost().invoke('dialog.save', { options });
}
