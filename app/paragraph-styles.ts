// The paragraph styles a user picks by name: the styles gallery, the context menu and
// the Ctrl+Alt digit keys all offer these, in this order.
import type { BlockKey } from '../editor/blocks';

export interface ParagraphStyle {
  key: BlockKey;
  label: string;
  shortcut?: string;
}

export const PARAGRAPH_STYLES: readonly ParagraphStyle[] = [
  { key: 'p', label: 'Normal', shortcut: 'Ctrl+Alt+0' },
  { key: 'title', label: 'Title' },
  { key: 'subtitle', label: 'Subtitle' },
  { key: 'h1', label: 'Heading 1', shortcut: 'Ctrl+Alt+1' },
  { key: 'h2', label: 'Heading 2', shortcut: 'Ctrl+Alt+2' },
  { key: 'h3', label: 'Heading 3', shortcut: 'Ctrl+Alt+3' },
  { key: 'h4', label: 'Heading 4' },
  { key: 'blockquote', label: 'Quote' },
  { key: 'pre', label: 'Code' },
];

/** "Heading 1 (Ctrl+Alt+1)", or the label alone for a style without a shortcut. */
export const styleTooltip = (s: ParagraphStyle): string => (s.shortcut ? `${s.label} (${s.shortcut})` : s.label);
