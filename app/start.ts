// The program's start once the window has its first frame: keep the web view's own
// context menu and file drops away, then build the App.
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

function isTextField(t: EventTarget | null): boolean {
  return t instanceof HTMLInputElement || t instanceof HTMLTextAreaElement;
}

/** Builds the App in the page whose skeleton already carries `look`. */
export function start(look: Look): void {
  window.addEventListener('contextmenu', (e) => {
    if (!isTextField(e.target)) e.preventDefault();
  });
  // Anything dropped outside the document area is ignored and the page never navigates
  // to a dropped file; inside it the editor decides.
  const outsideDocument = (e: Event) => !(e.target instanceof Node && document.getElementById('doc')?.contains(e.target));
  for (const type of ['dragover', 'drop']) {
    window.addEventListener(type, (e) => {
      if (outsideDocument(e)) e.preventDefault();
    });
  }
  const host = hostIpc ? desktopBridge(hostIpc) : browserBridge();
  // Beside the App, for the console and end-to-end tests.
  window.wendraHost = { ...host, ...sameInBothModes };
  window.wendra = new App(host, look);
}
