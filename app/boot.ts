// Page entry, kept small so that it runs at once. From the start it keeps the web
// view's own context menu and file drops away, and it puts the stored look onto the
// page's skeleton before the first frame, so the window shows its bars in the user's
// colours. The rest of the program loads after that frame: the engine draws nothing
// while a script runs, and running the whole program first would hold the window
// empty until the ribbon had been built and laid out.
import { loadLook } from '../appearance/store';
import { applyLookToPage } from '../appearance/variables';

/** How long the start waits for the first frame: a page that is not shown gets none. */
const FIRST_FRAME_WAIT_MS = 100;

/** Runs `then` once, after the next frame has been drawn or when none came in time. */
function afterFirstFrame(then: () => void): void {
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    then();
  };
  requestAnimationFrame(() => setTimeout(run));
  setTimeout(run, FIRST_FRAME_WAIT_MS);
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
  const look = loadLook();
  applyLookToPage(look);
  afterFirstFrame(() => void import('./start').then(({ start }) => start(look)));
});
