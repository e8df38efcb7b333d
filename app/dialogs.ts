// The host's native open and save dialogs, loaded on demand inside the host only.
import type { FileFilter } from './document';
import type { HostIpc } from './ipc';

export function open(ipc: HostIpc, options: { multiple: boolean; filters: readonly FileFilter[] }): Promise<unknown> {
  return ipc.invoke('dialog.open', { options });
}

export function save(ipc: HostIpc, options: { defaultPath: string; filters: readonly FileFilter[] }): Promise<unknown> {
  return ipc.invoke('dialog.save', { options });
}
