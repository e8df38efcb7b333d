// Page entry. The stored look goes onto the page's skeleton before its first frame,
// so the window shows its bars in the user's colours at once, and the rest of the
// program loads after that frame: the engine paints nothing while a script runs,
// and running the whole program first would hold the window empty until the
// ribbon had been built and laid out.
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

document.addEventListener('DOMContentLoaded', () => {
  const look = loadLook();
  applyLookToPage(look);
  afterFirstFrame(() => void import('./start').then(({ start }) => start(look)));
});
