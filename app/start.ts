// The program's start, once the window has its first frame: the host bridge and the App.
import type { Look } from '../appearance/looks';
import { App } from './app';
import { addRecent, baseName, browserBridge, desktopBridge, extensionOf, readRecent, removeRecent, type HostBridge } from './bridge';
import { hostIpc } from './ipc';

const sameInBothModes = { readRecent, addRecent, removeRecent, baseName, extensionOf };

declare global {
  interface Window {
    wendra: App;
    wendraHost: HostBridge & typeof sameInBothModes;
  }
}

/** Builds the App in the page whose skeleton already carries `look`. */
export function start(look: Look): void {
  const host = hostIpc ? desktopBridge(hostIpc) : browserBridge();
  // Beside the App, for the console and end-to-end tests.
  window.wendraHost = { ...host, ...sameInBothModes };
  window.wendra = new App(host, look);
}
