// The pictures a document takes in from files, pastes and drops.

/** Picture files larger than this are skipped (20 MB). */
export const PICTURE_MAX_BYTES = 20_971_520;

/** The picture types a paste and the picture chooser take; WebP and BMP are kept as PNG. */
export const PICTURE_TYPES: readonly string[] = ['image/png', 'image/jpeg', 'image/gif', 'image/webp', 'image/bmp'];

/**
 * The picture files that a paste or a drop inserts: for a paste, files of the
 * picture types when no HTML comes with them; for a drop, any image file.
 */
export function picturesOf(data: DataTransfer, kind: 'paste' | 'drop'): File[] {
  const files = Array.from(data.files);
  if (kind === 'drop') return files.filter((f) => f.type.startsWith('image/'));
  return data.getData('text/html') ? [] : files.filter((f) => PICTURE_TYPES.includes(f.type));
}

/** Whether any of the pictures a paste or drop carries is over the size limit, and so is skipped. */
export function skipsPictures(data: DataTransfer | null, kind: 'paste' | 'drop'): boolean {
  return !!data && picturesOf(data, kind).some((f) => f.size > PICTURE_MAX_BYTES);
}
