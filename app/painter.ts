// The format painter: the character formatting at the caret, applied once to the
// next selection made with the mouse in the document.
import type { Editor } from '../editor/editor';
import type { CopiedFormat } from '../editor/inline';

export interface PainterShell {
  readonly ed: Editor;
  scheduleUi(): void;
}

export class FormatPainter {
  private painter: CopiedFormat | null = null;
  private painterUp: (() => void) | null = null;

  constructor(private readonly shell: PainterShell) {}

  get armed(): boolean {
    return this.painter !== null;
  }

  /** Arms the painter with the format at the caret; a second call disarms it. */
  toggle(): void {
    if (this.armed) {
      this.stop();
      return;
    }
    const ed = this.shell.ed;
    this.painter = ed.copyFormat();
    ed.root.classList.add('painting');
    // Once the mouse-up has ended, the selection it made is final.
    const up = () => setTimeout(() => {
      const format = this.painter;
      const r = ed.range();
      if (format && r && !r.collapsed) ed.pasteFormat(format);
      this.stop();
    });
    ed.root.addEventListener('mouseup', up, { once: true });
    this.painterUp = up;
    this.shell.scheduleUi();
  }

  stop(): void {
    const root = this.shell.ed.root;
    this.painter = null;
    root.classList.remove('painting');
    if (this.painterUp) root.removeEventListener('mouseup', this.painterUp);
    this.painterUp = null;
    this.shell.scheduleUi();
  }
}
