// The host window's operations for the window chrome, loaded on demand inside
// the host only.
import type { HostIpc } from './ipc';

export interface CloseRequestedEvent {
  preventDefault(): void;
  readonly defaultPrevented: boolean;
}

export interface HostWindow {
  minimize(): Promise<void>;
  toggleMaximize(): Promise<void>;
  /** A request: raises close-requested, as the system's close does. */
  close(): Promise<void>;
  isMaximized(): Promise<boolean>;
  /** Closes the window unconditionally; the program ends with it. */
  destroy(): Promise<void>;
  setTitle(title: string): Promise<void>;
  /** Prints the page through the system's print dialog on paper of this size (points); false when cancelled. */
  print(paper: { width: number; height: number; title: string }): Promise<boolean>;
  onResized(handler: (size: { width: number; height: number }) => void): Promise<() => Promise<void>>;
  /** The context-menu key (Menu, or Shift+F10), taken from the toolkit. */
  onMenuKey(handler: () => void): Promise<() => Promise<void>>;
  /** Unless the handler prevents it, the window is destroyed after the handler. */
  onCloseRequested(handler: (event: CloseRequestedEvent) => void | Promise<void>): Promise<() => Promise<void>>;
}

export function currentWindow(ipc: HostIpc): HostWindow {
  const call = async (command: string, args?: Record<string, unknown>) => {
    await ipc.invoke(command, args);
  };
  const destroy = () => call('window.destroy');
  return {
    minimize: () => call('window.minimize'),
    toggleMaximize: () => call('window.toggle_maximize'),
    close: () => call('window.close'),
    isMaximized: async () => (await ipc.invoke('window.is_maximized')) === true,
    destroy,
    setTitle: (title) => call('window.set_title', { title }),
    print: async (paper) => (await ipc.invoke('dialog.print', paper)) === true,
    onResized: (handler) => ipc.listen('resized', (e) => handler(e.payload as { width: number; height: number })),
    onMenuKey: (handler) => ipc.listen('menu-key', () => handler()),
    onCloseRequested: (handler) =>
      ipc.listen('close-requested', async () => {
        let prevented = false;
        const event: CloseRequestedEvent = {
          preventDefault: () => {
            prevented = true;
          },
          get defaultPrevented() {
            return prevented;
          },
        };
        await handler(event);
        if (!prevented) await destroy();
      }),
  };
}
