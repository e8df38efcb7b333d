// The host's IPC bridge object as the page sees it. Start-up hands it to the
// host bridge; only the bridge and its on-demand window and dialog modules use it.
export interface HostIpc {
  invoke(command: string, args?: unknown, options?: { headers?: Record<string, string> }): Promise<unknown>;
  listen(event: string, handler: (e: { event: string; payload: unknown }) => void): Promise<() => Promise<void>>;
}

declare global {
  interface Window {
    __WENDRA_IPC__?: HostIpc;
  }
}

// Fixed when the page loads: the host injects its bridge before any page script.
export const hostIpc: HostIpc | null = window.__WENDRA_IPC__ ?? null;
