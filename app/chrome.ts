// The window chrome: the product mark, the quick access toolbar, the window buttons,
// and inside the host the close request and the command-line document.
import type { Editor } from '../editor/editor';
import { RECOVERY_RECORD, type HostBridge } from './bridge';
import type { DocumentState } from './document';
import { appMarkSvg, iconSvg } from './icons';
import { readSetting } from './settings';
import type { HostWindow } from './window';

/** What the window chrome asks of the shell. */
export interface ChromeShell {
  readonly doc: DocumentState;
  readonly ed: Editor;
  readonly host: HostBridge;
  /** Hears of the host window once it is known. */
  useWindow(win: HostWindow): void;
  save(): Promise<boolean>;
  confirmDiscard(): Promise<boolean>;
  openPath(path: string, alreadyAsked: boolean): Promise<void>;
  checkRecovery(): Promise<boolean>;
  stopAutosave(): void;
  readonly looks: { storeNow(): void };
}

interface QatButton {
  icon: string;
  tip: string;
  run: (app: ChromeShell) => void;
}

const QAT: readonly QatButton[] = [
  { icon: 'save', tip: 'Save (Ctrl+S)', run: (app) => void app.save() },
  { icon: 'undo', tip: 'Undo (Ctrl+Z)', run: (app) => app.ed.undo() },
  { icon: 'redo', tip: 'Redo (Ctrl+Y)', run: (app) => app.ed.redo() },
];

const byId = (id: string) => document.getElementById(id) as HTMLElement;

function setIcon(button: HTMLElement, key: string, size: number, tip: string): void {
  button.innerHTML = iconSvg(key, size);
  button.title = tip;
  button.setAttribute('aria-label', tip);
}

/**
 * Sets up the window's chrome and, in the desktop program, the host window; then
 * offers back unsaved work and opens the command line's document. That document is
 * asked for at once, and the document area stays blank until it is known that none
 * is coming, or until it is open: the empty document does not flash up before it.
 */
export async function initWindow(app: ChromeShell): Promise<void> {
  const canvas = byId('canvas');
  const cliFile = app.host.cliFile();
  canvas.style.opacity = '0';
  const uncover = () => {
    canvas.style.opacity = '';
  };
  void cliFile.then((path) => {
    if (!path) uncover();
  });
  try {
    await setUp(app, cliFile, uncover);
  } finally {
    uncover();
  }
}

async function setUp(app: ChromeShell, cliFile: Promise<string | null>, uncover: () => void): Promise<void> {
  byId('app-mark').innerHTML = appMarkSvg(18);
  const qat = byId('qat');
  for (const b of QAT) {
    const button = document.createElement('button');
    button.type = 'button';
    setIcon(button, b.icon, 14, b.tip);
    // Keep the editor's focus and selection while clicking.
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => b.run(app));
    qat.append(button);
  }
  if (readSetting('wendra.spell') === '0') app.ed.root.spellcheck = false;
  const min = byId('win-min');
  const max = byId('win-max');
  const close = byId('win-close');
  setIcon(min, 'minimize', 14, 'Minimize');
  setIcon(max, 'maximize', 12, 'Maximize');
  setIcon(close, 'close', 14, 'Close');
  window.addEventListener('resize', () => app.ed.scheduleLayout());

  const win = await app.host.loadWindow();
  if (!win) {
    // Browser mode: the browser owns the window.
    (document.querySelector('.tb-ctrl') as HTMLElement).hidden = true;
    window.addEventListener('beforeunload', (e) => {
      if (!app.doc.dirty) return;
      e.preventDefault();
      e.returnValue = '';
    });
    await app.checkRecovery();
    return;
  }
  app.useWindow(win);
  min.addEventListener('click', () => void win.minimize());
  max.addEventListener('click', () => void win.toggleMaximize());
  close.addEventListener('click', () => void win.close());
  const refreshMax = async () => {
    const maximized = await win.isMaximized();
    setIcon(max, maximized ? 'restore' : 'maximize', 12, maximized ? 'Restore Down' : 'Maximize');
  };
  void refreshMax();
  void win.onResized(() => void refreshMax());
  await win.onCloseRequested(async (event) => {
    event.preventDefault();
    if (!(await app.confirmDiscard())) return;
    app.stopAutosave();
    app.looks.storeNow();
    await app.host.dataDelete(RECOVERY_RECORD);
    await win.destroy();
  });
  const path = await cliFile;
  // A document brought back is asked about, in view, before the command line's takes its place.
  const recovered = await app.checkRecovery();
  if (recovered) uncover();
  if (path && (!recovered || (await app.confirmDiscard()))) await app.openPath(path, true);
}
