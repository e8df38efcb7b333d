// Page entry: keep the web view's own context menu and file drops away, then start the App.
import { App } from './app';
import { HostBridge } from './bridge';

declare global {
  interface Window {
    wendra: App;
    wendraHost: typeof HostBridge;
  }
}

function isTextField(t: EventTarget | null): boolean {
  return t instanceof HTMLInputElement || t instanceof HTMLTextAreaElement;
}

document.addEventListener('DOMContentLoaded', () => {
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
  // Beside the App, for the console and end-to-end tests.
  window.wendraHost = HostBridge;
  window.wendra = new App();
});
