// The photo number a page of the album was opened with: ?Page=3 or ?page=3 in its
// address; 0 when it has none.
function albumPage(search) {
  var match = /[?&]page=(\d+)/i.exec(search);
  return match ? parseInt(match[1], 10) : 0;
}
