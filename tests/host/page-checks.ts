// The page-side checks that the desktop program's end-to-end tests run in its web
// view, bundled into one script by the test itself.
export { loadGeneratedDocument } from '../../test-support/generated-document';
export { checkPagination } from '../../test-support/pagination-check';
